/*
 * Pins down the curve functions with values worked out in advance. An interpolator clamps its
 * input to a fraction, optionally eases it and maps it to the output range; a periodic curve feeds
 * it a repeating fraction of time. The easing functions are also tested directly, with tolerances
 * tight enough to show that they read a sine table instead of computing the exact sine.
 */
#include "game/play/curves/Easing.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Sets no easing, so the fraction maps straight to 10 + 10 * fraction.
Interpolator TenToTwenty()
{
    Interpolator line;
    line.inputStart = 0.0f;
    line.inputEnd = 1.0f;
    line.outputStart = 10.0f;
    line.outputEnd = 20.0f;
    return line;
}

TEST(Interpolator, MapsTheClampedInputRange)
{
    const Interpolator line = TenToTwenty();
    struct Case {
        float x;
        float result;
    };
    // NaN passes through ordinary comparisons unnoticed, so it has its own row: it must give the
    // start value.
    const Case cases[] = {{0.5f, 15.0f}, {-1.0f, 10.0f}, {2.0f, 20.0f}, {0.0f, 10.0f}, {1.0f, 20.0f}, {kNaN, 10.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(line.Evaluate(c.x), c.result) << c.x;

    Interpolator falling = line;
    // The input may run downwards: 3.5 is a quarter of the way from 4 to 2, giving 12.5, and 1
    // lies past the end.
    falling.inputStart = 4.0f;
    falling.inputEnd = 2.0f;
    EXPECT_FLOAT_EQ(falling.Evaluate(3.5f), 12.5f);
    EXPECT_FLOAT_EQ(falling.Evaluate(1.0f), 20.0f);
}

TEST(Interpolator, EasesTheClampedFractionWithItsParameter)
{
    Interpolator line = TenToTwenty();
    line.easing = [](float t, float parameter) { return t * parameter; };
    line.parameter = 3.0f;
    // The fraction 0.5 is eased to 1.5, so the output is 10 + 15 = 25.
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 25.0f);
    // The fraction is clamped before the easing; the eased output is not.
    EXPECT_FLOAT_EQ(line.Evaluate(7.0f), 40.0f);

    line.easing = EaseSineRatio;
    line.parameter = 90.0f;
    EXPECT_NEAR(line.Evaluate(0.5f), 17.060216f, 1e-5f);
}

TEST(Interpolator, AnEmptyInputRangeStepsAfterItsStart)
{
    Interpolator step = TenToTwenty();
    // Equal ends would mean dividing by zero. The curve steps instead, and the start itself still
    // belongs to the lower side.
    step.inputStart = step.inputEnd = 1.0f;
    EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 10.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 20.0f);
}

TEST(PeriodicCurve, RepeatsFromItsStartUntilItsEnd)
{
    PeriodicCurve curve;
    curve.startTime = 1.0f;
    curve.endTime = 0.0f;  // never ends
    curve.period = 2.0f;
    // Lies outside the 0 to 1 output, so a resting curve cannot be mistaken for a running one.
    curve.restValue = -1.0f;
    curve.interpolator.inputEnd = 1.0f;
    curve.interpolator.outputEnd = 1.0f;

    struct Case {
        float time;
        float result;
    };
    // At time 4, 3 units have passed since the start; less one period of 2 that leaves 1, a
    // fraction of 0.5. At 1000.5 the remainder is 1.5, hence 0.75. The start time itself still
    // rests.
    const Case endless[] = {{4.0f, 0.5f}, {1.0f, -1.0f}, {0.0f, -1.0f}, {2.0f, 0.5f}, {1000.5f, 0.75f}};
    for (const Case& c : endless)
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.result) << c.time;

    curve.endTime = 1.0f;  // not after the start: still endless
    EXPECT_FLOAT_EQ(curve.Evaluate(100.0f), 0.5f);

    curve.endTime = 5.0f;
    // Two whole periods have passed, so the fraction is back at 0. A curve that had already ended
    // would give -1.
    EXPECT_FLOAT_EQ(curve.Evaluate(5.0f), 0.0f);  // the end itself still runs
    EXPECT_FLOAT_EQ(curve.Evaluate(5.5f), -1.0f);

    for (const float period : {0.0f, -2.0f, kNaN}) {
        // Time 2 lies inside the run, so the rest value can only come from the unusable period.
        curve.period = period;
        EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), -1.0f) << period;
    }
}

TEST(EaseDampedWave, FadesToZeroAtTheEnd)
{
    for (const float k : {0.0f, 1.0f, 3.5f, 10.0f, 1000.0f}) {
        EXPECT_FLOAT_EQ(EaseDampedWave(1.0f, k), 0.0f) << k;
        EXPECT_FLOAT_EQ(EaseDampedWave(0.0f, k), 0.0f) << k;
    }

    struct Case {
        float t;
        float k;
        float result;
    };
    // Angles count 65536 to a turn and wrap: 88941 - 65536 = 23405, and -8192 becomes 57344.
    const Case cases[] = {
        {0.5f, 2.0f, 0.42365381f},  // angle 22235
        {0.5f, 4.0f, 0.39132589f},  // 88941 wraps to 23405
        {0.25f, 3.0f, 0.70380306f},  // angle 20077
        {-0.5f, 2.0f, -1.0606651f},  // -8192 is kept as 57344
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseDampedWave(c.t, c.k), c.result, 1e-6f) << c.t << " " << c.k;
}

TEST(EaseSineRatio, RunsFromZeroToOneOnTheSineTable)
{
    // At t = 1 both sines read the same table entry, so the ratio is 1 even at 180 degrees, where
    // an exact sine would be zero.
    for (const float degrees : {90.0f, -90.0f, 30.0f, 45.0f, 180.0f, 359.0f}) {
        EXPECT_FLOAT_EQ(EaseSineRatio(1.0f, degrees), 1.0f) << degrees;
        EXPECT_FLOAT_EQ(EaseSineRatio(0.0f, degrees), 0.0f) << degrees;
    }

    struct Case {
        float t;
        float degrees;
        float result;
    };
    // With 4096 entries a turn, one entry covers 16 angle units. That is why 0.05 degrees, 9
    // units, reads entry 0 and falls back to linear.
    const Case cases[] = {
        {0.5f, 90.0f, 0.70602161f},  // table entries 511 over 1023
        {0.25f, 45.0f, 0.27419224f},  // 127 over 511
        {0.5f, -90.0f, -0.70710820f},  // -90 degrees is the angle 49156
        {0.25f, 0.0f, 0.25f},  // a zero sine eases linearly
        {0.5f, 0.05f, 0.5f},  // 9 units still read entry 0
    };
    // An exact sine would give 0.707107 in the first row, about 0.001 off, so this tolerance
    // detects a change of table or rounding.
    for (const Case& c : cases)
        EXPECT_NEAR(EaseSineRatio(c.t, c.degrees), c.result, 1e-6f) << c.t << " " << c.degrees;
}

}  // namespace
