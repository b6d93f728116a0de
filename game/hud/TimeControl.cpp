/*
 * Counts the round's time down, mirrors it into the save data and writes it out as minutes and
 * seconds for Render. Update lets RunClock work only outside pause and menus, then stores, formats
 * and places the result. RunClock also picks the colour, which doubles as memory: a change in its
 * blue byte is what sets off a tick. In ARCADE a power can hold the clock or change its speed.
 */
#include "game/hud/TimeControl.h"

#include "engine/sound/SoundEffectPool.h"
#include "engine/text/BitmapFont.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/ui/controls/ControlList.h"

#include <cmath>
#include <cstdio>

// Alternates the two tick cues. Being static, it carries on across a Reset.
bool TimeControl::s_tickToggle = false;

namespace {

constexpr float kArcadeStart = 60.9f;
constexpr float kEndsAt = 0.5f;
constexpr float kBlinkFrom = 11.0f;
constexpr std::uint32_t kRed = 0xFFFF6464u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr int kAlignRightMiddle = 6;

bool HasClock() { return g_globals.gameMode == GameMode::ARCADE || g_globals.gameMode == GameMode::ZEN; }

}  // namespace

TimeControl::TimeControl()
{
    m_size = Vector3{0.0f, 18.0f, 0.0f};
    m_persistent = false;
    Reset();
}

TimeControl::~TimeControl() { m_texture.Reset(); }

float TimeControl::GetStartTime() const { return g_globals.gameMode == GameMode::ARCADE ? kArcadeStart : m_startTime; }

void TimeControl::Reset()
{
    // A negative start time, the field's default, counts as zero. ARCADE replaces the result below
    // whatever was set.
    m_timeLeft = m_startTime < 0.0f ? 0.0f : m_startTime;
    m_stopText[0] = '\0';
    m_timeUp = false;
    if (g_globals.gameMode == GameMode::ARCADE) {
        m_timeLeft = kArcadeStart;
        // Seeds the save only when its timer is exactly zero and the menu slide is negative, so a
        // time already stored there is kept.
        if (g_globals.saveData != nullptr && g_globals.saveData->timer == 0.0f && g_globals.menuSlide < 0.0f)
            g_globals.saveData->timer = kArcadeStart;
    }
    m_colour = Colour(kWhite);
}

bool TimeControl::RequestClose()
{
    Reset();
    return false;
}

void TimeControl::OnForcedPause()
{
    if (g_globals.saveData != nullptr)
        m_timeLeft = g_globals.saveData->timer;
}

void TimeControl::RunClock(float dt)
{
    PowerService& powers = GetPowerService();
    const bool arcade = g_globals.gameMode == GameMode::ARCADE;
    // Returning here skips the countdown, the end check and the ticks while a stop lasts. Adding 1
    // after the cut to a whole number keeps the label from showing +0: 2.4 s left reads +3, 0.3 s
    // reads +1.
    if (arcade && powers.ClockStopTime() > 0.0f) {
        m_colour = Colour(kRed);
        std::snprintf(m_stopText.data(), m_stopText.size(), "+%i", static_cast<int>(powers.ClockStopTime()) + 1);
        return;
    }
    m_stopText[0] = '\0';
    const float step = WaveManager::GetInstance().m_timeScale * dt;
    m_timeLeft -= arcade ? powers.ClockSpeed() * step : step;

    // Must be read before the colour is set below. Blue tells the two blink colours apart: 0x64 in
    // kRed, 0xFF in kWhite.
    const std::uint32_t blueBefore = m_colour.argb & 0xFFu;
    if (m_timeLeft < kEndsAt) {
        m_timeLeft = 0.0f;
        m_colour = Colour(kRed);
        if (!m_timeUp) {
            m_timeUp = true;
            GameOver(-1, -1.0f);
            GetFruitStreak() = FruitStreak{-1, 0};
            PlaySoundCue(1.0f, 1.0f, {}, "time-up", g_globals.soundEffectPool);
        }
    } else if (m_timeLeft < kBlinkFrom) {
        // Odd and even steps give the two colours, so the rate is the number of changes per second
        // of clock time. At rate 2, 10.9 s gives 21 and red, 10.4 s gives 20 and white.
        const float rate = m_timeLeft < 3.0f ? 8.0f : (m_timeLeft < 6.0f ? 4.0f : 2.0f);
        const int n = static_cast<int>(m_timeLeft * rate);
        m_colour = Colour(n % 2 != 0 ? kRed : kWhite);
    }
    // The test for time above zero keeps the turn to red at time-up from ticking over its own cue.
    if (m_timeLeft > 0.0f && m_timeLeft < kBlinkFrom && (m_colour.argb & 0xFFu) != blueBefore) {
        s_tickToggle = !s_tickToggle;
        PlaySoundCue(1.0f, 1.0f, {}, s_tickToggle ? "Time-tick" : "Time-tock", g_globals.soundEffectPool);
    }
}

void TimeControl::Update(float dt)
{
    const float width = GetVirtualScreenWidth();
    const float height = GetVirtualScreenHeight();
    const float x = (width - m_size.x) * 0.5f - 5.0f;
    if (!HasClock()) {
        m_layerMask = 0;
        if (g_globals.saveData != nullptr)
            g_globals.saveData->timer = -1.0f;
        return;
    }
    m_layerMask = LayerBit(HUDLayer::LAYER_HUD);
    m_position.x = x;
    if (!g_globals.paused && !g_globals.menuMode)
        RunClock(dt);

    if (g_globals.saveData != nullptr)
        g_globals.saveData->timer = m_timeLeft;
    std::snprintf(m_timeText.data(), m_timeText.size(), "%i:%02i", static_cast<int>(m_timeLeft / 60.0f),
                  static_cast<int>(std::fmod(m_timeLeft, 60.0f)));
    const float presence = g_globals.controlList != nullptr ? g_globals.controlList->m_hudPresence : 1.0f;
    // At k = 0 the clock sits one height (18) above the top edge, at k = 1 one height below it, so
    // an open menu or a hidden HUD pushes it off the screen.
    const float k = presence * (1.0f - std::fabs(g_globals.menuSlide));
    m_position.y = height * 0.5f + m_size.y - 2.0f * m_size.y * k;
}

void TimeControl::Render(const Vector3& tint)
{
    Brimsel::BitmapFont* font = g_globals.numbersFont;
    if (!(std::fabs(g_globals.menuSlide) < 1.0f) || !HasClock() || font == nullptr)
        return;
    const float x = m_position.x - 0.6f * m_size.x;
    font->DrawTextEx(Utf8Iterator(m_timeText.data()), Vector3{x, m_position.y, 0.0f},
                     Colour::FromTintedARGB(tint, m_colour.argb), 32.0f, kAlignRightMiddle, 1.0f, nullptr, 0.0f, 0.0f,
                     0.0f);
    if (m_stopText[0] != '\0')
        font->DrawTextEx(Utf8Iterator(m_stopText.data()), Vector3{x, m_position.y - 32.0f, 0.0f},
                         Colour::FromTintedARGB(tint, kGreen), 24.0f, kAlignRightMiddle, 1.0f, nullptr, 0.0f, 0.0f,
                         0.0f);
}
