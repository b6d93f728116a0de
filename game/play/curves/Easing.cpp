/*
 * Turns an input into a curve value: the input becomes a share from 0 to 1, is bent by an optional
 * easing function and is spread over the output range. Periodic curves fold the time into one
 * period and reuse that interpolation.
 */
#include "game/play/curves/Easing.h"

#include "engine/core/Angle16.h"
#include "engine/core/ScalarMath.h"

#include <cmath>

namespace {

// Angles truncate through a signed integer and keep their low 16 bits.
Angle16 ToAngle16(float units) { return static_cast<Angle16>(TruncateToInt32(units) & 0xFFFF); }

}  // namespace

float Interpolator::Evaluate(float x) const
{
    float t = (x - inputStart) / (inputEnd - inputStart);
    // Written so that the 0/0 of an empty range at its start gives 0.
    if (!(t > 0.0f))
        t = 0.0f;
    else if (t > 1.0f)
        t = 1.0f;
    const float u = easing != nullptr ? easing(t, parameter) : t;
    return outputStart + (outputEnd - outputStart) * u;
}

float PeriodicCurve::Evaluate(float time) const
{
    const bool hasEnd = endTime > startTime;
    if (!(time > startTime) || !(period > 0.0f) || (hasEnd && time > endTime))
        return restValue;
    // With startTime 2 and period 4, time 11 leaves 1 after the fold and enters the interpolator
    // as 0.25.
    return interpolator.Evaluate(std::fmod(time - startTime, period) / period);
}

float EaseDampedWave(float t, float k)
{
    const float grown = (t + 1.0f) * (t + 1.0f) * (t + 1.0f) - 1.0f;
    // At t = 1 grown is 7, so k x k / 2 half turns have passed: k = 4 gives 8, or four full waves.
    const float halfTurns = static_cast<float>(grown * (static_cast<double>(k) * k * 0.5) / 7.0);
    return (1.0f - t) * SinAngle16(ToAngle16(halfTurns * 32768.0f));
}

float EaseSineRatio(float t, float degrees)
{
    const Angle16 angle = Angle16FromDegrees(degrees);
    const float sineOfAngle = SinAngle16(angle);
    if (sineOfAngle == 0.0f)
        return t;
    return SinAngle16(ToAngle16(t * static_cast<float>(angle))) / sineOfAngle;
}
