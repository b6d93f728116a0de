#pragma once

#include "engine/core/Angle16.h"

#include <algorithm>

// Motions several HUD controls share.

// 1 - (1 - t)^2 of t clamped to 0..1: fast at first, settling at 1.
inline float EaseOutSquare(float t)
{
    const float rest = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - rest * rest;
}

// An icon's size bump runs down from half a turn: 327680 units a second,
// so a whole bump lasts 0.1 s, stopping at 0.
inline Angle16 DecayPulse(Angle16 pulse, float dt)
{
    const int fall = static_cast<int>(327680.0f * dt);
    return static_cast<Angle16>(std::max(static_cast<int>(pulse) - fall, 0));
}
