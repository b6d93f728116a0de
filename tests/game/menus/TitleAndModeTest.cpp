// The title screen and the mode choice driven through touch points: a
// swipe across the new-game fruit brings the mode choice, a swipe across
// its watermelon starts a CLASSIC round; the back bombs return and quit.
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/title/MainScreen.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Puts one title screen into a test scene and publishes it through g_globals.mainScreen. The
// helpers build on each other: WaitForMenu steps frames until the buttons exist, and
// OpenModeChoice goes on from there by swiping the new-game fruit.
class TitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_title = m_scene.Keep(new MainScreen);
        m_title->Init();
        m_title->m_persistent = true;
        m_scene.list.List().Add(m_title);
        g_globals.mainScreen = m_title;
    }
    // TearDown runs before the fixture's members are destroyed, so the global pointer is cleared
    // while m_scene still exists.
    void TearDown() override { g_globals.mainScreen = nullptr; }

    GameModeScreen* FindModeScreen() { return m_scene.Find<GameModeScreen>(); }
    // An ASSERT leaves only the function it stands in, so a failure here is recorded but the
    // calling test carries on. The extra frame comes after the state has turned to kShown and
    // before the buttons are looked at.
    void WaitForMenu()
    {
        ASSERT_TRUE(m_scene.FramesUntil([this] { return m_title->m_state == MainScreen::kShown; }));
        m_scene.Frame();
        ASSERT_NE(m_title->m_newGameButton, nullptr);
        ASSERT_NE(m_title->m_quitButton, nullptr);
    }
    GameModeScreen* OpenModeChoice()
    {
        WaitForMenu();
        // The swipe aims at where the button is at that moment, so the slide is first left to
        // reach its end value, exactly -1.
        EXPECT_TRUE(m_scene.FramesUntil([] { return g_globals.menuSlide == -1.0f; }));
        m_scene.Swipe(m_title->m_newGameButton->m_position);
        EXPECT_EQ(m_title->m_state, MainScreen::kToModeChoice);
        GameModeScreen* modes = nullptr;
        // The lambda stores the screen it finds on each try, so modes holds the result of the last
        // one. If the wait runs out, null may be returned; this helper returns a value and so
        // cannot use ASSERT, which leaves the null check to the callers.
        EXPECT_TRUE(m_scene.FramesUntil([&] { return (modes = FindModeScreen()) && modes->m_state == 2; }));
        return modes;
    }

    MenuScene m_scene;
    MainScreen* m_title = nullptr;
};

TEST_F(TitleTest, EntersSlidesTheMenuInAndShowsItsButtons)
{
    g_globals.menuSlide = 0.0f;
    m_title->m_holdTimer = 0.5f;
    // At 60 frames a second the 0.5 s hold is 30 frames, so 29 stay just inside it.
    m_scene.Frames(29);
    // Held for half a second: the slide stays at 0 and no button is made.
    EXPECT_EQ(g_globals.menuSlide, 0.0f);
    EXPECT_EQ(m_title->m_state, MainScreen::kEntering);
    WaitForMenu();
    // Only the direction is checked here, as the screen may count as shown before the slide is
    // complete; the full -1 is waited for at the end of the test.
    EXPECT_LT(g_globals.menuSlide, 0.0f);
    EXPECT_NE(m_title->m_dojoButton, nullptr);
    EXPECT_TRUE(m_title->m_quitButton->m_backKey);
    // The buttons follow the left edge, the toggles the right one.
    EXPECT_FLOAT_EQ(m_title->m_newGameButton->m_position.x, 256.0f - GetVirtualScreenWidth() / 2);
    // The origin lies in the middle of the screen, so half the width is an edge. With a width of
    // 480 the new-game button would be at 256 - 240 = 16 and the sound toggle at 240 - 15.6 =
    // 224.4.
    EXPECT_FLOAT_EQ(m_title->m_soundToggle->m_position.x, GetVirtualScreenWidth() / 2 - 15.6f);
    ASSERT_TRUE(m_scene.FramesUntil([] { return g_globals.menuSlide == -1.0f; }));
}

TEST_F(TitleTest, TogglesFlipTheSwitchesAndTheirPictures)
{
    ScopedValue<bool> sound(g_globals.soundOn, true);
    ScopedValue<bool> music(g_globals.musicOn, true);
    WaitForMenu();
    ASSERT_TRUE(m_scene.FramesUntil([] { return g_globals.menuSlide == -1.0f; }));
    // Sound is tapped twice with music in between: this shows that the switch goes both ways and
    // that neither toggle changes the other.
    m_scene.Tap(m_title->m_soundToggle->m_position);
    EXPECT_FALSE(g_globals.soundOn);
    EXPECT_TRUE(g_globals.musicOn);
    m_scene.Tap(m_title->m_musicToggle->m_position);
    EXPECT_FALSE(g_globals.musicOn);
    m_scene.Tap(m_title->m_soundToggle->m_position);
    EXPECT_TRUE(g_globals.soundOn);
}

TEST_F(TitleTest, SlicingTheWatermelonStartsAClassicRound)
{
    GameModeScreen* modes = OpenModeChoice();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(m_scene.services.Count("ResetWaves"), 0);
    // Set to another mode first, so that CLASSIC afterwards can only come from the slice.
    g_globals.gameMode = GameMode::ZEN;

    // The watermelon is CLASSIC; ZEN and ARCADE take 0.85 of its size.
    MenuButton* classic = m_scene.FindButtonAt(-70.0f, 71.0f);
    MenuButton* zen = m_scene.FindButtonAt(88.0f, 48.0f);
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(zen, nullptr);
    EXPECT_FLOAT_EQ(zen->m_baseSize.x, classic->m_baseSize.x * 0.85f);
    m_scene.cues.Clear();
    m_scene.Swipe(classic->m_position);
    EXPECT_EQ(g_globals.gameMode, GameMode::CLASSIC);
    // The waves are reset at the swipe itself. The same count after Game-start shows that starting
    // the round does not reset them a second time.
    EXPECT_EQ(m_scene.services.Count("ResetWaves"), 1);

    ASSERT_TRUE(m_scene.FramesUntil([&] { return m_scene.cues.Count("Game-start") > 0; }));
    EXPECT_EQ(m_scene.services.Count("ResetWaves"), 1);
    // The wait stops at the first frame in which the cue counts, so by then the slide, the menu
    // flag and the title's state must have changed and the mode screen must be gone.
    EXPECT_EQ(g_globals.menuSlide, 0.0f);
    EXPECT_FALSE(g_globals.menuMode);
    EXPECT_EQ(m_title->m_state, MainScreen::kInPlay);
    EXPECT_EQ(FindModeScreen(), nullptr);
}

TEST_F(TitleTest, ModeChoiceCountsArcadeTenfoldAndPreparesOnce)
{
    GameModeScreen* modes = OpenModeChoice();
    ASSERT_NE(modes, nullptr);
    MenuButton* arcade = m_scene.FindButtonAt(0.0f, -76.0f);
    ASSERT_NE(arcade, nullptr);
    // The updates between the choice and the start: 0.75 a step from -1.
    m_scene.Swipe(arcade->m_position);
    EXPECT_EQ(g_globals.gameMode, GameMode::ARCADE);
    EXPECT_EQ(m_scene.save.GetStatByName("coming_soon"), 10);
    // 40 frames run on past the start, so a reset or a cue repeated on later updates would show up
    // as a count of 2.
    m_scene.Frames(40);
    EXPECT_EQ(m_scene.services.Count("ResetWaves"), 1);
    EXPECT_EQ(m_scene.cues.Count("Game-start"), 1);
}

TEST_F(TitleTest, TheBackBombReturnsToTheTitle)
{
    GameModeScreen* modes = OpenModeChoice();
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(modes->m_backButton, nullptr);
    // The cast is unchecked and relies on the scene making its entities as StandInEntity. The
    // pointer is taken before the swipe, while the button holds the bomb.
    auto* bomb = static_cast<StandInEntity*>(modes->m_backButton->m_ownedEntity);
    m_scene.cues.Clear();
    m_scene.Swipe(modes->m_backButton->m_position);
    EXPECT_EQ(modes->m_state, GameModeScreen::MODE_BACK);
    EXPECT_EQ(m_scene.cues.Count("menu-bomb"), 1);
    EXPECT_TRUE(bomb->m_falling);
    EXPECT_GE(bomb->m_velocity.x, 5.0f);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return m_title->m_state == MainScreen::kComingBack; }));
    // The two screens overlap: the title is already coming back while the mode screen still
    // exists, and it reaches kShown after that one has gone.
    EXPECT_NE(FindModeScreen(), nullptr);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return FindModeScreen() == nullptr; }));
    ASSERT_TRUE(m_scene.FramesUntil([&] { return m_title->m_state == MainScreen::kShown; }));
    EXPECT_EQ(m_scene.services.Count("ResetWaves"), 0);
}

TEST_F(TitleTest, TheDojoOpensOnceEveryFruitHasLeft)
{
    WaitForMenu();
    ASSERT_NE(m_title->m_dojoButton, nullptr);
    // One fruit reported as alive holds the dojo back: 60 frames pass with the title still fully
    // present, and the dojo is made only after the count drops to 0.
    m_scene.services.liveFruit = 1;
    m_scene.Swipe(m_title->m_dojoButton->m_position);
    EXPECT_EQ(m_title->m_state, MainScreen::kToDojo);
    m_scene.Frames(60);
    EXPECT_EQ(m_scene.Find<DojoScreen>(), nullptr);
    EXPECT_EQ(m_title->m_titlePresence, 1.0f);
    m_scene.services.liveFruit = 0;
    ASSERT_TRUE(m_scene.FramesUntil([&] { return m_scene.Find<DojoScreen>() != nullptr; }));
    EXPECT_EQ(m_title->m_titlePresence, 0.0f);
}

TEST_F(TitleTest, TheBackKeyHitsTheQuitBombAndTheFlashEndsTheProgram)
{
    WaitForMenu();
    // The key acts through the button flagged m_backKey, so the title enters the same quitting
    // state without a swipe.
    m_scene.Back();
    EXPECT_EQ(m_title->m_state, MainScreen::kQuitting);
    // Quitting waits for every fruit to leave the world.
    m_scene.services.liveFruit = 2;
    m_scene.Frames(5);
    EXPECT_EQ(m_scene.services.Count("StartBombFlash"), 0);
    m_scene.services.liveFruit = 0;
    m_scene.Frame();
    EXPECT_EQ(m_title->m_state, MainScreen::kQuitFlash);
    EXPECT_EQ(m_scene.services.Count("StartBombFlash"), 1);
    m_scene.Frames(3);
    EXPECT_EQ(m_scene.services.Count("Quit"), 0);
    // Quit has to wait for the second half of the flash; the three frames before this one must not
    // end the program.
    m_scene.services.flashInSecondHalf = true;
    m_scene.Frame();
    EXPECT_EQ(m_scene.services.Count("Quit"), 1);
}

TEST_F(TitleTest, TheTitleWordLandsAndTheSliceHintSlidesIn)
{
    WaitForMenu();
    ASSERT_TRUE(m_scene.FramesUntil([&] { return m_title->m_settle < 0.01f; }, 1200));
    EXPECT_FLOAT_EQ(m_title->m_secondWordPosition.y, m_title->m_firstWordPosition.y - 15.0f);
    // The target is 65 units in from the left edge. The tolerance of 3 leaves room for a hint that
    // has not quite come to rest.
    EXPECT_NEAR(m_title->m_sliceHintPosition.x, 65.0f - GetVirtualScreenWidth() / 2, 3.0f);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return m_title->m_hdBadgeTimer >= 2.5f; }));
    EXPECT_EQ(m_title->m_hdBadgeColour.GetAlpha(), 255);
}

}  // namespace
