#pragma once

#include "game/ui/controls/HUDControl3d.h"

#include <cstdint>

// The time bonus of a time-sink power: while the power runs it shows the
// time collected (the power's effect writes it in); once the power stops it
// swells, flies into the game clock and adds the time to it.
class TimeSinkControl : public HUDControl3d {
public:
    TimeSinkControl();

    void Draw(const Vector3& tint, int layerBit) override;
    void Update(float dt) override;

    // The power stopped; keepTime false (cut short) loses the bonus.
    void HandOver(bool keepTime);

    float m_shownBonus = 0.0f;
    float m_bonusTime = 0.0f;
    float m_age = 0.0f;
    float m_textSize = 50.0f;
    bool m_doubled = false;  // the bonus doubles when the power stops
    std::uint8_t m_maxAlpha = 0;
    bool m_powerRunning = false;
};
