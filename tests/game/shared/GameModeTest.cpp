#include "game/shared/GameMode.h"

#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

namespace {

TEST(GameMode, NamesAreIndexedByMode)
{
    EXPECT_STREQ(GameModeNames[CLASSIC], "CLASSIC");
    EXPECT_STREQ(GameModeNames[CASINO], "CASINO");
    EXPECT_STREQ(GameModeNames[ARCADE], "ARCADE");
    EXPECT_STREQ(GameModeNames[ZEN], "ZEN");
    EXPECT_STREQ(GameModeNames[ALL], "ALL");
}

TEST(GameMode, FromNameHashIgnoresCaseAndGivesAllForOtherNames)
{
    struct Case {
        const char* name;
        GameMode mode;
    };
    const Case cases[] = {
        {"zen", ZEN},       {"ZEN", ZEN}, {"Zen", ZEN}, {"classic", CLASSIC}, {"Casino", CASINO},
        {"ARCADE", ARCADE}, {"ALL", ALL}, {"", ALL},    {"zen ", ALL},        {"blitz", ALL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameModeFromNameHash(HashNameLower(c.name)), c.mode) << '"' << c.name << '"';
}

}  // namespace
