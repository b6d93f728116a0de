#pragma once

#include "engine/core/Angle16.h"
#include "game/ui/controls/HUDControl3d.h"

#include <array>

// The player's coins at the bottom right: an icon and the number counting to
// the real count, sliding up into view while it is wanted.
class CoinCounter : public HUDControl3d {
public:
    static constexpr float kIconRestSize = 10.725f;
    // How long a change keeps the counter up before it slides away.
    static constexpr float kHoldTime = 2.0f;

    void Init() override;
    void Release() override {}
    void Reset() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_COUNTER; }

    Angle16 m_pulseAngle = 0;
    float m_shownCoins = 0.0f;
    int m_shownCoinsInt = 0;
    float m_visibility = 0.0f;
    float m_wantedMark = 0.0f;
    std::array<char, 16> m_text = {};
    // Seconds the counter stays fully up after it was last wanted.
    float m_holdLeft = 0.0f;

private:
    void FormatText();
};
