// The options and about pages of the dojo, driven through taps and swipes:
// changes apply only with the apply fruit, and the back bomb brings the
// dojo back.
#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundManagerPC.h"
#include "game/menus/dojo/AboutScreen.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/OptionsScreen.h"
#include "game/menus/shared/ScreenLinks.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/ui/widgets/CheckBox.h"
#include "game/ui/widgets/SliderControl.h"
#include "tests/game/menus/MenuTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The dojo as its pages see it: a control whose Reset brings it back.
class DojoStandIn : public HUDControl {
public:
    // Counts the calls instead of rebuilding anything, so a test can tell a page that returns once
    // from one that returns twice or not at all.
    void Reset() override { ++resets; }
    int resets = 0;
};

// Runs a real options page against settings, volumes and a dojo that belong to the fixture. The
// page itself goes into the scene's list, so once it has left the list m_options may only be
// compared, not followed.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A windowed, narrow, language 0 start makes every later tap a real change, and the two
        // volumes differ so that one cannot pass for the other.
        m_settings.m_fullscreen = false;
        m_settings.m_widescreen = false;
        m_settings.m_language = 0;
        m_scene.save.sfxVolume = 50;
        m_scene.save.musicVolume = 40;
        m_options = new OptionsScreen(&m_dojo);
        m_options->Init();
        m_scene.list.List().Add(m_options);
        ASSERT_TRUE(m_scene.FramesUntil([this] { return m_options->m_state == OptionsScreen::OPTIONS_SHOWN; }));
        m_scene.Frame();
        ASSERT_NE(m_options->m_applyButton, nullptr);
    }
    // The assertion ends only this helper, not the test that called it; it keeps a missing apply
    // fruit from being followed as a null pointer.
    void SliceApply()
    {
        ASSERT_NE(m_options->m_applyButton, nullptr);
        m_scene.Swipe(m_options->m_applyButton->m_position);
    }

    Brimsel::DisplayManager& m_display = Brimsel::DisplayManagerPC::Instance();
    // Read before the settings are built and before any test can apply a mode, so it holds the
    // rectangle the display had before this fixture.
    Brimsel::ScreenRect m_savedRect = m_display.GetScreenRect();
    SystemSettings m_settings{m_display};
    MenuScene m_scene;
    // Declared after m_settings and therefore destroyed before it, so the global does not keep
    // pointing at settings that are gone.
    ScopedValue<SystemSettings*> m_installed{g_globals.systemSettings, &m_settings};
    // Music off and sound on let one apply show both cases: the music level is forced to 0 while
    // the effects level follows the saved volume.
    ScopedValue<bool> m_musicOn{g_globals.musicOn, false};
    ScopedValue<bool> m_soundOn{g_globals.soundOn, true};
    DojoStandIn m_dojo;
    OptionsScreen* m_options = nullptr;

    // The display manager is shared by the whole process, so a resize made by an apply would
    // otherwise carry over into later tests.
    ~OptionsTest() override
    {
        m_display.SetScreenRect(m_savedRect.top, m_savedRect.bottom, m_savedRect.left, m_savedRect.right);
    }
};

TEST_F(OptionsTest, ChangesWaitForTheApplyFruit)
{
    m_scene.Tap(m_options->m_widescreenBox->m_position);
    m_scene.Tap(m_options->m_frenchButton->m_position);
    EXPECT_TRUE(m_options->m_widescreenBox->m_checked);
    EXPECT_TRUE(m_options->m_frenchButton->m_selected);
    EXPECT_FALSE(m_options->m_englishButton->m_selected);
    // The slider is set directly, not dragged. Like the two taps it must leave the settings alone
    // until the fruit is cut; then 90 arrives in the save unscaled.
    m_options->m_musicSlider->m_value = 90;
    EXPECT_FALSE(m_settings.m_widescreen);
    EXPECT_EQ(m_settings.m_language, 0);

    // Toggling only the widescreen box while windowed resizes the window.
    SliceApply();
    EXPECT_TRUE(m_settings.m_widescreen);
    // The height stays 480 and the width follows 16:9: 480 * 16 / 9 is 853.33, cut to 853.
    EXPECT_EQ(m_settings.m_width, 853);
    EXPECT_EQ(m_settings.m_height, 480);
    EXPECT_EQ(m_settings.m_language, 1);
    EXPECT_EQ(m_scene.save.musicVolume, 90);
    // With music off the level is 0 whatever the slider says.
    EXPECT_EQ(Brimsel::SoundManagerPC::GetInstance().GetMusicVolume(), 0.0f);
    // The save counts volume from 0 to 100 and the sound manager from 0 to 1, so the saved 50
    // becomes 0.5.
    EXPECT_FLOAT_EQ(Brimsel::SoundManagerPC::GetInstance().GetSoundEffectVolume(), 0.5f);
    // A new apply fruit comes about a second later; the back bomb stays.
    EXPECT_EQ(m_options->m_applyButton, nullptr);
    // The fruit is still absent after 50 frames and back after 70, which brackets its delay
    // without fixing the exact frame.
    m_scene.Frames(50);
    EXPECT_EQ(m_options->m_applyButton, nullptr);
    m_scene.Frames(20);
    EXPECT_NE(m_options->m_applyButton, nullptr);
    EXPECT_EQ(m_scene.world.scatters, 0);
}

TEST_F(OptionsTest, FullScreenTakesTheDesktopModeAndHidesTheWidescreenBox)
{
    m_scene.Tap(m_options->m_fullscreenBox->m_position);
    ASSERT_TRUE(m_options->m_fullscreenBox->m_checked);
    SliceApply();
    // The expected size is whatever the display reports, so the test does not depend on one
    // monitor.
    const Brimsel::DisplayMode desktop = m_display.GetCurrentDisplayMode();
    EXPECT_TRUE(m_settings.m_fullscreen);
    EXPECT_EQ(m_settings.m_width, desktop.width);
    EXPECT_EQ(m_settings.m_height, desktop.height);
    // The box is moved far off the screen rather than destroyed, so the pointer stays good and the
    // same box is back at x = 20 below.
    EXPECT_EQ(m_options->m_widescreenBox->m_position.x, 60000.0f);

    // The first apply used up its fruit; 70 frames are enough for the next one, which SliceApply
    // needs.
    m_scene.Frames(70);
    m_scene.Tap(m_options->m_fullscreenBox->m_position);
    SliceApply();
    EXPECT_FALSE(m_settings.m_fullscreen);
    // The widescreen box was never ticked, so the window returns to 640 and not to 853.
    EXPECT_EQ(m_settings.m_width, 640);
    EXPECT_EQ(m_options->m_widescreenBox->m_position.x, 20.0f);
}

TEST_F(OptionsTest, TheBackBombBringsTheDojoBackAndTheWidgetsGo)
{
    ASSERT_NE(m_options->m_backButton, nullptr);
    m_scene.Swipe(m_options->m_backButton->m_position);
    EXPECT_EQ(m_options->m_state, OptionsScreen::OPTIONS_BACK);
    EXPECT_EQ(m_scene.cues.Count("menu-bomb"), 1);
    ASSERT_TRUE(m_scene.FramesUntil([this] { return !m_scene.list.List().Contains(m_options); }));
    EXPECT_EQ(m_dojo.resets, 1);
    // The widgets are controls of their own in the scene's list, so the page's removal alone would
    // not prove that they went too.
    EXPECT_EQ(m_scene.Find<CheckBox>(), nullptr);
    EXPECT_EQ(m_scene.Find<SliderControl>(), nullptr);
}

TEST(AboutTest, SlidesInShowsTheBackBombAndReturnsToTheDojo)
{
    MenuScene scene;
    DojoStandIn dojo;
    auto* about = new AboutScreen(&dojo);
    about->Init();
    scene.list.List().Add(about);
    ASSERT_TRUE(scene.FramesUntil([&] { return about->m_state == AboutScreen::ABOUT_SHOWN; }));
    ASSERT_NE(about->m_backButton, nullptr);
    // This flag marks the bomb as the target of the back key, which the test uses here in place of
    // a swipe.
    EXPECT_TRUE(about->m_backButton->m_backKey);
    scene.Back();
    EXPECT_EQ(about->m_state, AboutScreen::ABOUT_BACK);
    ASSERT_TRUE(scene.FramesUntil([&] { return !scene.list.List().Contains(about); }));
    EXPECT_EQ(dojo.resets, 1);
}

}  // namespace

namespace {

// A plain function whose address the delegate can hold, passing the lookup on to the services
// object.
int FindFruitOfServices(const char* name) { return ScreenServices::GetInstance().FindFruitIndex(name); }

TEST(DojoLinksTest, TheDojoOpensTheOptionsPageThroughItsLinksAndComesBack)
{
    MenuScene scene;
    LinkDojoToScreens();
    // Set after the linking, so that the linking cannot overwrite this lookup.
    ScopedValue<Brimsel::Delegate1<int, const char*>> fruit(GetDojoLinks().findFruitIndex,
                                                            Brimsel::Delegate1<int, const char*>(&FindFruitOfServices));
    auto* dojo = new DojoScreen;
    dojo->Init();
    scene.list.List().Add(dojo);
    ASSERT_TRUE(scene.FramesUntil([&] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
    ASSERT_NE(dojo->m_optionsButton, nullptr);
    ASSERT_NE(dojo->m_optionsButton->m_ownedEntity, nullptr);
    scene.Swipe(dojo->m_optionsButton->m_position);
    OptionsScreen* options = nullptr;
    // The predicate also stores what it finds, so options is valid as soon as the wait succeeds.
    // Its back bomb comes later than the page and needs the second wait.
    ASSERT_TRUE(scene.FramesUntil([&] { return (options = scene.Find<OptionsScreen>()) != nullptr; }));
    ASSERT_TRUE(scene.FramesUntil([&] { return options->m_backButton != nullptr; }));
    scene.Swipe(options->m_backButton->m_position);
    ASSERT_TRUE(scene.FramesUntil([&] { return dojo->m_state == DojoScreen::DOJO_SHOWN; }));
    EXPECT_EQ(scene.Find<OptionsScreen>(), nullptr);
    UnlinkDojoFromScreens();
}

}  // namespace
