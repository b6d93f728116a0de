/*
 * Checks both directions between a game mode and its name: the table that is indexed by mode, and
 * the lookup from a name's hash.
 */
#include "game/shared/GameMode.h"

#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

namespace {

TEST(GameMode, NamesAreIndexedByMode)
{
    // The table's order must follow the enum's values, so a mode inserted in one needs the same
    // place in the other.
    EXPECT_STREQ(GameModeNames[GameMode::CLASSIC], "CLASSIC");
    EXPECT_STREQ(GameModeNames[GameMode::CASINO], "CASINO");
    EXPECT_STREQ(GameModeNames[GameMode::ARCADE], "ARCADE");
    EXPECT_STREQ(GameModeNames[GameMode::ZEN], "ZEN");
    EXPECT_STREQ(GameModeNames[GameMode::ALL], "ALL");
}

TEST(GameMode, FromNameHashIgnoresCaseAndGivesAllForOtherNames)
{
    struct Case {
        const char* name;
        GameMode mode;
    };
    // A trailing blank changes the hash, so it makes the name unknown.
    const Case cases[] = {
        {"zen", GameMode::ZEN},         {"ZEN", GameMode::ZEN},       {"Zen", GameMode::ZEN},
        {"classic", GameMode::CLASSIC}, {"Casino", GameMode::CASINO}, {"ARCADE", GameMode::ARCADE},
        {"ALL", GameMode::ALL},         {"", GameMode::ALL},          {"zen ", GameMode::ALL},
        {"blitz", GameMode::ALL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameModeFromNameHash(HashNameLower(c.name)), c.mode) << '"' << c.name << '"';
}

}  // namespace
