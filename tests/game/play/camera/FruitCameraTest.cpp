/*
 * Exercises the camera by setting its targets or starting a shake, stepping Update by a chosen
 * time and reading the resulting pan, zoom and offsets. Update must run before the pan, zoom or
 * TransformPoint reflect a change. Shake and transition are separate influences that both end up
 * in the view, so they are checked alone first and then together in the round trip.
 */
#include "game/play/camera/FruitCamera.h"

#include "engine/core/GameRandom.h"
#include "engine/render/MatrixManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class FruitCameraTest : public ::testing::Test {
protected:
    // A fixed seed makes any random draw repeat from run to run.
    void SetUp() override { GlobalRandom.Seed(1234); }
    FruitCamera m_camera;
};

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance)
{
    // The tolerance holds for each axis and not for the distance. A NaN fails every comparison and
    // so counts as a mismatch.
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
        std::abs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(FruitCameraTest, AtRestTheCameraMapsPointsUnchangedAndAppliesTheNeutralView)
{
    m_camera.Update(0.016f);
    EXPECT_EQ(m_camera.m_zoom, 1.0f);
    EXPECT_EQ(m_camera.m_roll, 0);
    EXPECT_TRUE(m_camera.m_pan.Equals({}));
    const Vector3 p = {12.5f, -40.0f, 3.0f};
    // The second argument picks the direction: true maps a point forward and false maps it back.
    // At rest both must return it unchanged.
    EXPECT_TRUE(m_camera.TransformPoint(p, true, true).Equals(p));
    EXPECT_TRUE(m_camera.TransformPoint(p, false, false).Equals(p));

    m_camera.Apply(CameraView::Camera);
    // Copied because the next Apply replaces the current matrices.
    const Matrix44 view = MatrixManager::View().current;
    const Matrix44 projection = MatrixManager::Projection().current;
    m_camera.Apply(CameraView::Neutral);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(view.m[r][c], MatrixManager::View().current.m[r][c]);
            EXPECT_EQ(projection.m[r][c], MatrixManager::Projection().current.m[r][c]);
        }
}

TEST_F(FruitCameraTest, ShakePushesAlongItsDirectionThenSettles)
{
    m_camera.Shake(1, 0, 0, 1.6f, 2.0f);
    // A step of zero seconds still moves the offset 0.4 of the way to its target: 18 * 0.4 = 7.2.
    m_camera.Update(0.0f);
    EXPECT_FLOAT_EQ(m_camera.m_shakeTarget.x, 18.0f);
    EXPECT_FLOAT_EQ(m_camera.m_shakeOffset.x, 7.2f);
    EXPECT_FLOAT_EQ(m_camera.m_shakeOffset.y, 0.0f);
    EXPECT_FLOAT_EQ(m_camera.m_pan.x, 7.2f);

    m_camera.Shake(0, -1, 0, 1.0f, 1.0f);
    // A full turn is 0x10000, so straight down is three quarters of it, 0xC000.
    EXPECT_EQ(m_camera.m_shakeAngle, 0xC000);

    // Once the timer has run out the offset decays per call and snaps to 0.
    m_camera.RestoreShake(0.0f, 1.0f);
    m_camera.m_shakeOffset = {1.0f, 0.0f};
    float expected = 1.0f;
    // Each call keeps 0.8 of the offset. From 1 it takes 21 calls to fall below 0.01 (about
    // 0.0092) and the 22nd sets it to 0, so 30 calls are enough.
    for (int i = 0; i < 30 && m_camera.m_shakeOffset.x != 0.0f; ++i) {
        m_camera.Update(0.1f);
        expected = expected > 0.01f ? expected * 0.8f : 0.0f;
        EXPECT_FLOAT_EQ(m_camera.m_shakeOffset.x, expected);
    }
    EXPECT_EQ(m_camera.m_shakeOffset.x, 0.0f);
}

TEST_F(FruitCameraTest, AShakeThatCannotRunOnlyDecays)
{
    // The pairs are timer and duration: nothing left, negative values, no duration, a timer longer
    // than its duration, and NaN in either place. A shake that divided by the duration or trusted
    // the timer would fail on one of them.
    const float cases[][2] = {{0.0f, 0.0f}, {-1.0f, -1.0f}, {0.5f, 0.0f}, {3.0f, 1.0f}, {NAN, 1.0f}, {1.0f, NAN}};
    for (const auto& [timer, duration] : cases) {
        FruitCamera camera;
        camera.m_shakeOffset = {2.0f, -2.0f};
        camera.RestoreShake(timer, duration);
        camera.Update(0.016f);
        // One decay step and no push: 2 * 0.8 = 1.6.
        EXPECT_FLOAT_EQ(camera.m_shakeOffset.x, 1.6f) << timer << " / " << duration;
        EXPECT_FLOAT_EQ(camera.m_shakeOffset.y, -1.6f);
        EXPECT_TRUE(std::isfinite(camera.m_pan.x));
    }
    FruitCamera shaken;
    shaken.Shake(1, 0, 0, 0.0f, 2.0f);
    shaken.Update(0.016f);
    EXPECT_EQ(shaken.m_shakeOffset.x, 0.0f) << "a shake of no length does not push";
}

TEST_F(FruitCameraTest, TransitionsRiseAndFallAndCallBackOnArrival)
{
    static int calls = 0;
    // The counter is static so that the lambda can reach it without a capture, and it must be
    // cleared in case the test runs more than once.
    calls = 0;
    m_camera.m_onTransitionDone = Brimsel::Delegate0<void>([] { ++calls; });
    m_camera.m_transition = CameraTransition::ZoomIn;
    m_camera.m_zoomTarget = 0.5f;
    m_camera.Update(0.1f);
    // Zooming in gains 3 per second. The value is eased before use: 1 - 0.7 * 0.7 = 0.51, which
    // gives a zoom of 0.745.
    EXPECT_FLOAT_EQ(m_camera.m_transitionValue, 0.3f);
    EXPECT_FLOAT_EQ(m_camera.m_zoom, 1.0f - 0.5f * 0.51f);
    m_camera.Update(0.1f);
    m_camera.Update(0.1f);
    EXPECT_EQ(calls, 0);
    // Three steps reach 0.9; the fourth would pass 1, so it is held there and the callback fires.
    m_camera.Update(0.1f);
    EXPECT_EQ(m_camera.m_transitionValue, 1.0f);
    EXPECT_EQ(calls, 1);
    m_camera.Update(0.1f);
    EXPECT_EQ(calls, 1) << "nothing more once arrived";

    m_camera.m_transition = CameraTransition::ZoomOut;
    m_camera.Update(0.05f);
    // The way out is faster, at 10 per second, so 0.05 s takes off half.
    EXPECT_FLOAT_EQ(m_camera.m_transitionValue, 0.5f);
    m_camera.Update(0.05f);
    EXPECT_EQ(m_camera.m_transitionValue, 0.0f);
    EXPECT_EQ(calls, 2);

    m_camera.m_transition = CameraTransition::ZoomIn;
    m_camera.m_transitionValue = 0.5f;
    m_camera.RestoreShake(1.0f, 2.0f);
    // Negative time undoes progress at the same rate, 0.5 - 0.3 = 0.2, and gives the shake timer
    // back the 0.1 s.
    m_camera.Update(-0.1f);
    EXPECT_FLOAT_EQ(m_camera.m_transitionValue, 0.2f) << "a bomb countdown runs the camera backwards";
    EXPECT_FLOAT_EQ(m_camera.m_shakeTimer, 1.1f);
}

TEST_F(FruitCameraTest, TransformPointRoundTripsWithAndWithoutShake)
{
    m_camera.m_transition = CameraTransition::ZoomIn;
    m_camera.m_panTarget = {40.0f, -25.0f, 0.0f};
    m_camera.m_zoomTarget = 0.6f;
    m_camera.m_rollTarget = 30.0f;
    m_camera.Update(0.2f);
    m_camera.Shake(0.3f, 1.0f, 0, 1.0f, 1.5f);
    // The shake moves the offset only in an update, so this one has to follow the call to Shake.
    m_camera.Update(0.05f);
    // If the transition or the shake were idle, the round trip would prove nothing about it.
    ASSERT_GT(m_camera.m_transitionValue, 0.0f);
    ASSERT_NE(m_camera.m_shakeOffset.x, 0.0f);

    const Vector3 points[] = {{0, 0, 0}, {100, 50, 0}, {-230, 170, 5}, {12.5f, -80, -3}};
    for (bool withShake : {false, true}) {
        for (const Vector3& p : points) {
            const Vector3 world = m_camera.TransformPoint(p, true, withShake);
            EXPECT_FALSE(world.Equals(p));
            // Each direction reads the sine table on its own: a step of the
            // table is 1/4096 of a turn.
            EXPECT_TRUE(Near(m_camera.TransformPoint(world, false, withShake), p, 0.5f)) << withShake;
        }
    }
    // The origin shows that the shake is added after zoom and roll: the two results differ by the
    // plain offset, neither scaled nor turned.
    const Vector3 shaken = m_camera.TransformPoint({0, 0, 0}, true, true);
    const Vector3 still = m_camera.TransformPoint({0, 0, 0}, true, false);
    EXPECT_NEAR(shaken.x - still.x, m_camera.m_shakeOffset.x, 1e-4f);
    EXPECT_NEAR(shaken.y - still.y, m_camera.m_shakeOffset.y, 1e-4f);
}

}  // namespace
