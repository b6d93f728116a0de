/*
 * Checks how a run of sliced fruit kinds is turned into a combo award, then how an award leads to
 * its textures and name. The first and third tests mostly feed letter strings through the
 * fixture's helper, which turns them into kind numbers for ClassifyCombo. Arrays of real kinds are
 * passed directly where the fruit itself decides the award. The last test goes on from the award
 * number to the texture tables and the shared random generator.
 */
#include "game/play/slicing/ComboPraise.h"

#include "engine/core/GameRandom.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ComboPraiseTest : public PlayWorld::Test {
protected:
    // Letters A, B, C, ... stand for fruit kinds no award names (100, 101, ...).
    static int Classify(const std::string& letters, int* mostFrequent = nullptr)
    {
        // "ABA" becomes 100, 101, 100. An empty string passes a count of 0, and data() may then be
        // null.
        std::vector<int> kinds;
        for (char c : letters)
            kinds.push_back(100 + (c - 'A'));
        return ClassifyCombo(kinds.data(), static_cast<int>(kinds.size()), mostFrequent);
    }
};

TEST_F(ComboPraiseTest, CombosAreJudgedByTheirMakeUp)
{
    struct Row {
        const char* combo;
        int award;
    };
    // Order matters as well as counts: ABABA is a pattern, while AABAB with the same three and two
    // is a full house. Length matters too: ABCDE is all different, but ABCD goes by its length.
    const Row rows[] = {
        {"AAABB", kComboFullHouse},
        {"ABABA", kComboPattern},
        {"AABAB", kComboFullHouse},
        {"AAAAB", kCombo4OfAKind},
        {"ABCAB", kCombo2Pair},
        {"AAABC", kCombo3OfAKind},
        {"ABCDE", kComboAllDifferent},
        {"ABCD", kCombo4Fruit},
        {"ABBA", kCombo4Fruit},
        {"AB", kComboNone},
        {"AAB", kCombo3Fruit},
        {"AAABBB", kCombo3OfAKind},
        {"AAAAAB", kCombo6Fruit},
        {"ABA", kComboPattern},
        {"AAAABB", kCombo4OfAKind},
        {"AAAAA", kCombo5Fruit},
        {"AAAA", kCombo4Fruit},
        {"ABCDEFG", kComboAllDifferent},
        {"AABCDEF", kCombo7FruitPlus},
        {"", kComboNone},
        {"A", kComboNone},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Classify(row.combo), row.award) << row.combo;
}

TEST_F(ComboPraiseTest, OneNamedFruitEarnsItsAllAwardWhateverTheLength)
{
    // Two apples suffice, although the mixed pair AB above earns nothing.
    const int apples[] = {PlayWorld::kApple, PlayWorld::kApple};
    EXPECT_EQ(ClassifyCombo(apples, 2, nullptr), kComboAllApples);
    const int limes[] = {PlayWorld::kLime, PlayWorld::kLime, PlayWorld::kLime, PlayWorld::kLime};
    EXPECT_EQ(ClassifyCombo(limes, 4, nullptr), 15) << "ALL_LIMES";
    const int kiwis[] = {PlayWorld::kKiwi, PlayWorld::kKiwi, PlayWorld::kKiwi};
    EXPECT_EQ(ClassifyCombo(kiwis, 3, nullptr), 10) << "ALL_KIWIS (the table names it Kiwi)";
    const int starfruit[] = {PlayWorld::kStarfruit, PlayWorld::kStarfruit, PlayWorld::kStarfruit,
                             PlayWorld::kStarfruit};
    EXPECT_EQ(ClassifyCombo(starfruit, 4, nullptr), kCombo4Fruit) << "a fruit without an award goes by length";
}

TEST_F(ComboPraiseTest, TheMostFrequentKindIsTheFirstToReachTheTopCount)
{
    int most = -1;
    // A and B both end on two, but B gets there at the third letter and A at the fourth, so B's
    // 101 wins.
    Classify("ABBA", &most);
    EXPECT_EQ(most, 101);
    Classify("ABC", &most);
    EXPECT_EQ(most, 100);
    // The variable still holds 100 from the call before, so the 0 proves that an empty combo
    // writes the result too.
    Classify("", &most);
    EXPECT_EQ(most, 0);
    const std::vector<int> twelve(12, 100);
    EXPECT_EQ(ClassifyCombo(twelve.data(), 12, nullptr), kCombo7FruitPlus) << "more than 11 kinds are not read";
}

TEST_F(ComboPraiseTest, AwardTexturesAndNames)
{
    GlobalRandom.Seed(5);
    const auto state = GlobalRandom.GetState();
    EXPECT_FALSE(LoadComboAwardTexture(-1));
    EXPECT_FALSE(LoadComboAwardTexture(25));
    EXPECT_EQ(GlobalRandom.GetState(), state) << "no award draws nothing";
    // Award 3 has two texture entries, and loading it moves the generator on. The test looks at
    // the generator's state and leaves the load's result unchecked.
    LoadComboAwardTexture(3);
    EXPECT_NE(GlobalRandom.GetState(), state);
    const char* const* names = nullptr;
    ASSERT_EQ(GetComboAwardTextureNames(3, &names), 2);
    EXPECT_STREQ(names[0], "star_succulent.tex");
    EXPECT_STREQ(names[1], "star_succulent.tex");
    EXPECT_STREQ(GetComboAwardName(kComboAlphabetical), "ALPHABETICAL");
    EXPECT_STREQ(GetComboAwardName(kComboPattern), "PATTERN");
    // The name pointer is overwritten on every pass; the returned counts are what is added up.
    int stars = 0;
    for (int award = 0; award < kComboAwardCount; ++award)
        stars += GetComboAwardTextureNames(award, &names);
    EXPECT_EQ(stars, 32) << "31 star files, one of them named twice";
}

}  // namespace
