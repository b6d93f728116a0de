#include "game/progress/achievements/AchievementSequence.h"

#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests AchievementSequence without the manager: Parse turns a comma-separated list into groups of
// name hashes, and Feed advances m_current through them one fruit at a time. Parse is called
// repeatedly on one object, so it must replace the earlier groups.
std::uint32_t H(const char* name) { return HashNameLower(name); }

}  // namespace

TEST(AchievementSequence, ParsesNamesAndBracketedChoices)
{
    AchievementSequence sequence;
    // Spaces after commas are not part of a name, or the hash of "banana" would not be found. A
    // bracket makes one group in which any of its names will do.
    sequence.Parse("apple,  banana, (orange, lemon,lime), kiwi");
    ASSERT_EQ(sequence.m_groupCount, 4);
    EXPECT_EQ(sequence.m_groups[1].count, 1);
    EXPECT_TRUE(sequence.m_groups[1].Holds(H("banana")));
    EXPECT_EQ(sequence.m_groups[2].count, 3);
    EXPECT_TRUE(sequence.m_groups[2].Holds(H("lime")));
    EXPECT_TRUE(sequence.m_groups[3].Holds(H("kiwi")));

    // At most ten items of at most ten names.
    std::string many;
    for (int i = 0; i < 15; ++i)
        many += "f" + std::to_string(i) + ",";
    std::string wide = "(";
    for (int i = 0; i < 15; ++i)
        wide += "g" + std::to_string(i) + (i < 14 ? "," : ")");
    sequence.Parse(many.c_str());
    EXPECT_EQ(sequence.m_groupCount, 10);
    sequence.Parse(wide.c_str());
    ASSERT_EQ(sequence.m_groupCount, 1);
    EXPECT_EQ(sequence.m_groups[0].count, 10);
    // The cast gives the null pointer the same type as the other items, which the braced list
    // needs. Without a group, Feed must answer false instead of completing at once.
    for (const char* empty : {static_cast<const char*>(""), ",,", "()", "(", static_cast<const char*>(nullptr)}) {
        sequence.Parse(empty);
        EXPECT_EQ(sequence.m_groupCount, 0);
        EXPECT_FALSE(sequence.Feed(H("apple")));
    }
}

TEST(AchievementSequence, ABreakResetsAndTheFirstFruitStartsAgain)
{
    AchievementSequence sequence;
    sequence.Parse("apple, banana, apple");
    const struct {
        const char* fruit;
        bool completes;
        std::int32_t current;
    } steps[] = {{"apple", false, 1},  {"banana", false, 2}, {"banana", false, 0}, {"apple", false, 1},
                 {"banana", false, 2}, {"apple", true, 0},   {"kiwi", false, 0}};
    for (const auto& step : steps) {
        EXPECT_EQ(sequence.Feed(H(step.fruit)), step.completes) << step.fruit;
        EXPECT_EQ(sequence.m_current, step.current) << step.fruit;
    }

    // A one-item sequence completes on its fruit, even after a break.
    sequence.Parse("(pear, plum)");
    EXPECT_TRUE(sequence.Feed(H("plum")));
    sequence.Parse("pear, plum");
    // The second pear is not the plum expected, but it is the first fruit, so progress stays at 1
    // instead of dropping to 0.
    sequence.Feed(H("pear"));
    EXPECT_FALSE(sequence.Feed(H("pear")));
    EXPECT_EQ(sequence.m_current, 1);  // the break starts a new attempt
}
