#pragma once

#include "game/ui/controls/HUDControl3d.h"

#include <array>

// The clock of ARCADE and ZEN at the top right, and the clock value itself:
// counting down while play runs, blinking with ticks in its last seconds,
// ending the round when it runs out. Other modes show nothing.
class TimeControl : public HUDControl3d {
public:
    TimeControl();
    ~TimeControl() override;

    void Init() override { Reset(); }
    void Release() override { m_texture.Reset(); }
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    // The clock stays for the whole run.
    bool RequestClose() override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_TIMER; }
    void OnForcedPause() override;

    void SetStartTime(float seconds) { m_startTime = seconds; }
    float GetStartTime() const;

    float m_timeLeft = 0.0f;
    std::array<char, 64> m_timeText = {};
    float m_startTime = -1.0f;
    std::array<char, 64> m_stopText = {};
    // Set once the clock has run out, until the next Reset: the round ends
    // once, whatever keeps the clock low afterwards.
    bool m_timeUp = false;

    static bool s_tickToggle;

private:
    void RunClock(float dt);
};
