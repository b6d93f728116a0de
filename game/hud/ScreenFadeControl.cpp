/*
 * Interpolates the alpha byte of one colour while m_running is set and draws the quad while
 * m_shown is set, so a finished fade can stay on screen. Start sets both up, Update advances the
 * clock, and Finish ends a timed fade and an instant one alike.
 */
#include "game/hud/ScreenFadeControl.h"

#include "engine/render/ImmediateDrawing.h"
#include "game/ui/controls/QuadDrawing.h"

ScreenFadeControl::~ScreenFadeControl() { m_fadeTexture.Reset(); }

void ScreenFadeControl::Reset()
{
    m_shown = false;
    m_running = false;
    m_elapsed = 0.0f;
    m_duration = 0.0f;
}

bool ScreenFadeControl::RequestClose()
{
    // The finished handler isn't called for a fade stopped this way.
    Reset();
    return false;
}

void ScreenFadeControl::Start(std::uint8_t startAlpha, std::uint8_t endAlpha, float duration, bool keepShown,
                              std::uint32_t rgb, const TextureRef& texture, const Brimsel::Delegate0<void>& onFinished)
{
    m_startAlpha = startAlpha;
    m_endAlpha = endAlpha;
    m_duration = duration;
    m_keepShown = keepShown;
    m_fadeColour.argb = (rgb & 0x00FFFFFFu) | static_cast<std::uint32_t>(startAlpha) << 24;
    m_fadeTexture = texture;
    m_onFinished = onFinished;
    m_elapsed = 0.0f;
    m_shown = true;
    m_running = true;
    // Interpolating over no time would divide by zero.
    if (!(duration > 0.0f))
        Finish();
}

void ScreenFadeControl::Finish()
{
    SetAlpha(m_endAlpha);
    if (!m_keepShown)
        m_shown = false;
    m_running = false;
    // Called last, with the state already settled, so a handler that starts another fade doesn't
    // have it overwritten.
    m_onFinished.Invoke();
}

void ScreenFadeControl::Update(float dt)
{
    if (!m_running)
        return;
    m_elapsed += dt;
    if (m_elapsed > m_duration) {
        Finish();
        return;
    }
    // Floats let the alpha fall as well as rise: 200 to 0 over 2 seconds gives 150 after 0.5.
    const float start = static_cast<float>(m_startAlpha);
    SetAlpha(static_cast<std::uint32_t>(start + (static_cast<float>(m_endAlpha) - start) * m_elapsed / m_duration));
}

void ScreenFadeControl::Render(const Vector3&)
{
    if (!m_shown)
        return;
    if (m_fadeTexture)
        m_fadeTexture->Bind();
    SetQuadWorld(m_size, 0.0f, m_position);
    DrawQuad(m_fadeColour);
    if (m_fadeTexture)
        m_fadeTexture->Unbind();
}
