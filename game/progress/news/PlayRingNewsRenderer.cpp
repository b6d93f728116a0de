/*
 * Runs a text panel that moves between two points, scrolls its text and fades a scroll indicator.
 * Open sets the path and marks the text as unmeasured; Update then moves the panel and, once it is
 * shown, its scrolling, while Render measures the text if a font is set. Close reuses the same
 * animation, and Update returns false at its end. The measured height sets the scrolling limits.
 */
#include "game/progress/news/PlayRingNewsRenderer.h"

#include "engine/input/InputManager.h"
#include "engine/text/BitmapFont.h"
#include "game/progress/text/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace Brimsel {

namespace {

// Built with the program's statics, as the panel has always been.
PlayRingNewsRenderer g_newsRenderer;

}  // namespace

PlayRingNewsRenderer& PlayRingNewsRenderer::GetInstance() { return g_newsRenderer; }

void PlayRingNewsRenderer::Reset()
{
    for (auto& texture : m_textures)
        texture = nullptr;
    m_text.clear();
}

bool PlayRingNewsRenderer::HasTextures() const
{
    return std::any_of(m_textures.begin(), m_textures.end(), [](const auto& texture) { return texture != nullptr; });
}

void PlayRingNewsRenderer::Open(const char* text, const Vector3& start, const Vector3& target)
{
    m_text = CutAtUtf8Boundary(text ? text : "", kMaxTextBytes);
    m_start = start;
    m_target = target;
    m_position = start;
    m_state = kOpening;
    m_animationTimer = 0.0f;
    m_scrollOffset = 0.0f;
    m_flingSpeed = 0.0f;
    m_textHeight = -1.0f;
}

void PlayRingNewsRenderer::Close(const Vector3& target)
{
    // Starting from the current position lets a panel closed while still opening turn back without
    // a jump.
    m_start = m_position;
    m_target = target;
    m_state = kClosing;
    m_animationTimer = 0.0f;
}

float PlayRingNewsRenderer::BoxHeight() const { return std::fabs(m_boxTop - m_boxBottom); }

// With the default edges the box is 85 high, so a text of 200 scrolls up to 115 and one of 60
// rests at 0.
float PlayRingNewsRenderer::ScrollLimit() const { return std::max(m_textHeight - BoxHeight(), 0.0f); }

bool PlayRingNewsRenderer::Update(float dt)
{
    if (m_state == kOpening || m_state == kClosing) {
        m_animationTimer += dt;
        if (m_animationTimer < kAnimationTime) {
            Vector3 step;
            Vector3::Subtract(step, m_target, m_start);
            // 4 is 1 / kAnimationTime and has to change with it: at 0.1 s the panel is 0.4 of the
            // way.
            Vector3::Scale(step, step, 4.0f * m_animationTimer);
            Vector3::Add(m_position, m_start, step);
            return true;
        }
        m_animationTimer = kAnimationTime;
        m_position = m_target;
        if (m_state == kOpening) {
            m_state = kShown;
            return true;
        }
        for (auto& texture : m_textures)
            texture = nullptr;
        m_font = nullptr;
        // Swipes made on the panel must not carry over into play.
        InputManager::GetInstance().ResetDevices();
        return false;
    }
    if (m_state == kShown)
        UpdateScrolling();
    return true;
}

void PlayRingNewsRenderer::UpdateScrolling()
{
    m_scrollWord = 0;
    if (m_flingSpeed != 0.0f) {
        m_scrollOffset += m_flingSpeed;
        // A fling may overshoot the resting range, down to -101 with the default sizes; the code
        // below brings the offset back once the speed is 0.
        m_scrollOffset = std::max(m_scrollOffset, -(m_edgeSize + BoxHeight()));
        m_scrollOffset = std::min(m_scrollOffset, m_textHeight);
        // The decay is per call, not per second: a speed of 1 stops after seven calls.
        m_flingSpeed *= 0.8f;
        if (std::fabs(m_flingSpeed) <= 0.25f)
            m_flingSpeed = 0.0f;
        return;
    }
    if (m_textHeight < 0.0f)
        return;
    float rest = m_scrollOffset;
    if (m_scrollOffset < 0.0f)
        rest = 0.0f;
    else if (m_scrollOffset > ScrollLimit())
        rest = ScrollLimit();
    const float distance = rest - m_scrollOffset;
    // Each call covers a tenth of the way, so -50 goes to -45; under 2 it snaps, since ever
    // smaller steps would only creep closer.
    if (std::fabs(distance) >= 2.0f)
        m_scrollOffset += distance * 0.1f;
    else
        m_scrollOffset = rest;
}

void PlayRingNewsRenderer::Render()
{
    // Open stores exactly -1, so the float comparison is exact. Without a font the height stays -1
    // and ScrollLimit gives 0.
    if (m_textHeight == -1.0f && m_font)
        m_textHeight = m_font->MeasureHeight(Utf8Iterator(m_text.c_str()), 1.0f,
                                             static_cast<float>(m_boxWidth) - 2.0f * m_edgeSize);

    const bool outOfRange = m_scrollOffset < 0.0f || m_scrollOffset > ScrollLimit();
    const bool wanted =
        m_textures[1] && ((m_state == kShownTimed && m_shownTimer > 4.0f) || m_flingSpeed != 0.0f || outOfRange);
    if (wanted)
        m_indicatorAlpha = static_cast<std::uint8_t>(std::min(m_indicatorAlpha + 32, 255));
    else
        m_indicatorAlpha = static_cast<std::uint8_t>(std::max(m_indicatorAlpha - 32, 0));
    m_indicatorOn = m_indicatorAlpha > 0;
    // No supplier of box pictures or fonts exists here, so nothing is drawn.
}

}  // namespace Brimsel
