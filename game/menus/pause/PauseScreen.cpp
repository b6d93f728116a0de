/*
 * Pauses a running game and lets the player resume, retry or quit, with Update stepping one state
 * machine. The buttons' handlers only start a transition; m_presence then eases to 1 for a pause
 * or towards 0 for the three ways out, and FinishFadeOut carries out the chosen one when the fade
 * ends. m_buttonHidden separately moves the pause button out of view whenever play is not active.
 * LayOut turns both values into positions and sizes at the end of each update. The class sets the
 * shared paused flag but leaves ending the pause to a resume request.
 */
#include "game/menus/pause/PauseScreen.h"

#include "engine/core/NameHash.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>

PauseScreen* PauseScreen::s_instance = nullptr;

namespace {

TextureRef s_flashTexture;

void PlayFullVolumeCue(const char* name) { PlaySoundCue(0.0f, 1.0f, {}, name, g_globals.soundEffectPool); }

// Both ways of abandoning a game call this when the button is pressed, well before FinishFadeOut
// saves, so the save comes after the clearing. Without save data it does nothing.
void ForgetThisGame()
{
    if (!g_globals.saveData)
        return;
    g_globals.saveData->ClearPrimaryStats();
    g_globals.saveData->ResetBestCombo();
}

}  // namespace

// The menu slide has a tolerance of 0.001 because it is eased; a positive bomb countdown or
// menuMode alone is enough to rule play out.
bool IsGameplayActive()
{
    return std::fabs(g_globals.menuSlide) < 0.001f && g_globals.bombCountdown <= 0.0f && !g_globals.menuMode;
}

float GetPauseMenuFade()
{
    const PauseScreen* pause = PauseScreen::GetInstance();
    if (!pause)
        return 0.0f;
    // m_presence already falls while quitting, but callers still get a full fade, in step with the
    // buttons that Update holds in their paused layout.
    if (pause->m_state == PauseScreen::PAUSE_QUITTING)
        return 1.0f;
    return std::clamp(pause->m_presence, 0.0f, 1.0f);
}

PauseScreen::PauseScreen()
{
    m_texture = LoadLocalisedTexture("pause_title.tex");
    m_pauseLabel = LoadLocalisedTexture("pause_button.tex");
    m_retryLabel = LoadLocalisedTexture("retry_button.tex");
    m_playLabel = LoadLocalisedTexture("play_button.tex");
    m_quitLabel = LoadLocalisedTexture("quit_title.tex");
    // Without its title the overlay has no size: it still pauses, only unseen.
    m_size = Vector3{TextureWidth(m_texture) * 0.65f, TextureHeight(m_texture) * 0.65f, 0.65f};
    m_position = Vector3{0.0f, (GetVirtualScreenHeight() - m_size.y) * 0.5f, 0.0f};
    m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY);
    s_instance = this;
}

PauseScreen::~PauseScreen()
{
    PauseScreen::Release();
    // A newer screen may have taken over the pointer in its constructor, so only the current owner
    // clears it.
    if (s_instance == this)
        s_instance = nullptr;
}

void PauseScreen::Release()
{
    m_texture.Reset();
    m_pauseLabel.Reset();
    m_playLabel.Reset();
    m_quitLabel.Reset();
    m_retryLabel.Reset();
}

void PauseScreen::Reset()
{
    // Undoes RequestClose. The buttons are made by the first Update, so either may still be null
    // here. The retry label has to be put back by hand, as LayOut chooses a texture for the pause
    // button only.
    if (m_retryButton) {
        m_retryButton->m_touchEnabled = true;
        m_retryButton->m_texture = m_retryLabel;
    }
    if (m_pauseButton)
        m_pauseButton->m_texture = m_pauseLabel;
}

bool PauseScreen::RequestClose()
{
    if (m_retryButton) {
        m_retryButton->m_texture.Reset();
        m_retryButton->m_touchEnabled = false;
    }
    if (m_pauseButton)
        m_pauseButton->m_texture = m_quitLabel;
    return false;
}

void PauseScreen::PreRender(float) { m_layerMask = LayerBit(HUDLayer::LAYER_OVERLAY); }

void PauseScreen::TogglePause()
{
    // The exact comparison works because Update snaps m_buttonHidden to 0 once it drops below
    // 0.001. Until then, and outside play, a press is ignored even if the button accepts touches.
    if (m_buttonHidden != 0.0f)
        return;
    if (m_state == PAUSE_IDLE) {
        m_state = PAUSE_SLIDE_IN;
        PlayFullVolumeCue("Pause");
        g_globals.paused = true;
        // Withdraws the request left by an earlier FinishFadeOut before the new pause takes hold.
        ScreenServices::GetInstance().SetResumeRequested(false);
    } else if (m_state == PAUSE_PAUSED) {
        // The countdown only runs in PAUSE_IDLE, and FinishFadeOut sets it to 2 again, so the
        // button stays off for the whole fade and for 2 units of dt after it.
        m_pauseCooldown = 2.0f;
        if (m_pauseButton)
            m_pauseButton->m_touchEnabled = false;
        PlayFullVolumeCue("Unpause");
        m_state = PAUSE_RESUMING;
        if (g_globals.reseedOnResume)
            ReseedRandomFromClock();
        g_globals.reseedOnResume = false;
    }
}

void PauseScreen::Retry()
{
    if (m_state != PAUSE_PAUSED)
        return;
    // Only a retry before 10.5 on the game clock counts towards the row; at 10.5 or later the stat
    // is left alone.
    if (g_globals.gameTime < 10.5f && g_globals.saveData)
        g_globals.saveData->AddStat("retries_in_a_row", HashNameLower("retries_in_a_row"), 1, true, true);
    ReseedRandomFromClock();
    g_globals.reseedOnResume = false;
    ForgetThisGame();
    m_state = PAUSE_RETRYING;
}

void PauseScreen::QuitToMenu()
{
    if (m_state != PAUSE_PAUSED)
        return;
    ForgetThisGame();
    m_state = PAUSE_QUITTING;
    // Any value from 0 up tells FinishFadeOut to start the bomb flash at the quit button; it is
    // put back to -1 there.
    m_flashButton = 0;
    g_globals.reseedOnResume = false;
}

MenuButton* PauseScreen::MakeButton(const TextureRef& label, const Vector3& position, void (PauseScreen::*handler)())
{
    auto* button = new MenuButton(label, position, ButtonDelegate::Callee<PauseScreen>(this, handler).ToDelegate(), -1,
                                  Vector3{}, {});
    button->Init();
    // The button is returned even without a control list, so the caller's pointer is set and
    // CreateButtons does not make another on the next update.
    if (g_globals.controlList)
        g_globals.controlList->Add(button);
    button->m_layerMask = LayerBit(HUDLayer::LAYER_OVER_FLASH);
    button->m_locked = true;
    return button;
}

// Called at the start of every Update and makes only what is missing, which is why the code after
// it can use the three buttons without null checks.
void PauseScreen::CreateButtons()
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    if (!m_pauseButton) {
        m_pauseButton =
            MakeButton(m_pauseLabel, Vector3{width * 0.5f, -height * 0.5f, 0.0f}, &PauseScreen::TogglePause);
        const float side = 64.0f * 0.65f;
        m_pauseButton->m_baseSize = Vector3{side, side, side};
        // LayOut rescales m_baseSize on every update, so the original 41.6 is kept apart; scaling
        // the live value would compound.
        m_pauseButtonBaseSize = m_pauseButton->m_baseSize;
        m_pauseButton->m_touchEnabled = m_state == PAUSE_SLIDE_IN || m_state == PAUSE_PAUSED;
        m_pauseButton->m_backKey = true;
    }
    if (!m_quitButton) {
        m_quitButton = MakeButton(m_quitLabel, Vector3{0.0f, height, 0.0f}, &PauseScreen::QuitToMenu);
        Vector3::Scale(m_quitButton->m_baseSize, m_quitButton->m_baseSize, 0.325f);
    }
    if (!m_retryButton)
        m_retryButton = MakeButton(m_retryLabel, Vector3{0.0f, height, 0.0f}, &PauseScreen::Retry);
}

// Runs once per fade, when m_presence has dropped below 0.001. Each branch moves to a new state,
// and all of them end by asking for the game to resume, including the quit, whose flash needs
// PAUSE_QUIT_FLASH to finish it.
void PauseScreen::FinishFadeOut()
{
    ScreenServices& services = ScreenServices::GetInstance();
    m_presence = 0.0f;
    if (m_state == PAUSE_QUITTING) {
        services.ResetRound();
        if (m_flashButton >= 0 && m_quitButton)
            services.StartBombFlash(m_quitButton->m_position);
        m_buttonHidden = 0.0f;
        m_flashButton = -1;
        m_state = PAUSE_QUIT_FLASH;
        m_presence = 1.0f;
        services.SaveGame(false);
    } else if (m_state == PAUSE_RETRYING) {
        // The save comes before StartRound, so it is made before the new round begins.
        services.SaveGame(false);
        m_buttonHidden = 0.0f;
        m_presence = 0.0f;
        m_state = PAUSE_IDLE;
        m_pauseCooldown = 2.0f;
        services.StartRound();
    } else {
        m_state = PAUSE_IDLE;
        m_pauseCooldown = 2.0f;
    }
    services.SetResumeRequested(true);
}

void PauseScreen::Update(float dt)
{
    CreateButtons();
    switch (m_state) {
    case PAUSE_IDLE:
        m_presence *= 0.75f;
        if (m_presence < 0.01f)
            m_presence = 0.0f;
        if (m_pauseCooldown > 0.0f) {
            m_pauseCooldown -= dt;
            if (m_pauseCooldown <= 0.0f)
                m_pauseButton->m_touchEnabled = true;
        } else {
            m_pauseCooldown = 0.0f;
            m_pauseButton->m_touchEnabled = true;
        }
        break;
    case PAUSE_QUIT_FLASH:
        m_presence = 1.0f;
        m_buttonHidden = 0.0f;
        // The overlay stays at full presence until the flash is in its second half, then vanishes
        // at once. Setting menuSlide to -1 makes IsGameplayActive false just below, so the pause
        // button stays hidden instead of easing back.
        if (ScreenServices::GetInstance().IsBombFlashInSecondHalf()) {
            m_presence = 0.0f;
            m_buttonHidden = 1.0f;
            ScreenServices::GetInstance().ClearPowerUps(false);
            m_state = PAUSE_IDLE;
            g_globals.menuSlide = -1.0f;
        }
        break;
    case PAUSE_SLIDE_IN:
        m_presence += (1.0f - m_presence) * 0.25f;
        g_globals.paused = true;
        // From 0 this takes 25 updates. TogglePause, Retry and QuitToMenu all ignore presses until
        // PAUSE_PAUSED is reached.
        if (m_presence > 0.999f) {
            m_presence = 1.0f;
            m_state = PAUSE_PAUSED;
        }
        break;
    case PAUSE_PAUSED:
        m_retryButton->m_touchEnabled = true;
        m_pauseButton->m_touchEnabled = true;
        g_globals.paused = true;
        break;
    case PAUSE_RESUMING:
    case PAUSE_RETRYING:
    case PAUSE_QUITTING:
        // Starting at 1, a quit fades out in 8 updates, while resuming and retrying take 25. The
        // paused flag is set again on each of them except the last.
        m_presence *= m_state == PAUSE_QUITTING ? 0.375f : 0.75f;
        if (m_presence >= 0.001f)
            g_globals.paused = true;
        else
            FinishFadeOut();
        break;
    default: break;
    }

    if (IsGameplayActive()) {
        m_buttonHidden *= 0.75f;
        if (m_buttonHidden < 0.001f)
            m_buttonHidden = 0.0f;
    } else {
        m_buttonHidden += (1.0f - m_buttonHidden) * 0.25f;
    }

    // Holds the buttons still during the quit fade, so the flash starts from the quit button's
    // place on screen rather than from where the fade would have moved it.
    if (m_state == PAUSE_QUITTING)
        LayOut(1.0f, 0.0f);
    else
        LayOut(m_presence, m_buttonHidden);
}

// p runs from 0 for play to 1 for paused, and h from 0 for a pause button in view to 1 for one
// moved out. The resting corner must be worked out first, since the p > 0 part blends from it.
void PauseScreen::LayOut(float p, float h)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    m_pauseButton->m_texture = p > 0.5f ? m_playLabel : m_pauseLabel;
    m_pauseButton->m_angle = 0.0f;
    m_retryButton->m_angle = 0.0f;
    m_position.x = 0.0f;
    m_position.y = (height * 0.5f + m_size.y) - (height * 0.5f - 30.0f) * p;

    m_quitButton->m_visible = p > 0.01f;
    if (m_quitButton->m_visible) {
        const Vector3& base = m_quitButton->m_baseSize;
        m_quitButton->m_angle = 0.0f;
        m_quitButton->m_position.x = width * 0.5f - base.x * 0.5f;
        // At p = 1 the button's edge is 5 units inside the screen. At p = 0 it is moved by its own
        // height plus 10, which leaves it 5 units outside.
        m_quitButton->m_position.y = -(height * 0.5f - base.y * 0.5f - 5.0f + (base.y + 10.0f) * (1.0f - p));
    }

    const float b = m_pauseButtonBaseSize.x;
    m_pauseButton->m_position.y = 0.375f * b - height * 0.5f - 5.0f;
    // At p = 0 the button is drawn at 0.75 of its size, so 0.375 * b is half its width. On a
    // 480-wide screen with b = 41.6, x is -228.4 at h = 0 and -269.6 at h = 1, past the edge at
    // -240.
    m_pauseButton->m_position.x = -(width * 0.5f - 0.375f * b + 4.0f + (0.75f * b + 10.0f) * std::fabs(h));
    Vector3::Scale(m_pauseButton->m_baseSize, m_pauseButtonBaseSize, 0.75f + 1.25f * p);

    if (p > 0.0f) {
        // Both buttons share one size, 2 * b at p = 1. Their centres then lie at -b and b, so with
        // b = 41.6 two 83.2-wide buttons meet exactly in the middle.
        m_retryButton->m_baseSize = m_pauseButton->m_baseSize;
        const Vector3 retryStart{width * 0.5f + b * 0.5f, -20.0f, 0.0f};
        const Vector3 pauseStart = m_pauseButton->m_position;
        m_pauseButton->m_position =
            Vector3{pauseStart.x + (-b - pauseStart.x) * p, pauseStart.y + (-20.0f - pauseStart.y) * p, pauseStart.z};
        m_retryButton->m_position = Vector3{retryStart.x + (b - retryStart.x) * p, retryStart.y, retryStart.z};
        m_retryButton->m_visible = true;
    } else {
        m_retryButton->m_visible = false;
    }
}

void PauseScreen::RenderBack(const Vector3&)
{
    if (m_presence <= 0.0f || m_layerMask != LayerBit(HUDLayer::LAYER_OVERLAY))
        return;
    if (g_globals.controlList)
        g_globals.controlList->m_hudTint = Vector3{1.0f, 1.0f, 1.0f};
    if (!s_flashTexture)
        s_flashTexture = LoadLocalisedTexture("flash.tex");
    // The shade reaches its ceiling of 128 out of 255 once presence is 0.128. At 0.05 it is 50, on
    // a quad 500 units wide, so the darkening also shrinks as it fades.
    const auto alpha = static_cast<std::uint32_t>(std::min(1000.0f * m_presence, 128.0f));
    const float side = 10000.0f * m_presence;
    if (s_flashTexture)
        s_flashTexture->Bind();
    SetQuadWorld(Vector3{side, side, 1.0f}, 0.0f, Vector3{});
    // Only the alpha byte is filled, which leaves the colour black.
    DrawQuadARGB(alpha << 24);
    if (s_flashTexture)
        s_flashTexture->Unbind();
}

void PauseScreen::Draw(const Vector3& tint, int)
{
    if (m_presence > 0.0f)
        Render(tint);
}
