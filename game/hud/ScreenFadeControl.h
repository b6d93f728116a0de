#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/controls/HUDControl3d.h"

#include <cstdint>

// A quad, usually the whole screen, whose alpha runs from a start value to an
// end value over a set time and then calls its finished handler.
class ScreenFadeControl : public HUDControl3d {
public:
    ~ScreenFadeControl() override;

    void Init() override { Reset(); }
    void Release() override {}
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    // Stops and hides the fade; the control itself stays.
    bool RequestClose() override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SCREEN_FADE; }

    // Starts a fade of the given colour (its alpha ignored) and texture. A
    // duration of 0 or less finishes at once, with the end alpha.
    void Start(std::uint8_t startAlpha, std::uint8_t endAlpha, float duration, bool keepShown, std::uint32_t rgb,
               const TextureRef& texture, const Brimsel::Delegate0<void>& onFinished);
    // Ends the fade now, at the end alpha.
    void Finish();

    bool m_shown = false;
    bool m_running = false;
    bool m_keepShown = false;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    Colour m_fadeColour{0xFF000000u};
    std::uint8_t m_startAlpha = 0;
    std::uint8_t m_endAlpha = 0;
    Brimsel::Delegate0<void> m_onFinished;
    TextureRef m_fadeTexture;

private:
    void SetAlpha(std::uint32_t alpha)
    {
        m_fadeColour.argb = (m_fadeColour.argb & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
    }
};
