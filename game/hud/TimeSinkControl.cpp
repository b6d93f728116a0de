/*
 * Shows a bonus while its power runs, then plays a 1.08 second exit that ends by adding the bonus
 * to the clock. m_powerRunning switches Update between the two, and HandOver clears it. The amount
 * paid out is m_bonusTime; m_shownBonus only eases towards it for display.
 */
#include "game/hud/TimeSinkControl.h"

#include "engine/text/BitmapFont.h"
#include "game/hud/HudMotion.h"
#include "game/hud/TimeControl.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kCentred = 15;

// Half the width of a bonus as the clock would show it, measured once.
float HalfBonusWidth()
{
    // Measured on the first call only, so the font has to be loaded by then; otherwise the half
    // width stays zero.
    static const float half = g_globals.blueNumbersFont != nullptr
        ? g_globals.blueNumbersFont->MeasureWidth(Utf8Iterator("+0:00")) * 32.0f * 0.5f
        : 0.0f;
    return half;
}

}  // namespace

TimeSinkControl::TimeSinkControl() { m_anchor = Vector3{0.0f, 0.25f, 1.0f}; }

void TimeSinkControl::HandOver(bool keepTime)
{
    if (!keepTime)
        m_bonusTime = 0.0f;
    m_powerRunning = false;
}

void TimeSinkControl::Update(float dt)
{
    TimeControl* clock = g_globals.timeControl;
    const std::uint8_t alpha = static_cast<std::uint8_t>(m_colour.GetAlpha());
    if (m_powerRunning) {
        // Keeps the highest alpha seen and puts it back when the colour comes in fainter.
        if (alpha > m_maxAlpha)
            m_maxAlpha = alpha;
        else
            m_colour.argb = (m_colour.argb & 0x00FFFFFFu) | std::uint32_t{m_maxAlpha} << 24;
    } else {
        // This branch runs on each update of the exit, so the flag is cleared to double the bonus
        // once.
        if (m_doubled) {
            m_doubled = false;
            m_bonusTime *= 2.0f;
        }
        m_colour.argb = (m_colour.argb & 0x00FFFFFFu) | std::uint32_t{m_maxAlpha} << 24;
        m_age += dt;
        // p1 covers ages 0.03 to 0.33 and swells the text from 50 to 80; p2 covers 0.63 to 1.08
        // and shrinks it to 32, the size of the clock's digits.
        const float p1 = EaseOutSquare((m_age - 0.03f) / 0.3f);
        const float swell = 50.0f + 30.0f * p1;
        const float p2 = EaseOutSquare((m_age - 0.63f) / 0.45f);
        m_textSize = swell + p2 * (32.0f - swell);
        if (m_age > 0.63f && clock != nullptr) {
            // The anchor fades out as the offset grows, so the flight starts at the anchored place
            // and ends on the clock, read afresh each update in case it moves.
            m_anchor = Vector3{0.0f, 0.25f * (1.0f - p2), 1.0f - p2};
            const Vector3 target{clock->m_position.x - (0.6f * clock->m_size.x + HalfBonusWidth()), clock->m_position.y,
                                 clock->m_position.z};
            m_position = Vector3{target.x * p2, target.y * p2, target.z * p2};
        }
        if (m_age > 1.08f) {
            if (clock != nullptr)
                clock->m_timeLeft += m_bonusTime;
            m_bonusTime = 0.0f;
            m_removeRequested = true;
        }
    }
    // The round cannot run out while a bonus is on its way.
    if (clock != nullptr && clock->m_timeLeft < 1.0f)
        clock->m_timeLeft += dt;
    // The extra 0.005 stops the easing from settling just under a value: 2.00 would otherwise read
    // +1:99. The power of 60 * dt closes a quarter of the gap per sixtieth of a second at any
    // frame rate.
    const float target = m_bonusTime + 0.005f;
    m_shownBonus = target + (m_shownBonus - target) * std::pow(0.75f, 60.0f * dt);
}

void TimeSinkControl::Draw(const Vector3& tint, int)
{
    HUDControl3d::Render(tint);
    if (g_globals.blueNumbersFont == nullptr)
        return;
    const int whole = static_cast<int>(m_shownBonus);
    const int hundredths = static_cast<int>((m_shownBonus - static_cast<float>(whole)) * 100.0f);
    char text[24];
    std::snprintf(text, sizeof text, "+%i:%02i", whole, hundredths);
    g_globals.blueNumbersFont->DrawTextEx(Utf8Iterator(text), GetScreenPosition(), m_colour, m_textSize, kCentred, 1.0f,
                                          nullptr, 0.0f, 0.0f, 0.0f);
}
