/*
 * Runs the options screen as three states: it slides in, builds its widgets, back bomb and apply
 * fruit, then waits, and on the way out slides off and resets the parent. The widgets only hold
 * the player's pending choices; Apply copies them to the settings and save record and passes them
 * to the display and sound. Widgets also sit in the shared control list, so a removal callback
 * makes the screen forget one that the list drops first. Textures, cached texts and the mentor's
 * path are file statics shared by every instance.
 */
#include "game/menus/dojo/OptionsScreen.h"

#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundManagerPC.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/StringTables.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/settings/SystemSettings.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"
#include "game/ui/widgets/CheckBox.h"
#include "game/ui/widgets/SliderControl.h"

#include <algorithm>

namespace {

TextureRef s_mentor;
TextureRef s_title;
TextureRef s_applyLabel;
bool s_loaded = false;
const char* s_englishLabel = nullptr;
const char* s_frenchLabel = nullptr;
const char* s_notice = nullptr;
// The path needs both the texture's and the screen's width, so the first Render works it out and
// later ones reuse it.
bool s_mentorPlaced = false;
float s_mentorFrom = 0.0f;
float s_mentorTo = 0.0f;

// An x far outside the screen: in full screen the widescreen box is parked there rather than
// deleted, so Apply can still read its tick.
constexpr float kHidden = 60000.0f;

}  // namespace

OptionsScreen::OptionsScreen(HUDControl* parent) : m_parent(parent)
{
    LoadTextures();
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

OptionsScreen::~OptionsScreen() { OptionsScreen::Release(); }

void OptionsScreen::LoadTextures()
{
    if (s_loaded)
        return;
    BaseScreen::LoadTextures();
    s_mentor = LoadLocalisedTexture("mentor.tex");
    s_title = LoadLocalisedTexture("settings.tex");
    s_applyLabel = LoadLocalisedTexture("apply.tex");
    s_loaded = true;
}

void OptionsScreen::UnloadTextures()
{
    s_mentor.Reset();
    s_title.Reset();
    s_applyLabel.Reset();
    s_loaded = false;
    // What is kept for the run goes with it: the texts live in the string
    // tables and the mentor's path depends on the screen's width.
    s_englishLabel = nullptr;
    s_frenchLabel = nullptr;
    s_notice = nullptr;
    s_mentorPlaced = false;
}

template <class Widget>
Widget* OptionsScreen::AddWidget(Widget* widget)
{
    widget->Init();
    // The callback holds a bare pointer to this screen, so it must be cleared before the screen
    // goes; DropWidget does that.
    widget->m_onRemoved = ControlRemovedDelegate::Callee<OptionsScreen>(this, &OptionsScreen::DeleteChild).ToDelegate();
    if (g_globals.controlList)
        g_globals.controlList->Add(widget);
    return widget;
}

template <class Widget>
void OptionsScreen::DropWidget(Widget*& widget)
{
    if (!widget)
        return;
    Widget* listed = widget;
    // Cleared before the list is touched, so if Remove calls back, DeleteChild finds no match and
    // changes nothing.
    widget = nullptr;
    if (g_globals.controlList)
        g_globals.controlList->Remove(listed);
    // Unhooked before the delete, so the widget's destruction cannot call into the screen.
    listed->m_onRemoved.Clear();
    delete listed;
}

void OptionsScreen::DeleteChild(HUDControl* control)
{
    // The list deletes what it removes; the screen only forgets it.
    if (control == m_fullscreenBox)
        m_fullscreenBox = nullptr;
    else if (control == m_widescreenBox)
        m_widescreenBox = nullptr;
    else if (control == m_englishButton)
        m_englishButton = nullptr;
    else if (control == m_frenchButton)
        m_frenchButton = nullptr;
    else if (control == m_effectsSlider)
        m_effectsSlider = nullptr;
    else if (control == m_musicSlider)
        m_musicSlider = nullptr;
}

void OptionsScreen::Release()
{
    DropWidget(m_fullscreenBox);
    DropWidget(m_widescreenBox);
    DropWidget(m_englishButton);
    DropWidget(m_frenchButton);
    DropWidget(m_effectsSlider);
    DropWidget(m_musicSlider);
    BaseScreen::Release();
}

void OptionsScreen::OnBack()
{
    m_state = OPTIONS_BACK;
    DropBackBomb(m_backButton);
}

// Each widget is built only if its member is null, so a second call keeps the survivors and their
// unapplied choices. Without settings the boxes start unticked with English chosen; without a save
// both volumes start at 0.
void OptionsScreen::CreateWidgets()
{
    const SystemSettings* settings = g_globals.systemSettings;
    const SaveData* save = g_globals.saveData;
    const bool fullscreen = settings && settings->m_fullscreen;
    const std::int32_t language = settings ? settings->m_language : 0;
    if (!s_englishLabel) {
        s_englishLabel = LookupString(932);
        s_frenchLabel = LookupString(933);
    }
    const Vector3 one{1.0f, 1.0f, 1.0f};
    if (!m_fullscreenBox) {
        m_fullscreenBox = AddWidget(new CheckBox(Vector3{20.0f, 40.0f, -1.0f}, one, LookupString(931)));
        m_fullscreenBox->m_checked = fullscreen;
    }
    if (!m_effectsSlider) {
        m_effectsSlider = AddWidget(new SliderControl(Vector3{-40.0f, 110.0f, -1.0f}, one, LookupString(936), 0, 100, 1,
                                                      save ? save->sfxVolume : 0));
        // Half of 300 units times the slider's own size: a size.x of 1 gives a bar of 150.
        m_effectsSlider->m_barWidth = m_effectsSlider->m_size.x * 300.0f * 0.5f;
    }
    if (!m_musicSlider) {
        m_musicSlider = AddWidget(new SliderControl(Vector3{-40.0f, 75.0f, -1.0f}, one, LookupString(934), 0, 100, 1,
                                                    save ? save->musicVolume : 0));
        m_musicSlider->m_barWidth = m_musicSlider->m_size.x * 300.0f * 0.5f;
    }
    if (!m_widescreenBox) {
        m_widescreenBox =
            AddWidget(new CheckBox(Vector3{fullscreen ? kHidden : 20.0f, 10.0f, -1.0f}, one, LookupString(937)));
        m_widescreenBox->m_checked = settings && settings->m_widescreen;
    }
    if (!m_englishButton) {
        m_englishButton = AddWidget(new RadioButton(Vector3{20.0f, -20.0f, -1.0f}, one, s_englishLabel));
        m_englishButton->m_selected = language == 0;
    }
    if (!m_frenchButton) {
        m_frenchButton = AddWidget(new RadioButton(Vector3{20.0f, -50.0f, -1.0f}, one, s_frenchLabel));
        m_frenchButton->m_selected = language == 1;
    }
    m_englishButton->AddToGroup(m_frenchButton);
    m_frenchButton->AddToGroup(m_englishButton);
}

void OptionsScreen::CreateApplyButton()
{
    auto* button = new MenuButton(s_applyLabel, Vector3{-90.0f, -50.0f, 0.0f},
                                  ButtonDelegate::Callee<OptionsScreen>(this, &OptionsScreen::Apply).ToDelegate(),
                                  ScreenServices::GetInstance().FindFruitIndex("strawberry"), Vector3{}, {});
    if (g_globals.tutorialControl)
        g_globals.tutorialControl->AttachToButton(button);
    button->Init();
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    ScaleButton(button, 1.25f, 1.2f);
    button->m_scatterOnSlice = false;
    m_applyButton = button;
}

// Widgets are checked for null, as the list may have removed them: a missing tick box counts as
// unticked, and a missing slider leaves its volume as it was.
void OptionsScreen::Apply()
{
    // Restarts the wait that Update counts down by dt; the next fruit is hung once it falls below
    // 0.
    m_applyCooldown = 1.0f;
    if (!m_applyButton)
        return;
    // Only forgotten, not deleted, as this runs as the button's own callback. The null also tells
    // Update to start the wait.
    m_applyButton = nullptr;
    SystemSettings* settings = g_globals.systemSettings;
    Brimsel::DisplayManager& display = Brimsel::DisplayManagerPC::Instance();
    const bool widescreen = m_widescreenBox && m_widescreenBox->m_checked;
    if (widescreen)
        display.SetAspectRatio(16, 10);
    else
        display.SetAspectRatio(4, 3);
    if (settings) {
        bool widescreenChanged = false;
        if (settings->m_widescreen != widescreen) {
            settings->m_widescreen = widescreen;
            widescreenChanged = true;
        }
        const Brimsel::DisplayMode desktop = display.GetCurrentDisplayMode();
        const bool fullscreen = m_fullscreenBox && m_fullscreenBox->m_checked;
        // Only a switch into full screen takes this branch. If neither full screen nor the
        // widescreen tick has changed, no branch runs and the display rectangle stays as it is.
        if (fullscreen != settings->m_fullscreen && fullscreen) {
            display.SetScreenRectAndFullscreen(0, desktop.height, 0, desktop.width, true);
            settings->m_width = desktop.width;
            settings->m_height = desktop.height;
            settings->m_bpp = desktop.bitsPerPixel;
            settings->m_hz = desktop.refreshRate;
        } else if (fullscreen != settings->m_fullscreen || widescreenChanged) {
            // Leaving full screen or changing the shape gives a fixed height of 480: ticking
            // widescreen in a window gives 853 by 480, unticking it 640 by 480. The call takes
            // height before width.
            const std::uint16_t width = settings->m_widescreen ? 853 : 640;
            display.SetScreenRectAndFullscreen(0, 480, 0, width, fullscreen);
            settings->m_width = width;
            settings->m_height = 480;
        }
        // Stored after the branches above, because both compare the new choice with the old value.
        settings->m_fullscreen = fullscreen;
        // Anything but a selected English button stores 1, a missing button included.
        settings->m_language = m_englishButton && m_englishButton->m_selected ? 0 : 1;
        if (m_widescreenBox)
            m_widescreenBox->m_position.x = fullscreen ? kHidden : 20.0f;
    }
    if (SaveData* save = g_globals.saveData) {
        if (m_effectsSlider)
            save->sfxVolume = static_cast<std::uint16_t>(m_effectsSlider->m_value);
        if (m_musicSlider)
            save->musicVolume = static_cast<std::uint16_t>(m_musicSlider->m_value);
        Brimsel::SoundManagerPC& sound = Brimsel::SoundManagerPC::GetInstance();
        // The slider's 0 to 100 becomes a fraction, so 75 gives 0.75. With music switched off the
        // sound manager gets 0 while the save keeps the slider's value.
        sound.SetMusicVolume(g_globals.musicOn ? static_cast<float>(save->musicVolume) / 100.0f : 0.0f);
        sound.SetSoundEffectVolume(g_globals.soundOn ? static_cast<float>(save->sfxVolume) / 100.0f : 0.0f);
    }
}

void OptionsScreen::Update(float dt)
{
    switch (m_state) {
    case OPTIONS_SLIDE_IN:
        // Closes an eighth of the remaining gap per update, whatever dt is. From 0 the gap falls
        // below 0.001 after 52 updates, and the value is then set to exactly 1.
        m_slide += (1.0f - m_slide) * 0.125f;
        if (m_slide > 0.999f) {
            m_slide = 1.0f;
            if (!m_backButton)
                m_backButton = AddBackBomb(
                    Vector3{425.0f - GetVirtualScreenWidth() * 0.5f, -106.0f, 0.0f},
                    ButtonDelegate::Callee<OptionsScreen>(this, &OptionsScreen::OnBack).ToDelegate(), 0.825f, true);
            m_state = OPTIONS_SHOWN;
            // The widgets wait for the end of the slide, as their positions are fixed and do not
            // follow m_slide.
            CreateWidgets();
            if (!m_applyButton)
                CreateApplyButton();
        }
        break;
    case OPTIONS_SHOWN:
        if (!m_applyButton) {
            if (m_applyCooldown >= 0.0f)
                m_applyCooldown -= dt;
            if (m_applyCooldown < 0.0f)
                CreateApplyButton();
        }
        break;
    case OPTIONS_BACK:
        // Loses a quarter per update: from 1 it takes 25 updates to drop below 0.001.
        m_slide *= 0.75f;
        if (m_slide < 0.001f) {
            if (m_parent)
                m_parent->Reset();
            m_removeRequested = true;
        }
        break;
    default: break;
    }
}

void OptionsScreen::Render(const Vector3& tint)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    DrawTitleBar(s_title, m_slide, Vector3{68.0f - width * 0.5f, 32.0f - height * 0.5f, 0.0f});
    const SystemSettings* settings = g_globals.systemSettings;
    const std::int32_t language = settings ? settings->m_language : 0;
    // True while the selected button differs from the stored language, for example French selected
    // with 0 stored. Apply stores the choice, and the notice then goes.
    const bool otherChosen = (language == 0 && m_frenchButton && m_frenchButton->m_selected) ||
        (language == 1 && m_englishButton && m_englishButton->m_selected);
    if (otherChosen && g_globals.mainFont) {
        if (!s_notice)
            s_notice = LookupString(935);
        const Colour colour = Colour::FromTintedARGB(tint, 0xFFFFFF00u);
        g_globals.mainFont->DrawText(Utf8Iterator(s_notice), Vector3{0.0f, -130.0f, 0.0f}, colour.argb, 24.0f, 15, 0.0f,
                                     0.0f, nullptr, 0.0f);
    }
    if (s_mentor) {
        const float w = TextureWidth(s_mentor);
        const float h = TextureHeight(s_mentor);
        if (!s_mentorPlaced) {
            // The two ends of the mentor's path, blended by m_slide. With a texture 200 wide and a
            // screen 800 wide it runs from -800 to -315 and stands at -557.5 half way.
            s_mentorFrom = w * 0.5f - width - 100.0f;
            s_mentorTo = 85.0f - width * 0.5f;
            s_mentorPlaced = true;
        }
        DrawTexturedQuad(s_mentor, Vector3{-(w * 0.5f + 1.0f), h * 0.5f + 1.0f, 1.0f}, 0.0f,
                         Vector3{s_mentorFrom + (s_mentorTo - s_mentorFrom) * m_slide, 40.0f, 0.0f}, 0xFFFFFFFFu);
    }
}
