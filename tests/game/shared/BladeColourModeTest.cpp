/*
 * Checks that colour mode names are read in any letter case, and that unknown, empty and null
 * names all give NONE.
 */
#include "game/shared/BladeColourMode.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(BladeColourMode, NamesInAnyCase)
{
    const std::pair<const char*, BladeColourMode> names[] = {
        {"lerp", BladeColourMode::LERP},
        {"PER_SLASH", BladeColourMode::PER_SLASH},
        {"Continuous", BladeColourMode::CONTINUOUS},
        {"NONE", BladeColourMode::NONE},
        {"rainbow", BladeColourMode::NONE},
        {"", BladeColourMode::NONE},
        {nullptr, BladeColourMode::NONE},
    };
    for (const auto& [name, mode] : names)
        EXPECT_EQ(ParseBladeColourMode(name), mode) << (name != nullptr ? name : "null");
}

}  // namespace
