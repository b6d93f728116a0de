// The pause overlay driven through taps on its buttons while a round runs.
#include "game/menus/pause/PauseScreen.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with play running and the pause button fully out. The fixture never deletes
// m_pause itself; the screen is handed to the scene's list in SetUp.
class PauseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pause = new PauseScreen;
        m_pause->Init();
        m_scene.list.List().Add(m_pause);
        // A round in play: the pause button comes out once it has settled.
        ASSERT_TRUE(m_scene.FramesUntil([this] { return m_pause->m_buttonHidden == 0.0f; }));
        // FramesUntil returns as soon as its condition holds, without running another frame, so
        // this gives the controls one update in the settled state.
        m_scene.Frame();
    }
    // The tap sets the paused flag at once, while the state needs further frames to reach
    // PAUSE_PAUSED. A failed ASSERT here leaves only this helper, not the calling test.
    void Pause()
    {
        m_scene.Tap(m_pause->m_pauseButton->m_position);
        ASSERT_TRUE(g_globals.paused);
        ASSERT_TRUE(m_scene.FramesUntil([this] { return m_pause->m_state == PauseScreen::PAUSE_PAUSED; }));
        m_scene.Frame();
    }

    MenuScene m_scene;
    PauseScreen* m_pause = nullptr;
};

TEST_F(PauseTest, ThePauseButtonWaitsForPlayToRun)
{
    // Menu mode alone must push the button back in: one frame is enough to make it partly hidden,
    // and a tap on it is then ignored.
    g_globals.menuMode = true;
    m_scene.Frame();
    EXPECT_GT(m_pause->m_buttonHidden, 0.0f);
    m_scene.Tap(m_pause->m_pauseButton->m_position);
    EXPECT_FALSE(g_globals.paused);
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_IDLE);
}

TEST_F(PauseTest, PauseAndResume)
{
    // Drops the cues collected during SetUp, so the counts below belong to this pause alone.
    m_scene.cues.Clear();
    Pause();
    EXPECT_EQ(m_scene.cues.Count("Pause"), 1);
    EXPECT_FLOAT_EQ(GetPauseMenuFade(), 1.0f);
    // The play button is 2.67 times the pause button: 83.2 against 31.2.
    EXPECT_FLOAT_EQ(m_pause->m_pauseButton->m_baseSize.x, 83.2f);
    EXPECT_TRUE(m_pause->m_retryButton->m_visible);

    // The same button pauses and resumes; which one a tap means depends on the state.
    m_scene.Tap(m_pause->m_pauseButton->m_position);
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_RESUMING);
    EXPECT_EQ(m_scene.cues.Count("Unpause"), 1);
    ASSERT_TRUE(m_scene.FramesUntil([this] { return m_pause->m_state == PauseScreen::PAUSE_IDLE; }));
    // Paused is held until the fade ends; the game state lets play go on the request.
    EXPECT_TRUE(g_globals.paused);
    EXPECT_EQ(m_scene.services.Count("Resume"), 1);
    // The recording services only write "Resume" down, so the test clears the flag in place of the
    // game state.
    g_globals.paused = false;
    m_scene.Frames(2);
    EXPECT_FLOAT_EQ(m_pause->m_pauseButton->m_baseSize.x, 31.2f);

    // For 2 s after a resume the pause button takes no touch.
    m_scene.Tap(m_pause->m_pauseButton->m_position);
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_IDLE);
    // With the two frames above and the two of the ignored tap, 124 frames have passed since
    // paused was cleared.
    m_scene.Frames(120);
    m_scene.Tap(m_pause->m_pauseButton->m_position);
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_SLIDE_IN);
}

TEST_F(PauseTest, RetryStartsANewRoundAndCountsQuickRetries)
{
    struct Case {
        float roundTime;
        int retries;
    };
    // A retry after 3 s of play counts as a quick one and after 12 s it does not, so the limit
    // lies between the two.
    for (const Case& c : {Case{3.0f, 1}, Case{12.0f, 0}}) {
        SCOPED_TRACE(c.roundTime);
        // Both cases start without the stat, so the 1 from the first cannot carry over into the
        // second.
        m_scene.save.EraseStat(HashNameLower("retries_in_a_row"));
        m_scene.services.calls.clear();
        g_globals.gameTime = c.roundTime;
        // Gives the retry something to clear; the count of 0 below would otherwise prove nothing.
        m_scene.save.bestCombo.Append(2);
        Pause();
        m_scene.Tap(m_pause->m_retryButton->m_position);
        EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_RETRYING);
        EXPECT_EQ(m_scene.save.GetStatByName("retries_in_a_row"), c.retries);
        EXPECT_EQ(m_scene.save.bestCombo.count, 0);
        ASSERT_TRUE(m_scene.FramesUntil([this] { return m_pause->m_state == PauseScreen::PAUSE_IDLE; }));
        // Comparing the whole list fixes the order and rules out any further call.
        EXPECT_EQ(m_scene.services.calls, (std::vector<std::string>{"NoResume", "SaveGame", "StartRound", "Resume"}));
        g_globals.paused = false;
        // Outlasts the time after a resume in which the button takes no touch, so the next case
        // can pause.
        m_scene.Frames(130);
    }
}

TEST_F(PauseTest, QuitResetsTheRoundAndBringsTheMenusBackAfterTheFlash)
{
    Pause();
    // Copied before the tap, so the flash is compared with where the button stood when it was
    // pressed.
    const Vector3 quitAt = m_pause->m_quitButton->m_position;
    m_scene.Tap(quitAt);
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_QUITTING);
    EXPECT_FLOAT_EQ(GetPauseMenuFade(), 1.0f);
    ASSERT_TRUE(m_scene.FramesUntil([this] { return m_pause->m_state == PauseScreen::PAUSE_QUIT_FLASH; }));
    EXPECT_EQ(m_scene.services.Count("ResetRound"), 1);
    EXPECT_EQ(m_scene.services.Count("StartBombFlash"), 1);
    EXPECT_FLOAT_EQ(m_scene.services.flashAt.x, quitAt.x);
    EXPECT_EQ(m_scene.services.Count("SaveGame"), 1);
    // Held fully in through the flash's first half, then gone in one update.
    m_scene.Frames(5);
    EXPECT_FLOAT_EQ(m_pause->m_presence, 1.0f);
    m_scene.services.flashInSecondHalf = true;
    m_scene.Frame();
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_IDLE);
    EXPECT_EQ(m_pause->m_presence, 0.0f);
    EXPECT_EQ(g_globals.menuSlide, -1.0f);
    EXPECT_EQ(m_scene.services.Count("ClearPowerUps"), 1);
}

TEST_F(PauseTest, RetryAndQuitOutsideThePauseDoNothing)
{
    // Called directly, because taps could not reach these buttons outside a pause. The empty call
    // list also shows that SetUp asked nothing of the services.
    m_pause->Retry();
    m_pause->QuitToMenu();
    EXPECT_EQ(m_pause->m_state, PauseScreen::PAUSE_IDLE);
    EXPECT_TRUE(m_scene.services.calls.empty());
}

}  // namespace
