/*
 * Plays out the end of a points-holding power on one clock, m_age. HandOver fixes the payout and
 * the starting place and clears the running flag; from then on Update moves the text, swaps it,
 * pays and asks for removal. Update and OnBeforeSave can both reach Pay, and m_deferredPoints,
 * zeroed there, keeps the payout from going in twice.
 */
#include "game/hud/ScoreMultiplyerBoard.h"

#include "engine/core/Angle16.h"
#include "engine/core/NameHash.h"
#include "engine/text/BitmapFont.h"
#include "game/hud/HudMotion.h"
#include "game/play/particles/ParticleEmitter.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/slicing/Scoring.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint32_t kGreen = 0xFF149614u;
constexpr int kCentred = 15;

// The mask wraps the angle into 16 bits. A full turn is 65536 units, so 16380 is about a quarter
// turn.
float Sine(float units) { return SinAngle16(static_cast<Angle16>(static_cast<int>(units) & 0xFFFF)); }

int KeepPoints(int points) { return points; }

}  // namespace

void ScoreMultiplyerBoard::Reset()
{
    m_deferredPoints = 0;
    m_pointsToAdd = 0;
    m_removeRequested = true;
}

void ScoreMultiplyerBoard::HandOver(int payout)
{
    m_pointsToAdd = payout;
    m_startPosition = m_position;
    m_powerRunning = false;
}

void ScoreMultiplyerBoard::Pay()
{
    // Outside any power's multiplier; the filter in use comes back after.
    // Never a negative amount: a board that was never handed a payout, or a
    // cancelled one, pays nothing.
    if (m_pointsToAdd > 0) {
        const ScoreFilter saved = GetScoreFilter();
        SetScoreFilter(ScoreFilter::Global(&KeepPoints).ToDelegate());
        AddScore(m_pointsToAdd, 0, false, false);
        SetScoreFilter(saved);
    }
    m_deferredPoints = 0;
}

void ScoreMultiplyerBoard::OnBeforeSave()
{
    // A save before the 0.8 second mark pays early; Update then finds no deferred points and skips
    // its own payment.
    if (!m_powerRunning && m_deferredPoints > 0)
        Pay();
}

void ScoreMultiplyerBoard::Update(float dt)
{
    if (m_powerRunning || g_globals.paused)
        return;
    const float before = m_age;
    m_age += dt;
    const float e = EaseOutSquare(m_age / 0.3f);
    if (m_pointsToAdd == 0) {
        m_position = Vector3{m_startPosition.x, m_startPosition.y + 70.0f * e, m_startPosition.z};
        if (e > 0.99f)
            m_removeRequested = true;
        return;
    }
    // Zero until 1.05 seconds and 1 from 1.3. Squared, it makes the slide start gently: at 1.175 g
    // is 0.5 and the board has gone 37.5 of its 150 units.
    const float g = std::clamp((m_age - 1.05f) * 4.0f, 0.0f, 1.0f);
    m_position = Vector3{m_startPosition.x - 150.0f * g * g, m_startPosition.y - 70.0f * e, m_startPosition.z};
    if (m_age < 0.5f) {
        m_textScale = Sine((1.0f - std::clamp((m_age - 0.3f) / 0.2f, 0.0f, 1.0f)) * 16380.0f);
    } else {
        // True in just the one update that crosses 0.5 seconds, so the burst isn't repeated.
        if (before < 0.5f) {
            static const std::uint32_t burst = HashNameLower("bonus_star_impact");
            if (ParticleEmitter* emitter = ParticleManager::GetInstance().CreateEmitter(burst))
                emitter->position = Vector3{m_position.x, m_position.y + 10.0f, m_position.z};
        }
        // The sine runs past the quarter turn, so the text swells to about 1.47 and then settles
        // at 1.35.
        m_textScale = Sine(std::clamp((m_age - 0.5f) / 0.2f, 0.0f, 1.0f) * 20566.0f) / Sine(20566.0f) * 1.35f;
    }
    if (m_age > 0.8f && m_deferredPoints > 0)
        Pay();
    if (m_age > 1.35f)
        m_removeRequested = true;
}

void ScoreMultiplyerBoard::Render(const Vector3&)
{
    m_colour = Colour(0xFFFFFFFFu);
    HUDControl3d::Render(Vector3{1.0f, 1.0f, 1.0f});
    // The swap of font and number falls where the text scale is near zero, which hides the change.
    const bool held = m_age < 0.5f;
    Brimsel::BitmapFont* font = held ? g_globals.numbersFont : g_globals.blueNumbersFont;
    if (font == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", held ? m_deferredPoints : m_pointsToAdd);
    font->DrawTextEx(Utf8Iterator(text), Vector3{m_position.x, m_position.y + 10.0f, 0.0f},
                     Colour(held ? kGreen : 0xFFFFFFFFu), 35.0f * m_textScale, kCentred, 1.0f, nullptr, 0.0f, 0.0f,
                     0.0f);
}
