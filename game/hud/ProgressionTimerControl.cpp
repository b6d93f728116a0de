/*
 * Counts seconds down while running and not paused, then calls the owner's delegate, while the
 * read-out slides in or out on its own as m_shown changes.
 */
#include "game/hud/ProgressionTimerControl.h"

#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void ProgressionTimerControl::Reset()
{
    m_timeLeft = 0.0f;
    m_running = false;
    m_hideOnExpire = false;
}

bool ProgressionTimerControl::RequestClose()
{
    Reset();
    m_shown = false;
    return false;
}

void ProgressionTimerControl::Expire()
{
    // The flag is read before Reset clears it, and the callback comes last so the owner can start
    // a new countdown from it.
    if (m_hideOnExpire)
        m_shown = false;
    Reset();
    m_onExpired.Invoke();
}

void ProgressionTimerControl::Update(float dt)
{
    m_visibility = std::clamp(m_visibility + (m_shown ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
    if (m_running && !m_paused) {
        m_timeLeft -= dt;
        if (m_timeLeft <= 0.0f) {
            m_timeLeft = 0.0f;
            Expire();
        }
    }
    // Rounded up, so 2.1 seconds reads 3 and 0 appears only once no time is left.
    std::snprintf(m_text.data(), m_text.size(), "%d", static_cast<int>(std::ceil(m_timeLeft)));
}

void ProgressionTimerControl::Render(const Vector3& tint)
{
    Brimsel::BitmapFont* font = g_globals.numbersFont;
    if (!(m_visibility > 0.0f) || font == nullptr)
        return;
    const float drop = (1.0f - m_visibility) * (1.0f - m_visibility);
    font->DrawTextEx(Utf8Iterator(m_text.data()),
                     Vector3{m_position.x - 0.6f * m_size.x, m_position.y + 50.0f * drop, 0.0f},
                     Colour::FromTintedARGB(tint, m_colour.argb), 32.0f, 4, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
}
