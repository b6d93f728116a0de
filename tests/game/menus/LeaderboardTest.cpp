// The score-list rows and lists, and the leaderboard screen that no screen
// of the game opens: its buttons, its list types and the way back to the
// game-over screen.
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/scores/LeaderboardList.h"
#include "game/menus/scores/LeaderboardScreen.h"
#include "game/progress/scores/HighScoreTable.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(LeaderboardRowTest, RowsShowTheRankAndTheNameInCapitals)
{
    const LeaderboardItem bob("bob", 3, 120);
    ASSERT_TRUE(bob.m_text);
    EXPECT_EQ(*bob.m_text, "3. BOB");
    // Letters outside a to z keep their case.
    const LeaderboardItem accented("\xc3\xa9lise", 1, 5);
    EXPECT_EQ(*accented.m_text, "1. \xc3\xa9LISE");
    const FriendLeaderboardItem friendRow("zoe_the_first", 2, 40, "zoe");
    // A friend row shows the short name given last, not the full one, and leaves the rank out of
    // its text.
    EXPECT_EQ(*friendRow.m_text, "ZOE");
    EXPECT_EQ(friendRow.m_height, 47.0f);
}

TEST(LeaderboardRowTest, EnglishRanksTakeTheirLetter)
{
    struct Case {
        int rank;
        int language;
        const char* suffix;
    };
    // Languages 0 and 1 get a letter and 2 gets an empty string. 11, 12 and 13 take T despite
    // their last digit, while 21, 22 and 23 follow theirs.
    const Case cases[] = {{1, 0, "S"}, {21, 0, "S"}, {2, 0, "N"},  {22, 1, "N"}, {3, 0, "R"}, {23, 0, "R"},
                          {4, 0, "T"}, {11, 0, "T"}, {12, 0, "T"}, {13, 1, "T"}, {1, 2, ""},  {12, 2, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(FriendLeaderboardItem::RankSuffix(c.rank, c.language), c.suffix) << c.rank << " " << c.language;
}

TEST(LeaderboardRowTest, AChallengeIsMadeOnceIn15Frames)
{
    FriendLeaderboardItem row("amy", 0, 0, "amy");
    row.m_challengeShown = true;
    row.OnTap();
    EXPECT_NE(row.m_lastChallenge.find("Hey amy,"), std::string::npos);
    // Emptied by hand, because a text that stays empty is how the loop sees that no new challenge
    // was made.
    row.m_lastChallenge.clear();
    // The wait is counted in calls of Render: after fourteen of them a tap still does nothing, and
    // after the fifteenth it works again.
    for (int frame = 0; frame < 14; ++frame) {
        row.Render();
        // Set again on each turn, so that the wait alone can be what holds the tap back.
        row.m_challengeShown = true;
        row.OnTap();
        EXPECT_TRUE(row.m_lastChallenge.empty());
    }
    row.Render();
    row.m_challengeShown = true;
    row.OnTap();
    EXPECT_FALSE(row.m_lastChallenge.empty());
}

// The leaderboard brings up a game-over screen on its way out, so the global pointer to it is
// dropped here along with the scores.
class LeaderboardScreenTest : public ::testing::Test {
protected:
    void SetUp() override { HighScoreTable::GetInstance().Clear(); }
    void TearDown() override
    {
        HighScoreTable::GetInstance().Clear();
        g_globals.gameOverScreen = nullptr;
    }

    MenuScene m_scene;
};

TEST_F(LeaderboardScreenTest, AListFillsItselfOncePerSource)
{
    auto* list = new LeaderboardList;
    list->Init();
    m_scene.list.List().Add(list);
    int populated = 0;
    list->SetOnPopulated(CountInto(populated));
    list->SetSource(GameMode::CLASSIC, 0);
    m_scene.Frames(2);
    // With no scores the list stays empty but goes on looking, so the two entries added below are
    // picked up in the next frame.
    EXPECT_EQ(list->GetItemCount(), 0);
    HighScoreList* scores = HighScoreTable::GetInstance().PeekList(GameMode::CLASSIC, 0);
    ASSERT_NE(scores, nullptr);
    HighScoreTable::Insert("bob", *scores, 300, 0);
    HighScoreTable::Insert("amy", *scores, 500, 0);
    m_scene.Frame();
    EXPECT_EQ(list->GetItemCount(), 2);
    // One call for the whole fill, not one for each row.
    EXPECT_EQ(populated, 1);
    // Later entries wait for a new source.
    HighScoreTable::Insert("cat", *scores, 100, 0);
    m_scene.Frames(2);
    EXPECT_EQ(list->GetItemCount(), 2);
    m_scene.list.List().Remove(list);
    delete list;
}

TEST_F(LeaderboardScreenTest, TypeButtonsSwitchTheListAndTheBackBombBringsTheGameOverBack)
{
    auto* screen = new LeaderboardScreen;
    m_scene.list.List().Add(screen);
    screen->Init();
    m_scene.Frames(10);
    // The type buttons are not there while the screen is still coming in; they exist once it is in
    // its shown state.
    EXPECT_EQ(screen->m_typeButtons[0], nullptr);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_state == LeaderboardScreen::kShown; }));
    ASSERT_NE(screen->m_typeButtons[2], nullptr);
    m_scene.Swipe(screen->m_typeButtons[2]->m_position);
    // The swipe changes the type at once and takes the buttons away until the rebuild is done. The
    // score is added in between, so the rebuilt list holds one row.
    EXPECT_EQ(screen->m_currentType, 2);
    EXPECT_TRUE(screen->m_rebuildPending);
    EXPECT_EQ(screen->m_typeButtons[0], nullptr);
    HighScoreList* scores = HighScoreTable::GetInstance().PeekList(g_globals.gameMode, 2);
    ASSERT_NE(scores, nullptr);
    HighScoreTable::Insert("bob", *scores, 300, 0);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_typeButtons[0] != nullptr; }));
    EXPECT_EQ(screen->m_list->GetItemCount(), 1);

    m_scene.Back();
    EXPECT_EQ(screen->m_state, LeaderboardScreen::kLeaving);
    // One frame after the way back is chosen the game-over screen exists. It must outlast this
    // screen and stand in its results.
    m_scene.Frame();
    EXPECT_NE(g_globals.gameOverScreen, nullptr);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return !m_scene.list.List().Contains(screen); }));
    ASSERT_NE(g_globals.gameOverScreen, nullptr);
    EXPECT_EQ(g_globals.gameOverScreen->m_state, GameOverScreen::kResults);
}

}  // namespace
