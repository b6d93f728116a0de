/*
 * Runs the screen where a game mode is chosen, as a small state machine stepped by Update. m_slide
 * eases from 0 towards 1, and its completion builds the buttons; their handlers do little more
 * than record a state and a mode, and later updates carry the choice out. After a mode is chosen
 * the shared menuSlide is eased from -1 to 0, with the round prepared at the start and play opened
 * at the end. Going back eases m_slide to 0 instead and wakes the main screen on the way. The
 * textures are static and shared by all instances.
 */
#include "game/menus/modes/GameModeScreen.h"

#include "engine/core/NameHash.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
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

TextureRef GameModeScreen::s_mentorTexture;
TextureRef GameModeScreen::s_titleTexture;
TextureRef GameModeScreen::s_classicTexture;
TextureRef GameModeScreen::s_zenTexture;
TextureRef GameModeScreen::s_arcadeTexture;
TextureRef GameModeScreen::s_signTexture;
TextureRef GameModeScreen::s_comingSoonTexture;
bool GameModeScreen::s_loaded = false;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// One pixel is added before halving, so a 127-pixel side gives 64 and a 128-pixel side gives 64.5.
Vector3 HalfPixelSize(const TextureRef& texture)
{
    return Vector3{(TextureWidth(texture) + 1.0f) * 0.5f, (TextureHeight(texture) + 1.0f) * 0.5f, 1.0f};
}

}  // namespace

GameModeScreen::GameModeScreen()
{
    LoadTextures();
    m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
}

GameModeScreen::~GameModeScreen() { GameModeScreen::Release(); }

void GameModeScreen::Release()
{
    m_texture.Reset();
    m_slide = 0.0f;
    BaseScreen::Release();
}

void GameModeScreen::LoadTextures()
{
    // Every constructed screen calls this, so the flag stops a second one from loading the set
    // again. UnloadTextures has to clear it, or the next screen would keep the emptied references.
    if (s_loaded)
        return;
    BaseScreen::LoadTextures();
    s_mentorTexture = LoadLocalisedTexture("mode_mentor.tex");
    s_titleTexture = LoadLocalisedTexture("mode_select.tex");
    s_classicTexture = LoadLocalisedTexture("classic.tex");
    s_zenTexture = LoadLocalisedTexture("mode_2.tex");
    s_arcadeTexture = LoadLocalisedTexture("arcade_mode.tex");
    s_signTexture = LoadLocalisedTexture("zen_sign.tex");
    s_comingSoonTexture = LoadLocalisedTexture("coming_soon.tex");
    s_loaded = true;
}

void GameModeScreen::UnloadTextures()
{
    for (TextureRef* texture : {&s_mentorTexture, &s_titleTexture, &s_classicTexture, &s_zenTexture, &s_arcadeTexture,
                                &s_signTexture, &s_comingSoonTexture})
        texture->Reset();
    BaseScreen::UnloadTextures();
    s_loaded = false;
}

// Only records the choice. UpdateChosen does the work on a later update, so gameMode is already
// set when PrepareRound resets the waves.
void GameModeScreen::OnClassic()
{
    m_state = MODE_CLASSIC_CHOSEN;
    g_globals.gameMode = GameMode::CLASSIC;
}

void GameModeScreen::OnArcade()
{
    if (g_globals.saveData)
        g_globals.saveData->AddStat("coming_soon", HashNameLower("coming_soon"), 10, true, true);
    m_state = MODE_ARCADE_CHOSEN;
    g_globals.gameMode = GameMode::ARCADE;
}

void GameModeScreen::OnZen()
{
    m_state = MODE_ZEN_CHOSEN;
    g_globals.gameMode = GameMode::ZEN;
}

void GameModeScreen::OnBack()
{
    m_state = MODE_BACK;
    DropBackBomb(m_backButton);
}

void GameModeScreen::CreateButtons()
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    ScreenServices& services = ScreenServices::GetInstance();
    using Handler = ButtonDelegate::Callee<GameModeScreen>;

    auto* back = new MenuButton(BackIconTexture(), Vector3{width * 0.5f - 45.0f, 50.0f - height * 0.5f, 0.0f},
                                Handler(this, &GameModeScreen::OnBack).ToDelegate(), BombFruitType(), Vector3{}, {});
    m_backButton = back;
    back->Init();
    back->m_backKey = true;
    g_globals.controlList->Add(back);
    ScaleButton(back, 0.75f, 0.75f);

    auto* classic = new MenuButton(s_classicTexture, Vector3{-70.0f, 71.0f, 0.0f},
                                   Handler(this, &GameModeScreen::OnClassic).ToDelegate(),
                                   services.FindFruitIndex("watermelon"), Vector3{}, {});
    if (g_globals.tutorialControl)
        g_globals.tutorialControl->AttachToButton(classic);
    classic->Init();
    g_globals.controlList->Add(classic);
    ScaleButton(classic, 0.9f, 0.95f);
    Vector3 shared;
    // Zen and arcade both start from 85 percent of the classic button's size, read after that
    // button has been scaled. They are given it after their own Init, so that Init cannot replace
    // it, and before their own ScaleButton call.
    Vector3::Scale(shared, classic->m_baseSize, 0.85f);

    auto* zen =
        new MenuButton(s_zenTexture, Vector3{88.0f, 48.0f, 0.0f}, Handler(this, &GameModeScreen::OnZen).ToDelegate(),
                       services.FindFruitIndex("apple_red"), Vector3{}, {});
    zen->Init();
    zen->m_baseSize = shared;
    ScaleButton(zen, 1.0f, 0.9f);
    g_globals.controlList->Add(zen);

    auto* arcade = new MenuButton(s_arcadeTexture, Vector3{0.0f, -76.0f, 0.0f},
                                  Handler(this, &GameModeScreen::OnArcade).ToDelegate(),
                                  services.FindFruitIndex("banana"), Vector3{}, {});
    arcade->Init();
    arcade->m_baseSize = shared;
    ScaleButton(arcade, 1.0f, 0.75f);
    // The button may own no entity, or a bomb, so both cases are ruled out before the half spin is
    // set up.
    if (MenuEntity* fruit = arcade->m_ownedEntity; fruit && !fruit->IsBomb())
        fruit->InitHalfSpin(false, Vector3{0.0f, 1.0f, 0.0f});
    g_globals.controlList->Add(arcade);
}

// Notes the coins held at the start of the round and resets the waves. menuMode stays true until
// UpdateChosen finishes, which keeps IsGameplayActive false during the transition.
void GameModeScreen::PrepareRound()
{
    g_globals.levelStartCoins = g_globals.coins;
    ScreenServices::GetInstance().ResetWaves(false);
    g_globals.menuMode = true;
}

void GameModeScreen::UpdateChosen()
{
    m_slide *= 0.85f;
    m_signSlide = m_slide;
    // Tested before menuSlide is multiplied: starting at -1 it holds for one update, after which
    // the value is -0.75, so the round is prepared once.
    if (g_globals.menuSlide < -0.9f)
        PrepareRound();
    g_globals.menuSlide *= 0.75f;
    // Starting at -1, this is reached on the 25th update. menuSlide is set to exactly 0 and
    // menuMode is cleared in the same step, because IsGameplayActive needs both before it reports
    // play.
    if (std::fabs(g_globals.menuSlide) < 0.001f) {
        PlayMenuCue("Game-start");
        g_globals.menuSlide = 0.0f;
        g_globals.menuMode = false;
        m_removeRequested = true;
        if (g_globals.mainScreen)
            g_globals.mainScreen->m_state = MainScreen::kInPlay;
    }
}

void GameModeScreen::UpdateBack()
{
    const float before = m_slide;
    m_slide *= 0.75f;
    m_signSlide = m_slide;
    // Comparing the values before and after the step catches the crossing of 0.25 once. From 1 the
    // slide goes 0.75, 0.56, 0.42, 0.32, 0.24, so the main screen starts coming back on the fifth
    // update, while this screen is still leaving.
    if (before > 0.25f && m_slide <= 0.25f && g_globals.mainScreen)
        g_globals.mainScreen->m_state = MainScreen::kComingBack;
    if (m_slide < 0.001f)
        m_removeRequested = true;
}

void GameModeScreen::Update(float dt)
{
    switch (m_state) {
    case MODE_SLIDE_IN:
        m_slide += (1.0f - m_slide) * 0.15f;
        // From 0 this takes 43 updates at 15 percent of the remaining distance each. Changing the
        // state here is what keeps CreateButtons from running again and adding a second set.
        if (IsSlideComplete()) {
            m_state = MODE_SHOWN;
            CreateButtons();
        }
        break;
    case MODE_SHOWN:
        // A subclass may report the slide complete early, so the easing goes on here until the
        // value is close enough to snap to 1.
        if (m_slide < 0.999f)
            m_slide += (1.0f - m_slide) * 0.15f;
        else
            m_slide = 1.0f;
        // The sign moves at most 0.1 per update: from -2.5 it runs at that steady speed until less
        // than 0.4 remains, then slows by taking a quarter of the rest each time.
        m_signSlide += std::clamp((1.0f - m_signSlide) * 0.25f, -0.1f, 0.1f);
        break;
    case MODE_CLASSIC_CHOSEN:
    case MODE_ARCADE_CHOSEN:
    case MODE_ZEN_CHOSEN: UpdateChosen(); break;
    case MODE_BACK: UpdateBack(); break;
    default: break;
    }
    OnUpdated(dt);
}

void GameModeScreen::Render(const Vector3&)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    // The drawing reads the pictures' sizes; without them nothing is drawn.
    if (s_mentorTexture) {
        // At slide 0 the mentor stands one full picture width further left than its resting place,
        // and at 1 that offset is gone.
        const Vector3 at{52.0f - width * 0.5f - TextureWidth(s_mentorTexture) * (1.0f - m_slide),
                         128.0f - height * 0.5f, 0.0f};
        DrawTexturedQuad(s_mentorTexture, HalfPixelSize(s_mentorTexture), 0.0f, at, kWhite);
    }
    DrawTitleBar(s_titleTexture, m_slide, Vector3{125.0f - width * 0.5f, 30.0f - height * 0.5f, 0.0f});
    if (s_signTexture) {
        // A value of -2.5 puts the sign at x 614, y -23.5, and 1 brings it to x 194, y 29.
        const float s = m_signSlide;
        DrawTexturedQuad(s_signTexture, HalfPixelSize(s_signTexture), 0.0f,
                         Vector3{314.0f - 120.0f * s, 14.0f + 15.0f * s, 10.0f}, kWhite);
    }
}
