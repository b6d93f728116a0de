/*
 * Checks the network manager's own state without any real network service: its dialog texts, the
 * preferred network, stored callbacks, leaderboard ids and the news flags. A recording dialog
 * manager stands in for the platform's, so questions are noted and their buttons can be pressed
 * from the test. The preferred network is kept both in the manager and as a statistic in the save
 * record, and the tests compare the two. The news flags follow the shared PlayRingNewsRenderer,
 * which is reset after each test.
 */
#include "game/progress/network/NetworkManager.h"

#include "engine/app/DialogManager.h"
#include "engine/core/NameHash.h"
#include "game/progress/news/PlayRingNewsRenderer.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Brimsel;

namespace {

// Records the dialogs asked for; shows none, like the platform's.
class RecordingDialogs : public DialogManager {
public:
    Dialog* ShowWithOneButton(const char* title, const char*, const char*, Delegate0<void>, bool) override
    {
        titles.push_back(title);
        // Null tells the caller that no dialog is on screen; the manager has to cope with that.
        return nullptr;
    }
    Dialog* ShowWithTwoButtons(const char* title, const char*, const char*, Delegate0<void> first, const char*,
                               Delegate0<void> second, bool) override
    {
        titles.push_back(title);
        // Kept in the order shown, so buttons[0] is the first button; a test invokes one to act as
        // the player's press.
        buttons = {first, second};
        return nullptr;
    }
    std::vector<std::string> titles;
    std::vector<Delegate0<void>> buttons;
};

class NetworkManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        g_globals.saveData = &save;
        manager.SetDialogManager(&dialogs);
    }
    void TearDown() override
    {
        ClearGameGlobals();
        // The panel is shared by the process, so one left open would reach the next test.
        PlayRingNewsRenderer::GetInstance().Reset();
    }

    SaveData save;
    RecordingDialogs dialogs;
    // Declared after dialogs, so the manager is destroyed before the object it points to.
    NetworkManager manager;
};

// Plain functions carry no state of their own, so both callbacks count in this one variable; any
// call at all makes it non-zero.
int g_calls = 0;
void CountPost(int) { ++g_calls; }
void CountCancel(bool, bool) { ++g_calls; }

}  // namespace

TEST_F(NetworkManagerTest, StartsWithTheBuiltInTextsAndTheFirstNetwork)
{
    EXPECT_STREQ(manager.GetDialogText(0), "OK");
    EXPECT_STREQ(manager.GetDialogText(5), "PlayRing");
    EXPECT_STREQ(manager.GetDialogText(11), "Parental controls are blocking this content.");
    // The texts are numbered 0 to 11; an index past the end gives null.
    EXPECT_EQ(manager.GetDialogText(12), nullptr);
    // With no statistic saved the manager falls back to network 1.
    manager.ReadPreferredNetwork(save);  // no statistic yet
    EXPECT_EQ(manager.GetPreferredNetwork(), 1);
    manager.SetDialogText(3, "Choose");
    EXPECT_STREQ(manager.GetDialogText(3), "Choose");
}

TEST_F(NetworkManagerTest, OnlyAFirstChoiceOfNetworkAsksForConfirmation)
{
    // Network 1 is already the default, yet choosing it counts as a first choice because no
    // statistic exists. That is what brings up the dialog.
    manager.SetPreferredNetwork(1);
    EXPECT_EQ(save.GetStatByName("preferredNetwork"), 1);
    EXPECT_EQ(dialogs.titles.size(), 1u);

    manager.SetPreferredNetwork(2);
    EXPECT_EQ(manager.GetPreferredNetwork(), 2);
    EXPECT_EQ(save.GetStatByName("preferredNetwork"), 2);
    // The count stays at 1: the second choice is stored without a dialog.
    EXPECT_EQ(dialogs.titles.size(), 1u);

    manager.ReadPreferredNetwork(save);
    EXPECT_EQ(manager.GetPreferredNetwork(), 2);
    // Removing the statistic and reading again must return to 1, not keep the 2 held in memory.
    save.EraseStat(HashNameLower("preferredNetwork"));
    manager.ReadPreferredNetwork(save);
    EXPECT_EQ(manager.GetPreferredNetwork(), 1);
}

TEST_F(NetworkManagerTest, TheQuestionsButtonsChooseTheNetworks)
{
    manager.AskPreferredNetwork();
    ASSERT_EQ(dialogs.buttons.size(), 2u);
    // The second button goes first: the manager starts at network 1, so pressing the first one
    // straight away would show no change.
    dialogs.buttons[1].Invoke();
    EXPECT_EQ(manager.GetPreferredNetwork(), 2);
    dialogs.buttons[0].Invoke();
    EXPECT_EQ(manager.GetPreferredNetwork(), 1);
}

TEST_F(NetworkManagerTest, CallbacksAreKeptButNeverCalled)
{
    // Reset because the counter lives outside the fixture and keeps its value between tests.
    g_calls = 0;
    manager.SetPostResultDelegate(NetworkManager::PostResultDelegate(&CountPost));
    manager.SetP2PCancelledDelegate(NetworkManager::P2PCancelledDelegate(&CountCancel));
    manager.Initialise(nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(manager.Update(0.1f));
    manager.ClearProviderCallbacks();
    manager.Shutdown();
    EXPECT_EQ(g_calls, 0);
    // Neither ClearProviderCallbacks nor Shutdown drops the two stored delegates.
    EXPECT_FALSE(manager.GetPostResultDelegate().IsEmpty());
    EXPECT_FALSE(manager.GetP2PCancelledDelegate().IsEmpty());
}

TEST_F(NetworkManagerTest, LeaderboardsExistForTheFourModesOnly)
{
    for (int mode = 0; mode < 4; ++mode)
        ASSERT_NE(NetworkManager::GetLeaderboardIdOf(mode), nullptr) << mode;
    EXPECT_STREQ(NetworkManager::GetLeaderboardIdOf(1), "0");
    // 4 is the first mode past the end and -1 lies before the start; both give null instead of
    // reading outside the table.
    EXPECT_EQ(NetworkManager::GetLeaderboardIdOf(4), nullptr);
    EXPECT_EQ(NetworkManager::GetLeaderboardIdOf(-1), nullptr);
    g_globals.gameMode = GameModes::ZEN;
    // The member version takes the mode from g_globals, where ZEN is mode 3.
    EXPECT_STREQ(manager.GetLeaderboardId(), NetworkManager::GetLeaderboardIdOf(3));
}

TEST_F(NetworkManagerTest, TheNewsFlagsFollowThePanelUntilItCloses)
{
    // With no panel open an update leaves the shown flag off.
    EXPECT_TRUE(manager.Update(0.1f));
    EXPECT_FALSE(manager.m_newsShown);

    PlayRingNewsRenderer& news = PlayRingNewsRenderer::GetInstance();
    news.Open("Fresh fruit", Vector3{0, -200, 0}, Vector3{0, 0, 0});
    // Set by hand, since the panel is opened directly here and not through the manager. Update
    // raises m_newsShown by itself.
    manager.m_newsActive = true;
    EXPECT_TRUE(manager.Update(0.1f));
    EXPECT_TRUE(manager.m_newsShown);
    news.Close(Vector3{0, -200, 0});
    // Closing takes time, so the flags drop only in an update long enough to finish it; 0.3
    // seconds is enough. Both flags go together.
    EXPECT_TRUE(manager.Update(0.3f));  // the panel has closed
    EXPECT_FALSE(manager.m_newsShown);
    EXPECT_FALSE(manager.m_newsActive);

    manager.Shutdown();
    // Shutdown reaches the shared panel too and empties its text.
    EXPECT_TRUE(news.GetText().empty());
}
