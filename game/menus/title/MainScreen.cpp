/*
 * Runs the title screen as a state machine stepped by Update: hold, slide in, show the buttons,
 * then leave for the dojo, the mode choice, play or quitting. Button handlers and other screens
 * steer it by writing m_state, and the next Update acts on that. The shared g_globals.menuSlide is
 * 0 in play and -1 in the menus, while m_titlePresence is a fade in some states and a clock in
 * others. After the state has run, Update lays out the title words and the toggles, and Render
 * draws from those stored positions.
 */
#include "game/menus/title/MainScreen.h"

#include "engine/core/Angle16.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/sound/SoundManagerPC.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/pause/PauseScreen.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/overlays/TutorialControl.h"

#include <algorithm>
#include <array>
#include <cmath>

TextureRef MainScreen::s_backingTexture;
TextureRef MainScreen::s_firstWordTexture;
TextureRef MainScreen::s_secondWordTexture;

namespace {

constexpr float kTitleHeight = 138.0f;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Origin is the screen centre, so half the height is the top edge: a height of 320 gives 144.075.
float ToggleY() { return GetVirtualScreenHeight() * 0.5f - 15.925f; }

void AddToList(HUDControl* control)
{
    if (g_globals.controlList)
        g_globals.controlList->Add(control);
}

// The menu slides towards -1, where the title menus rest.
void EaseMenuIn()
{
    if (g_globals.menuSlide < -0.999f)
        g_globals.menuSlide = -1.0f;
    else
        g_globals.menuSlide += (-1.0f - g_globals.menuSlide) * 0.125f;
}

// The corners share one normal and one diffuse value, so only position and texture coordinates
// vary.
ImmediateVertex BackingVertex(float x, float y, float u, float v)
{
    ImmediateVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.nz = 1.0f;
    vertex.diffuse = 0x80000000u;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

Vector3 HalfSize(const TextureRef& texture, float factor)
{
    return Vector3{TextureWidth(texture) * 0.5f * factor, TextureHeight(texture) * 0.5f * factor, 1.0f};
}

}  // namespace

MainScreen::MainScreen()
{
    const float height = GetVirtualScreenHeight();
    m_size = Vector3{480.0f, kTitleHeight, 1.0f};
    // Places the band flush with the top edge: with a height of 320 the centre is at 91 and the
    // top at 160.
    m_position = Vector3{0.0f, (height - kTitleHeight) * 0.5f, 0.0f};
    LoadTextures();
    m_sliceHintTexture = LoadLocalisedTexture("slice_fruit.tex");
    m_hdBadgeTexture = LoadLocalisedTexture("textHD.tex");
    m_soundTexture = LoadLocalisedTexture("sound.tex");
    m_soundCrossTexture = LoadLocalisedTexture("sound_cross.tex");
    m_musicTexture = LoadLocalisedTexture("music.tex");
    m_musicCrossTexture = LoadLocalisedTexture("music_cross.tex");
    m_comingSoonTexture = LoadLocalisedTexture("comming_soon.tex");
    // Starts the second word just above the top edge, from where UpdateTitle lets it drop. This
    // needs the texture's height, so LoadTextures has to run first.
    m_secondWordPosition = Vector3{0.0f, height * 0.5f + TextureHeight(s_secondWordTexture) * 0.5f, 0.0f};
}

// Calling Release again is harmless, since it leaves empty textures and null pointers. The
// qualified name makes plain that this class's version runs.
MainScreen::~MainScreen() { MainScreen::Release(); }

void MainScreen::Release()
{
    m_sliceHintTexture.Reset();
    m_hdBadgeTexture.Reset();
    m_soundTexture.Reset();
    m_soundCrossTexture.Reset();
    m_musicTexture.Reset();
    m_musicCrossTexture.Reset();
    m_comingSoonTexture.Reset();
    // The callback is bound to this object, so it is cleared while the button can still be
    // reached. The buttons themselves are not deleted here; only the pointers are dropped.
    if (m_dojoButton)
        m_dojoButton->m_onRemoved.Clear();
    m_newGameButton = nullptr;
    m_dojoButton = nullptr;
    m_quitButton = nullptr;
    m_soundToggle = nullptr;
    m_musicToggle = nullptr;
}

// These three textures are static and shared, so each is loaded only when empty. Release leaves
// them alone; UnloadTextures drops them.
void MainScreen::LoadTextures()
{
    if (!s_backingTexture)
        s_backingTexture = LoadLocalisedTexture("blurry_backing.tex");
    if (!s_firstWordTexture)
        s_firstWordTexture = LoadLocalisedTexture("fruit_text.tex");
    if (!s_secondWordTexture)
        s_secondWordTexture = LoadLocalisedTexture("brasko_text.tex");
}

void MainScreen::UnloadTextures()
{
    s_backingTexture.Reset();
    s_firstWordTexture.Reset();
    s_secondWordTexture.Reset();
}

void MainScreen::OnNewGame()
{
    m_state = kToModeChoice;
    // The fade in kToModeChoice starts from 1 and opens the next screen as it crosses 0.25, so it
    // needs this full starting value.
    m_titlePresence = 1.0f;
    HideSwipeHint();
    // Forgetting the button lets kShown make a new one when the title returns.
    m_quitButton = nullptr;
    ReseedRandomFromClock();
}

void MainScreen::OnDojo()
{
    HideNews();
    // kToDojo shrinks this value to zero before it opens the dojo.
    m_titlePresence = 1.0f;
    m_state = kToDojo;
    HideSwipeHint();
    m_quitButton = nullptr;
}

void MainScreen::OnQuit()
{
    // Lets the button's entity drop. Update stays in kQuitting until no live fruit remains, then
    // starts the flash.
    if (m_quitButton && m_quitButton->m_ownedEntity) {
        m_quitButton->m_ownedEntity->SetFalling(true);
        m_quitButton->m_ownedEntity->Acceleration() = Vector3{0.0f, -10.0f, 0.0f};
    }
    m_state = kQuitting;
}

void MainScreen::ToggleSound()
{
    g_globals.soundOn = !g_globals.soundOn;
    // The saved volume is a percentage: 80 becomes 0.8. With the sound off or no save data the
    // level is 0.
    const float level =
        g_globals.soundOn && g_globals.saveData ? static_cast<float>(g_globals.saveData->sfxVolume) / 100.0f : 0.0f;
    // Applied to the "Default" category when the audio engine exists, kept either way.
    Brimsel::SoundManagerPC::GetInstance().SetSoundEffectVolume(level);
}

void MainScreen::ToggleMusic()
{
    g_globals.musicOn = !g_globals.musicOn;
    const float level =
        g_globals.musicOn && g_globals.saveData ? static_cast<float>(g_globals.saveData->musicVolume) / 100.0f : 0.0f;
    Brimsel::SoundManagerPC::GetInstance().SetMusicVolume(level);
}

// Keeps the pointers from dangling when a button leaves the list. A null quit button is remade by
// the next update in kShown; the other two are remade on the next change from kEntering to kShown.
void MainScreen::OnButtonRemoved(HUDControl* control)
{
    if (control == m_newGameButton)
        m_newGameButton = nullptr;
    if (control == m_dojoButton)
        m_dojoButton = nullptr;
    if (control == m_quitButton)
        m_quitButton = nullptr;
}

void MainScreen::HideNews()
{
    Brimsel::NetworkManager& network = Brimsel::NetworkManager::GetInstance();
    network.m_newsShown = false;
    network.m_newsActive = false;
}

MenuButton* MainScreen::MakeToggle(const TextureRef& label, float x, void (MainScreen::*handler)())
{
    // The position is provisional, since LayOutToggles sets both coordinates later in the same
    // Update.
    auto* toggle = new MenuButton(label, Vector3{x, ToggleY(), 0.0f},
                                  ButtonDelegate::Callee<MainScreen>(this, handler).ToDelegate(), -1,
                                  Vector3{32.0f * 0.65f, 32.0f * 0.65f, 0.65f}, {});
    toggle->Init();
    AddToList(toggle);
    toggle->m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
    toggle->m_locked = true;
    return toggle;
}

void MainScreen::UpdateToggles()
{
    const float width = GetVirtualScreenWidth();
    if (!m_soundToggle)
        m_soundToggle = MakeToggle(m_soundTexture, width * 0.5f - 24.0f, &MainScreen::ToggleSound);
    if (!m_musicToggle)
        m_musicToggle = MakeToggle(m_musicTexture, width * 0.5f - 64.0f, &MainScreen::ToggleMusic);
    // Chosen anew on each update, so the icons follow the global flags whoever changes them.
    m_soundToggle->m_texture = g_globals.soundOn ? m_soundTexture : m_soundCrossTexture;
    m_musicToggle->m_texture = g_globals.musicOn ? m_musicTexture : m_musicCrossTexture;
}

// Shows the toggles when either the title or the pause menu is present. With the title they sit at
// the right edge, at 224.4 and 198.4 for a width of 480; with the pause menu alone they sit side
// by side around the centre.
void MainScreen::LayOutToggles(float presence)
{
    if (!m_soundToggle || !m_musicToggle)
        return;
    const float width = GetVirtualScreenWidth();
    const float t = std::clamp(GetPauseMenuFade() + presence, 0.0f, 1.0f);
    // At t = 1 they rest at ToggleY; at t = 0 they are two title heights, 276 units, above it.
    const float y = ToggleY() + 2.0f * kTitleHeight * (1.0f - t);
    m_soundToggle->m_position.x = presence > 0.0f ? width * 0.5f - 15.6f : 13.0f;
    m_musicToggle->m_position.x = presence > 0.0f ? width * 0.5f - 41.6f : -13.0f;
    for (MenuButton* toggle : {m_soundToggle, m_musicToggle}) {
        toggle->m_visible = t > 0.01f;
        toggle->m_position.y = y;
    }
}

// Presence 1 puts the band flush with the top edge and 0 puts it wholly above. With a height of
// 320 the centre moves between 91 and 229.
void MainScreen::PlaceTitle(float presence)
{
    m_position = Vector3{0.0f, (GetVirtualScreenHeight() + kTitleHeight) * 0.5f - kTitleHeight * presence, 0.0f};
}

void MainScreen::CreateMenuButtons()
{
    const float width = GetVirtualScreenWidth();
    const ControlRemovedDelegate removed =
        ControlRemovedDelegate::Callee<MainScreen>(this, &MainScreen::OnButtonRemoved).ToDelegate();
    // Buttons that still exist are kept, so coming back to the title makes no duplicates.
    if (!m_newGameButton) {
        // Subtracting half the width turns a distance from the left edge into centred coordinates:
        // 256 becomes 16 on a screen 480 wide.
        auto* button = new MenuButton("newgame.tex", Vector3{256.0f - width * 0.5f, -66.0f, 0.0f},
                                      ButtonDelegate::Callee<MainScreen>(this, &MainScreen::OnNewGame).ToDelegate(), 3,
                                      Vector3{}, {});
        button->Init();
        AddToList(button);
        // The size comes from the button's own texture, so it can be set only once the button has
        // been built.
        button->m_baseSize = Vector3{(TextureWidth(button->m_texture) + 1.0f) * 0.5f,
                                     (TextureHeight(button->m_texture) + 1.0f) * 0.5f, 0.5f};
        button->m_backingScale = 0.5f;
        button->m_touchMarginX = -50.0f;
        button->m_touchMarginY = -50.0f;
        button->m_onRemoved = removed;
        if (g_globals.tutorialControl)
            g_globals.tutorialControl->AttachToButton(button);
        m_newGameButton = button;
    }
    if (!m_dojoButton) {
        // The fruit is looked up by name; without installed services the index is -1.
        auto* button = new MenuButton("dojo_icon.tex", Vector3{96.0f - width * 0.5f, -65.0f, 0.0f},
                                      ButtonDelegate::Callee<MainScreen>(this, &MainScreen::OnDojo).ToDelegate(),
                                      ScreenServices::GetInstance().FindFruitIndex("mango"), Vector3{}, {});
        button->Init();
        button->SetNewItemBadge(ItemManager::GetInstance().HasUnseenItem());
        button->m_onRemoved = removed;
        if (MenuEntity* fruit = button->m_ownedEntity)
            Vector3::Scale(fruit->Scale(), fruit->Scale(), 0.9f);
        Vector3::Scale(button->m_baseSize, button->m_baseSize, 1.05f);
        AddToList(button);
        m_dojoButton = button;
    }
}

void MainScreen::CreateQuitButton()
{
    auto* button = new MenuButton("quit.tex", Vector3{422.0f - GetVirtualScreenWidth() * 0.5f, -106.0f, 0.0f},
                                  ButtonDelegate::Callee<MainScreen>(this, &MainScreen::OnQuit).ToDelegate(),
                                  BombFruitType(), Vector3{}, {});
    // Set before Init and before the button joins the list, so both see it marked for the back
    // key.
    button->m_backKey = true;
    button->Init();
    button->m_onRemoved = ControlRemovedDelegate::Callee<MainScreen>(this, &MainScreen::OnButtonRemoved).ToDelegate();
    AddToList(button);
    m_quitButton = button;
}

void MainScreen::Update(float dt)
{
    // Presence is the slide with its sign turned, 0 in play and 1 in the menus. It is read before
    // this update moves the slide, and several states replace it with their own fade.
    float p = -g_globals.menuSlide;
    UpdateToggles();
    ScreenServices& services = ScreenServices::GetInstance();
    switch (m_state) {
    case kEntering:
        g_globals.gameMode = GameMode::CLASSIC;
        if (m_holdTimer > 0.0f || g_globals.bombCountdown > 1.45f) {
            m_holdTimer -= dt;
            // While held, the slide may ease down to 0 but not below, so the test for kShown
            // cannot pass yet.
            g_globals.menuSlide = std::max(g_globals.menuSlide + (-1.0f - g_globals.menuSlide) * 0.125f, 0.0f);
        } else {
            // Here the field counts seconds since the hold ended, and the buttons appear after
            // 0.15 of them.
            m_titlePresence += dt;
            EaseMenuIn();
        }
        if (m_titlePresence > 0.15f && g_globals.menuSlide < 0.0f) {
            m_state = kShown;
            CreateMenuButtons();
        }
        break;
    case kShown:
        if (m_dojoButton)
            m_dojoButton->SetNewItemBadge(ItemManager::GetInstance().HasUnseenItem());
        if (!m_quitButton)
            CreateQuitButton();
        PlaceTitle(p);
        EaseMenuIn();
        break;
    case kToDojo:
        p = m_titlePresence;
        // The title stays put until the last live fruit has gone, and only then starts to fade.
        if (services.CountOfType(0) > 0) {
            PlaceTitle(m_titlePresence);
            break;
        }
        HideNews();
        m_titlePresence *= 0.75f;
        // Starting from 1, the 25th shrinking step falls below 0.001 and opens the dojo. Setting
        // the value to exactly 0 makes the first test fail from then on, so only one dojo is made.
        if (m_titlePresence != 0.0f && m_titlePresence < 0.001f) {
            m_titlePresence = 0.0f;
            auto* dojo = new DojoScreen;
            dojo->Init();
            AddToList(dojo);
        }
        PlaceTitle(m_titlePresence);
        break;
    case kComingBack: {
        float q = 1.0f;
        // Up to 0.999 the field is a fade towards 1. Beyond that it becomes a clock that runs to
        // 1.5, a pause of about half a second with the title fully shown.
        if (m_titlePresence <= 0.999f) {
            m_titlePresence += (1.0f - m_titlePresence) * 0.125f;
            q = m_titlePresence;
        } else {
            m_titlePresence += dt;
            if (m_titlePresence > 1.5f) {
                m_state = kEntering;
                // Leaves the entry delay already served, so with the slide in the menus kEntering
                // moves on to kShown at its next step that has time in it.
                m_titlePresence = 0.15f;
                m_holdTimer = 0.0f;
            }
        }
        PlaceTitle(q);
        p = q;
        break;
    }
    case kToModeChoice: {
        p = m_titlePresence;
        const float before = m_titlePresence;
        m_titlePresence *= 0.85f;
        // Comparing the values before and after the step catches the crossing exactly once. From 1
        // it comes at the ninth step, from about 0.272 to 0.232.
        if (before > 0.25f && m_titlePresence <= 0.25f) {
            HideNews();
            auto* modes = new GameModeScreen;
            modes->Init();
            AddToList(modes);
        }
        PlaceTitle(m_titlePresence);
        break;
    }
    case kInPlay:
        // Moves the slide back to 0 and leaves menu mode only on arrival; from -1 this takes 25
        // updates.
        if (g_globals.menuSlide < 0.0f) {
            g_globals.menuSlide *= 0.75f;
            if (g_globals.menuSlide > -0.001f) {
                g_globals.menuSlide = 0.0f;
                g_globals.menuMode = false;
            }
        }
        break;
    case kQuitting:
        HideSwipeHint();
        if (services.CountOfType(0) == 0) {
            m_quitButton = nullptr;
            services.StartBombFlash(
                Vector3{403.0f - GetVirtualScreenWidth() * 0.5f, GetVirtualScreenHeight() * 0.5f - 256.0f, 0.0f});
            m_state = kQuitFlash;
        }
        break;
    case kQuitFlash:
        HideSwipeHint();
        // This is also true when no flash runs, so the state cannot wait forever for one.
        if (services.IsBombFlashInSecondHalf())
            services.Quit();
        break;
    default: break;
    }
    // Runs after the state, because the words hang from the m_position that PlaceTitle may just
    // have changed.
    UpdateTitle(dt, p);
    LayOutToggles(p);
}

void MainScreen::UpdateTitle(float dt, float presence)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    // The cap keeps a long frame from throwing the falling word too far in one step.
    dt = std::min(dt, 0.04f);
    m_firstWordPosition = Vector3{-width * 0.25f, m_position.y + 18.0f, 0.0f};
    m_secondWordPosition.x = -width * 0.25f + 175.0f;
    m_secondWordPosition.z = 0.0f;

    float v = m_secondWordVelocity - 55.0f * dt;
    float& y = m_secondWordPosition.y;
    y += 15.0f * v * dt;
    float moving = dt > 0.0f ? 1.0f : 0.0f;
    // The floor lies 15 units below the first word and moves with it, so a title sliding up
    // carries the second word along.
    if (y < m_firstWordPosition.y - 15.0f) {
        y = m_firstWordPosition.y - 15.0f;
        // Each bounce keeps a quarter of the speed: -20 becomes 5 and bounces on, while -8 becomes
        // 2, under the limit of 3, and comes to rest once the title is nearly all in.
        v *= -0.25f;
        if (std::fabs(v) < 3.0f && presence > 0.99f && dt > 0.0f) {
            v = 0.0f;
            moving = 0.0f;
        }
    }
    m_secondWordVelocity = v;
    // m_settle nears 1 while the word moves and 0 once it rests. The slice hint thus glides in
    // from 240 units to the left: at a width of 480, from -415 to -175.
    m_settle += (moving - m_settle) * 0.25f;
    m_sliceHintPosition =
        Vector3{65.0f - width * 0.5f - 240.0f * m_settle, height * 0.5f - 134.0f - 34.0f * m_settle, 0.0f};

    // The badge waits for the word to rest, then runs at three speeds: about 0.2 s to reach 1, a
    // third of a second to reach 2, then quickly to its stop at 2.5. Nothing here sets it back to
    // 0.
    float& t = m_hdBadgeTimer;
    if (t == 0.0f && moving == 0.0f)
        t = 5.0f * dt;
    else if (t > 0.0f && t < 1.0f)
        t += 5.0f * dt;
    else if (t >= 1.0f && t < 2.0f)
        t += 3.0f * dt;
    else if (t >= 2.0f)
        t = std::min(t + 6.0f * dt, 2.5f);

    if (t > 0.0f) {
        if (!m_hdBadgeFullSizeKnown) {
            const Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
            const float windowWidth = static_cast<float>(std::max(display.GetWidth(), 1));
            const float windowHeight = static_cast<float>(std::max(display.GetHeight(), 1));
            // Turns 285 window pixels into virtual units: a width of 480 in a window 960 wide
            // gives 142.5. It is worked out once and kept, and the lower limit of 1 avoids
            // dividing by zero.
            m_hdBadgeFullSize = Vector3{285.0f * width / windowWidth, 285.0f * height / windowHeight, 0.0f};
            m_hdBadgeFullSizeKnown = true;
        }
        Vector3::Add(m_hdBadgePosition, m_secondWordPosition, Vector3{95.0f, 10.0f, 0.0f});
        const int alpha = std::clamp(static_cast<int>(t * 255.0f), 0, 255);
        m_hdBadgeColour = Colour((static_cast<std::uint32_t>(alpha) << 24) | 0x00FFFFFFu);
        float wobble = 0.0f;
        if (t > 1.0f) {
            // The angle runs from 0 degrees at t = 1 through 270 at t = 2 to 337.5 at t = 2.5,
            // while the swing's strength shrinks.
            const float turn = (4.0f - (3.0f - t) * (3.0f - t)) * 90.0f;
            wobble = (1.0f - t / 3.0f) * 0.25f * std::fabs(SinAngle16(Angle16FromDegrees(turn)));
        }
        // k takes the badge from full size at 0 to 64 units at 1, and the wobble swells it again
        // for a moment. At t = 0.5, k is 0.25, so 142.5 becomes about 122.9.
        const float k = std::min(t, 1.0f) * std::min(t, 1.0f) - wobble;
        const Vector3 small{64.0f, 64.0f, 0.0f};
        m_hdBadgeSize = Vector3{m_hdBadgeFullSize.x + (small.x - m_hdBadgeFullSize.x) * k,
                                m_hdBadgeFullSize.y + (small.y - m_hdBadgeFullSize.y) * k, 0.0f};
    } else {
        m_hdBadgeColour = Colour(0u);
        m_hdBadgeSize = Vector3{};
    }
}

void MainScreen::Render(const Vector3&)
{
    // Nothing is drawn in play, nor once the dojo has taken over from the faded title.
    if (m_state == kInPlay || (m_state == kToDojo && m_titlePresence == 0.0f))
        return;
    const float width = GetVirtualScreenWidth();
    if (s_firstWordTexture) {
        // The backing is a single triangle, built once and placed by m_position on each draw.
        static const std::array<ImmediateVertex, 3> wedge = {BackingVertex(-1.0f, -0.6875f, 0.0f, 0.0078125f),
                                                             BackingVertex(3.5f, 1.0f, 1.0f, 0.0078125f),
                                                             BackingVertex(-1.0f, 1.0f, 0.0656934f, 1.0f)};
        if (s_backingTexture)
            s_backingTexture->Bind();
        SetQuadWorld(Vector3{480.0f, kTitleHeight, 1.0f}, 0.0f, m_position);
        DrawTriangleList(wedge.data(), 3, nullptr);
        if (s_backingTexture)
            s_backingTexture->Unbind();
        DrawTexturedQuad(s_firstWordTexture, HalfSize(s_firstWordTexture, 0.85f), 0.0f, m_firstWordPosition, kWhite);
    }
    DrawTexturedQuad(s_secondWordTexture, HalfSize(s_secondWordTexture, 1.0f), 0.0f, m_secondWordPosition, kWhite);
    if (m_hdBadgeTimer > 0.0f)
        DrawTexturedQuad(m_hdBadgeTexture, Vector3{m_hdBadgeSize.x, m_hdBadgeSize.y, 1.0f}, 0.0f, m_hdBadgePosition,
                         m_hdBadgeColour.argb);
    DrawTexturedQuad(m_sliceHintTexture, HalfSize(m_sliceHintTexture, 1.0f), 0.0f, m_sliceHintPosition, kWhite);
    // The width test also guards the division below. The label is scaled to the button with its
    // proportions kept: for a button size of 100 and a 128 by 64 texture it is 50 by 25.
    if (m_newGameButton && TextureWidth(m_comingSoonTexture) > 0.0f) {
        const float b = m_newGameButton->m_size.x;
        const Vector3 size{0.5f * b, 0.5f * b * TextureHeight(m_comingSoonTexture) / TextureWidth(m_comingSoonTexture),
                           1.0f};
        DrawTexturedQuad(m_comingSoonTexture, size, 0.0f, Vector3{388.0f - width * 0.5f, 7.0f, 0.0f}, kWhite);
    }
}
