#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <string>

namespace Brimsel {

class BitmapFont;

// The game network's news panel: a box that grows open, shows a text the
// player can scroll, and closes again. Nothing on this platform supplies a
// text or the box pictures, so the panel never opens and never draws.
class PlayRingNewsRenderer {
public:
    enum State : std::int32_t { kOpening = 0, kShown = 1, kShownTimed = 2, kClosing = 3 };

    static constexpr float kAnimationTime = 0.25f;
    static constexpr std::size_t kMaxTextBytes = 4095;

    // The one panel of the run.
    static PlayRingNewsRenderer& GetInstance();

    PlayRingNewsRenderer() = default;
    virtual ~PlayRingNewsRenderer() { Reset(); }
    PlayRingNewsRenderer(const PlayRingNewsRenderer&) = delete;
    PlayRingNewsRenderer& operator=(const PlayRingNewsRenderer&) = delete;

    // Drops the box pictures and the text: an empty panel.
    void Reset();
    // Advances the opening, the scrolling or the closing; false once the
    // panel has closed.
    bool Update(float dt);
    // Measures a new text and fades the scroll indicator; the box and its
    // text are drawn only when pictures and a font were supplied.
    void Render();

    // For a supplier of news: a text (cut at a character boundary to fit),
    // opening from start to target, or closing towards target.
    void Open(const char* text, const Vector3& start, const Vector3& target);
    void Close(const Vector3& target);
    void SetFlingSpeed(float speed) { m_flingSpeed = speed; }
    void SetMeasuredTextHeight(float height) { m_textHeight = height; }

    State GetState() const { return m_state; }
    const Vector3& GetPosition() const { return m_position; }
    float GetScrollOffset() const { return m_scrollOffset; }
    float GetFlingSpeed() const { return m_flingSpeed; }
    std::uint8_t GetIndicatorAlpha() const { return m_indicatorAlpha; }
    const std::string& GetText() const { return m_text; }
    bool HasTextures() const;

private:
    float BoxHeight() const;
    // The largest offset at which the text's end is still in the box.
    float ScrollLimit() const;
    void UpdateScrolling();

    std::array<SmartPtr<Texture>, 3> m_textures;  // box pieces
    BitmapFont* m_font = nullptr;
    bool m_flag = false;
    std::uint32_t m_textColour = 0xff3e2409u;
    float m_edgeSize = 16.0f;
    Vector3 m_titleOffset{-160.0f, 43.0f, 0.0f};
    Vector3 m_textOffset{0.0f, -55.0f, 0.0f};
    std::int32_t m_boxWidth = 360;
    std::int32_t m_screenLeft = -240, m_screenTop = 160, m_screenRight = 240, m_screenBottom = -160;
    std::int32_t m_clipLeft = -9999, m_clipTop = -9999, m_clipRight = -9999, m_clipBottom = -9999;
    float m_boxLeft = -180.0f, m_boxTop = -23.0f, m_boxRight = 180.0f, m_boxBottom = -108.0f;
    float m_scale = 1.0f;
    Vector3 m_position;
    Vector3 m_target;
    Vector3 m_start;
    float m_scrollOffset = 0.0f;
    float m_scrollRest = 0.0f;
    State m_state = kOpening;
    std::string m_text;
    float m_animationTimer = 0.0f;
    float m_textHeight = 0.0f;  // -1 asks Render to measure the text
    float m_flingSpeed = 0.0f;
    std::int32_t m_scrollWord = 0;  // cleared by every scroll update
    float m_lineOffset = -1.0f;
    float m_indicatorHeight = 0.0f;
    bool m_indicatorOn = false;
    std::uint8_t m_indicatorAlpha = 0;
    float m_textSize = 20.0f;
    float m_shownTimer = 0.0f;
};

}  // namespace Brimsel
