#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/controls/HUDControl3d.h"

#include <array>

// A whole-second countdown read-out that slides in and out and calls its
// owner when it runs out.
class ProgressionTimerControl : public HUDControl3d {
public:
    void Init() override {}
    void Release() override {}
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    bool RequestClose() override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_TIMER; }

    void Expire();

    float m_timeLeft = 0.0f;
    float m_visibility = 0.0f;
    std::array<char, 64> m_text = {};
    bool m_running = false;
    bool m_paused = false;
    bool m_shown = false;
    bool m_hideOnExpire = false;
    Brimsel::Delegate0<void> m_onExpired;
};
