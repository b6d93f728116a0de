#pragma once

// Maps an input range onto an output range, optionally through an easing
// function of (t, parameter) with t in [0, 1].
struct Interpolator {
    using EasingFunction = float (*)(float t, float parameter);

    EasingFunction easing = nullptr;
    float parameter = 0.0f;
    float inputStart = 0.0f;
    float inputEnd = 0.0f;
    float outputStart = 0.0f;
    float outputEnd = 0.0f;

    // Inputs outside the range give the nearer output end. An empty input
    // range steps from the output start to the output end just after
    // inputStart; a NaN input gives the output start.
    float Evaluate(float x) const;
};

// Repeats an interpolation over [0, 1) every period, from startTime until
// endTime; an endTime not after startTime never ends. Outside that time, or
// without a positive period, the curve holds restValue.
struct PeriodicCurve {
    float startTime = 0.0f;
    float endTime = 0.0f;
    float period = 0.0f;
    float restValue = 0.0f;
    Interpolator interpolator;

    float Evaluate(float time) const;
};

// A wave whose frequency rises with t while its height falls to 0 at t = 1;
// k sets how many swings it makes.
float EaseDampedWave(float t, float k);

// sin(t x A) / sin(A), for A the given angle in degrees: eases from 0 at t = 0
// to 1 at t = 1. An angle whose table sine is 0 eases linearly, the limit of
// the ratio as the angle shrinks.
float EaseSineRatio(float t, float degrees);
