// The player's options changed on the dojo's options page and the title's
// sound and music toggles flipped, all by touch; the game stopped, the files
// read back, and the game started again in the same save folder, three times
// over: each choice comes back and reaches what it acts on (the display, the
// string tables, the audio engine's categories, the toggles).
#include "tests/game/app/WholeGameSession.h"

#include "engine/files/ScrambleTable.h"
#include "engine/sound/SoundManagerPC.h"
#include "engine/text/StringTables.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/OptionsScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/widgets/CheckBox.h"
#include "game/ui/widgets/SliderControl.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A save file of the game read in clear.
bool ReadSaveFile(const std::filesystem::path& path, TiXmlDocument& document)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    ScrambleBytes(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size(), 0);
    document.Parse(bytes.c_str());
    return !document.Error();
}

int IntAttribute(const TiXmlElement* element, const char* name)
{
    int value = -12345;
    if (element != nullptr)
        element->QueryIntAttribute(name, &value);
    return value;
}

// The score of the named statistic among the "total" elements, or -1.
int SavedStat(const TiXmlElement* root, const char* name)
{
    for (const TiXmlElement* total = root->FirstChildElement("total"); total != nullptr;
         total = total->NextSiblingElement("total")) {
        const char* type = total->Attribute("type");
        if (type != nullptr && std::string(type) == name)
            return IntAttribute(total, "score");
    }
    return -1;
}

float CategoryVolume(const char* category)
{
    return Brimsel::SoundManagerPC::GetInstance().GetCategoryVolume(category);
}

class OptionsRestartTest : public ::testing::Test {
protected:
    void StartAtTheTitle()
    {
        session.Start();
        ASSERT_TRUE(session.RunUntil(600, [] {
            return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown;
        })) << "the title never settled";
        // The toggles are laid out on the frame after they are made.
        session.Frames(2);
    }

    // From the title through the dojo to its options page, widgets in.
    OptionsScreen* OpenOptions()
    {
        session.SwipeAcross(g_globals.mainScreen->m_dojoButton->m_position);
        DojoScreen* dojo = nullptr;
        EXPECT_TRUE(session.RunUntil(600, [&dojo] {
            dojo = GameDriver::FindListed<DojoScreen>();
            return dojo != nullptr && dojo->m_state == DojoScreen::DOJO_SHOWN && dojo->m_optionsButton != nullptr;
        })) << "the dojo never came";
        if (dojo == nullptr || dojo->m_optionsButton == nullptr)
            return nullptr;
        session.SwipeAcross(dojo->m_optionsButton->m_position);
        OptionsScreen* options = nullptr;
        EXPECT_TRUE(session.RunUntil(600, [&options] {
            options = GameDriver::FindListed<OptionsScreen>();
            return options != nullptr && options->m_state == OptionsScreen::OPTIONS_SHOWN &&
                options->m_applyButton != nullptr;
        })) << "the options page never came";
        return options;
    }

    // A finger on the slider's bar drawn to where the value lies.
    void DragSlider(const SliderControl& slider, int value)
    {
        const float fraction =
            static_cast<float>(value - slider.m_minValue) / static_cast<float>(slider.m_maxValue - slider.m_minValue);
        const Vector3 to{slider.m_position.x - slider.m_barWidth * 0.5f + slider.m_barWidth * fraction,
                         slider.m_position.y, 0.0f};
        session.Swipe(slider.m_position, to);
    }

    void Apply(OptionsScreen& options)
    {
        ASSERT_TRUE(session.RunUntil(120, [&options] { return options.m_applyButton != nullptr; }))
            << "no apply fruit came back";
        session.SwipeAcross(options.m_applyButton->m_position);
        ASSERT_EQ(options.m_applyButton, nullptr) << "the apply fruit was not cut";
    }

    // The back bombs of the options page and of the dojo, to the title.
    void BackToTheTitle(OptionsScreen& options)
    {
        session.SwipeAcross(options.m_backButton->m_position);
        DojoScreen* dojo = nullptr;
        ASSERT_TRUE(session.RunUntil(600, [&dojo] {
            dojo = GameDriver::FindListed<DojoScreen>();
            return GameDriver::FindListed<OptionsScreen>() == nullptr && dojo != nullptr &&
                dojo->m_state == DojoScreen::DOJO_SHOWN && dojo->m_backButton != nullptr;
        })) << "the dojo never came back";
        session.SwipeAcross(dojo->m_backButton->m_position);
        ASSERT_TRUE(session.RunUntil(900, [] { return g_globals.mainScreen->m_state == MainScreen::kShown; }))
            << "the title never came back";
        session.Frames(2);
    }

    void FlipTheToggles()
    {
        MainScreen& title = *g_globals.mainScreen;
        ASSERT_TRUE(title.m_soundToggle != nullptr && title.m_musicToggle != nullptr);
        ASSERT_TRUE(title.m_soundToggle->m_visible && title.m_musicToggle->m_visible);
        session.Tap(title.m_soundToggle->m_position);
        session.Tap(title.m_musicToggle->m_position);
    }

    void ExpectToggleLabels(bool soundOn, bool musicOn)
    {
        session.Frame();
        const MainScreen& title = *g_globals.mainScreen;
        EXPECT_EQ(title.m_soundToggle->m_texture.Get(),
                  LoadLocalisedTexture(soundOn ? "sound.tex" : "sound_cross.tex").Get());
        EXPECT_EQ(title.m_musicToggle->m_texture.Get(),
                  LoadLocalisedTexture(musicOn ? "music.tex" : "music_cross.tex").Get());
    }

    WholeGameSession session;
};

TEST_F(OptionsRestartTest, ChoicesAreKeptAndComeBackWhereTheyAct)
{
    // First run: nothing saved, so full screen, 4:3 and English.
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
    ASSERT_TRUE(g_globals.soundOn && g_globals.musicOn);
    EXPECT_EQ(g_globals.language, 0);
    EXPECT_STREQ(LookupString(931), "Full screen");
    OptionsScreen* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->m_fullscreenBox->m_checked);
    EXPECT_EQ(options->m_widescreenBox->m_position.x, 60000.0f) << "no widescreen box in full screen";

    DragSlider(*options->m_effectsSlider, 25);
    DragSlider(*options->m_musicSlider, 70);
    const int effects = options->m_effectsSlider->m_value;
    const int music = options->m_musicSlider->m_value;
    EXPECT_NEAR(effects, 25, 1);
    EXPECT_NEAR(music, 70, 1);
    session.Tap(options->m_fullscreenBox->m_position);
    session.Tap(options->m_frenchButton->m_position);
    EXPECT_FALSE(options->m_fullscreenBox->m_checked);
    EXPECT_TRUE(options->m_frenchButton->m_selected);
    ASSERT_NO_FATAL_FAILURE(Apply(*options));

    SystemSettings& settings = *g_globals.systemSettings;
    EXPECT_FALSE(settings.m_fullscreen);
    EXPECT_EQ(settings.m_width, 640);
    EXPECT_EQ(settings.m_height, 480);
    EXPECT_EQ(settings.m_language, 1);
    EXPECT_EQ(g_globals.saveData->sfxVolume, effects);
    EXPECT_EQ(g_globals.saveData->musicVolume, music);
    EXPECT_FLOAT_EQ(CategoryVolume("Default"), static_cast<float>(effects) / 100.0f);
    EXPECT_FLOAT_EQ(CategoryVolume("Music"), static_cast<float>(music) / 100.0f);

    // Windowed, the widescreen box comes into view.
    EXPECT_EQ(options->m_widescreenBox->m_position.x, 20.0f);
    session.Tap(options->m_widescreenBox->m_position);
    EXPECT_TRUE(options->m_widescreenBox->m_checked);
    ASSERT_NO_FATAL_FAILURE(Apply(*options));
    EXPECT_TRUE(settings.m_widescreen);
    EXPECT_EQ(settings.m_width, 853);
    EXPECT_EQ(settings.m_height, 480);
    EXPECT_FLOAT_EQ(Brimsel::DisplayManagerPC::Instance().GetTargetAspectRatio(), 16.0f / 10.0f);

    ASSERT_NO_FATAL_FAILURE(BackToTheTitle(*options));
    ASSERT_NO_FATAL_FAILURE(FlipTheToggles());
    EXPECT_FALSE(g_globals.soundOn);
    EXPECT_FALSE(g_globals.musicOn);
    ExpectToggleLabels(false, false);
    EXPECT_EQ(CategoryVolume("Default"), 0.0f);
    session.Stop();

    // On disk: the display and the language, the volumes and the switches.
    TiXmlDocument system;
    ASSERT_TRUE(ReadSaveFile(session.SaveFolder() / "ZLSystemSave.xml", system));
    const TiXmlElement* shown = system.RootElement()->FirstChildElement("display");
    EXPECT_EQ(IntAttribute(shown, "width"), 853);
    EXPECT_EQ(IntAttribute(shown, "height"), 480);
    EXPECT_EQ(IntAttribute(shown, "fullscreen"), 0);
    EXPECT_EQ(IntAttribute(shown, "widescreen"), 1);
    EXPECT_EQ(IntAttribute(system.RootElement()->FirstChildElement("locale"), "language"), 1);
    TiXmlDocument record;
    ASSERT_TRUE(ReadSaveFile(session.SaveFolder() / "VaradoZuziRO.xml", record));
    const TiXmlElement* volume = record.RootElement()->FirstChildElement("volume");
    EXPECT_EQ(IntAttribute(volume, "sfx"), effects);
    EXPECT_EQ(IntAttribute(volume, "music"), music);
    EXPECT_EQ(SavedStat(record.RootElement(), "soundOff"), 1);
    EXPECT_EQ(SavedStat(record.RootElement(), "musicOff"), 1);

    // Second run: windowed in 16:10, in French, both switches off. The
    // window keeps 853 x 480 only where the display offers that mode; else
    // the desktop's mode stands and only the window flags are kept.
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
    Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    const SystemSettings& restored = *g_globals.systemSettings;
    EXPECT_FALSE(restored.m_fullscreen);
    EXPECT_TRUE(restored.m_widescreen);
    EXPECT_EQ(restored.m_language, 1);
    const Brimsel::DisplayMode stored{853, 480, restored.m_bpp, restored.m_hz};
    const Brimsel::DisplayMode expected =
        display.IsDisplayModeSupported(stored) ? stored : display.GetDefaultDisplayMode();
    EXPECT_EQ(restored.m_width, expected.width);
    EXPECT_EQ(restored.m_height, expected.height);
    const Brimsel::ScreenRect rect = display.GetScreenRect();
    EXPECT_EQ(rect.right - rect.left, expected.width);
    EXPECT_EQ(rect.bottom - rect.top, expected.height);
    EXPECT_FLOAT_EQ(display.GetTargetAspectRatio(), 16.0f / 10.0f);
    EXPECT_EQ(g_globals.language, 2);
    EXPECT_STREQ(LookupString(931), "Plein écran");
    EXPECT_FALSE(g_globals.soundOn);
    EXPECT_FALSE(g_globals.musicOn);
    EXPECT_EQ(g_globals.saveData->GetStatByName("soundOff"), 0) << "the live statistic goes back to 0";
    ExpectToggleLabels(false, false);
    EXPECT_EQ(CategoryVolume("Default"), 0.0f) << "sound effects stay off";

    // The options page shows what was chosen.
    options = OpenOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->m_effectsSlider->m_value, effects);
    EXPECT_EQ(options->m_musicSlider->m_value, music);
    EXPECT_FALSE(options->m_fullscreenBox->m_checked);
    EXPECT_TRUE(options->m_widescreenBox->m_checked);
    EXPECT_TRUE(options->m_frenchButton->m_selected);
    EXPECT_FALSE(options->m_englishButton->m_selected);
    ASSERT_NO_FATAL_FAILURE(BackToTheTitle(*options));

    // Both switches back on: the saved volumes act at once.
    ASSERT_NO_FATAL_FAILURE(FlipTheToggles());
    EXPECT_TRUE(g_globals.soundOn);
    EXPECT_TRUE(g_globals.musicOn);
    ExpectToggleLabels(true, true);
    EXPECT_FLOAT_EQ(CategoryVolume("Default"), static_cast<float>(effects) / 100.0f);
    session.Stop();

    // Third run: the saved volumes reach the audio engine from the start.
    ASSERT_NO_FATAL_FAILURE(StartAtTheTitle());
    EXPECT_TRUE(g_globals.soundOn);
    EXPECT_TRUE(g_globals.musicOn);
    ExpectToggleLabels(true, true);
    EXPECT_FLOAT_EQ(CategoryVolume("Default"), static_cast<float>(effects) / 100.0f);
    // The menu music fades in up to the saved music volume.
    EXPECT_TRUE(session.RunUntil(
        300, [music] { return std::fabs(CategoryVolume("Music") - static_cast<float>(music) / 100.0f) < 1e-5f; }))
        << "the music category stands at " << CategoryVolume("Music");
}

}  // namespace
