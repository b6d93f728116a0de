/*
 * Exercises the one shared HighScoreTable through lists fetched by two indices and filled by the
 * static Insert and InsertDefaultPlayer. The second index picks the behaviour under test: 0 gives
 * a sorted list with one entry per name, 2 lets a name repeat, and 1 keeps insertion order. The
 * table outlives each test, so TearDown clears it and sets the preferred network back to 1, which
 * one test changes.
 */
#include "game/progress/scores/HighScoreTable.h"

#include "game/progress/network/NetworkManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HighScoreTableTest : public ::testing::Test {
protected:
    void SetUp() override { Brimsel::NetworkManager::GetInstance().SetPreferredNetwork(1); }
    void TearDown() override
    {
        HighScoreTable::GetInstance().Clear();
        Brimsel::NetworkManager::GetInstance().SetPreferredNetwork(1);
    }

    static std::vector<std::int32_t> Ranks(const HighScoreList& list)
    {
        std::vector<std::int32_t> ranks;
        for (const HighScoreEntry& entry : list.m_entries)
            ranks.push_back(entry.m_rank);
        return ranks;
    }
    static std::vector<std::int64_t> Scores(const HighScoreList& list)
    {
        std::vector<std::int64_t> scores;
        for (const HighScoreEntry& entry : list.m_entries)
            scores.push_back(entry.m_score);
        return scores;
    }

    HighScoreTable& table = HighScoreTable::GetInstance();
};

}  // namespace

TEST_F(HighScoreTableTest, DisplayNamesAreUpperCasedAndShortened)
{
    HighScoreList& list = *table.GetList(0, 0);
    // These 20 letters are cut to the first 10 plus three dots, while the 10-letter name below
    // stays whole.
    HighScoreTable::Insert("supercalifragilistic", list, 5, 1);
    HighScoreTable::Insert("ab", list, 4, 1);
    HighScoreTable::Insert("abcdefghij", list, 3, 1);
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.m_entries[0].m_displayName, "SUPERCALIF...");
    EXPECT_EQ(list.m_entries[1].m_displayName, "AB");
    EXPECT_EQ(list.m_entries[2].m_displayName, "ABCDEFGHIJ");
    const std::string overlong(100, 'q');
    // A score of 1 is the lowest here, so the sorted list puts this entry last, where back() finds
    // it.
    HighScoreTable::Insert(overlong.c_str(), list, 1, 1);
    EXPECT_EQ(list.m_entries.back().m_name.size(), HighScoreEntry::kMaxNameLength);
}

TEST_F(HighScoreTableTest, ANameKeepsItsBestScoreWhateverItsCase)
{
    HighScoreList& list = *table.GetList(1, 0);
    HighScoreTable::Insert("Zoe", list, 100, 1);
    // Clears what the first insert set, so the flags checked below come from the second one alone.
    list.ResetFlags();
    HighScoreTable::Insert("zoe", list, 80, 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.m_entries[0].m_score, 100);
    EXPECT_TRUE(list.m_updated);
    EXPECT_FALSE(list.m_ready);  // not beaten: nothing new to show
    HighScoreTable::Insert("ZOE", list, 120, 1);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.m_entries[0].m_score, 120);
    EXPECT_TRUE(list.m_ready);

    HighScoreList& duplicates = *table.GetList(1, 2);
    HighScoreTable::Insert("Zoe", duplicates, 100, 1);
    HighScoreTable::Insert("zoe", duplicates, 80, 1);
    EXPECT_EQ(duplicates.Count(), 2u);
}

TEST_F(HighScoreTableTest, SortedListsRankFromTheTopAndGiveNoRankToEmptyScores)
{
    HighScoreList& list = *table.GetList(2, 0);
    HighScoreTable::Insert("a", list, 50, 1);
    HighScoreTable::Insert("b", list, 0, 1);
    HighScoreTable::Insert("c", list, 0, 1);
    HighScoreTable::Insert("d", list, 10, 1);
    EXPECT_EQ(Scores(list), (std::vector<std::int64_t>{50, 10, 0, 0}));
    EXPECT_EQ(Ranks(list), (std::vector<std::int32_t>{1, 2, 0, 0}));

    // The player's own entry keeps counting at 0 and goes first among equals.
    HighScoreTable::InsertDefaultPlayer(list, 0);
    EXPECT_EQ(list.m_entries[2].m_name, "ZOBEK!!!");
    EXPECT_TRUE(list.m_entries[2].m_isDefaultPlayer);
    EXPECT_EQ(Ranks(list), (std::vector<std::int32_t>{1, 2, 3, 0, 0}));

    // Scores keep their low 32 bits and compare as signed numbers.
    HighScoreTable::Insert("e", list, 0x100000005LL, 1);
    EXPECT_EQ(list.m_entries[2].m_score, 5);
    HighScoreTable::Insert("f", list, 0xFFFFFFFFLL, 1);
    EXPECT_EQ(list.m_entries.back().m_name, "f");
}

TEST_F(HighScoreTableTest, UnsortedListsKeepInsertionOrderAndTheGivenRank)
{
    HighScoreList& list = *table.GetList(3, 1);
    // The last argument is the rank, which this list stores as given; the sorted lists above work
    // out their own instead.
    HighScoreTable::Insert("low", list, 1, 7);
    HighScoreTable::Insert("high", list, 9, 3);
    EXPECT_EQ(Scores(list), (std::vector<std::int64_t>{1, 9}));
    EXPECT_EQ(Ranks(list), (std::vector<std::int32_t>{7, 3}));
    // A null name adds no entry, and the list still reads as ready afterwards.
    HighScoreTable::Insert(nullptr, list, 99, 1);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.m_ready);
}

TEST_F(HighScoreTableTest, RequestingAListEmptiesItAndTheDefaultNameFollowsTheNetwork)
{
    EXPECT_EQ(table.PeekList(0, 3), nullptr);
    HighScoreList* list = table.GetList(0, 3);
    HighScoreTable::InsertDefaultPlayer(*list, 10);
    // PeekList returns the same object and leaves its entry in place, while the next GetList
    // empties that object, so the pointer held here stays usable.
    EXPECT_EQ(table.PeekList(0, 3), list);
    EXPECT_EQ(table.PeekList(0, 3)->Count(), 1u);
    EXPECT_EQ(table.GetList(0, 3)->Count(), 0u);
    EXPECT_FALSE(list->m_ready);
    EXPECT_EQ(table.GetList(4, 0), nullptr);
    EXPECT_EQ(table.GetList(0, -1), nullptr);

    // The default name depends on the preferred network, and an entry added under the shorter name
    // is still flagged as the player's own.
    Brimsel::NetworkManager::GetInstance().SetPreferredNetwork(2);
    EXPECT_STREQ(HighScoreTable::DefaultPlayerName(), "ZOBEK!");
    HighScoreTable::InsertDefaultPlayer(*list, 3);
    EXPECT_TRUE(list->m_entries[0].m_isDefaultPlayer);
}
