/*
 * Checks the matrix stacks, the projection and view builders, and the camera that drives them,
 * against hand-worked matrices and the transforms a device ends up holding. The stack and
 * projection builder tests use local objects, while the later ones write to the stacks that
 * MatrixManager shares through static calls, so they reset or overwrite a stack before relying on
 * it. The fixture tests go one step further: a stack is filled, an upload is triggered, and the
 * result is read back from m_device. Points are row vectors multiplied from the left, which puts
 * translation in row 3.
 */
#include "DrawingTestDevice.h"

#include "engine/core/Angle16.h"
#include "engine/render/BrimselCamera.h"
#include "engine/render/MatrixManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Platform::TransformKind;

// Gives the sixteen entries different values, so a transposed or shifted copy fails the
// comparison. Numbered(1) holds 1 to 16 and Numbered(2) holds 2 to 17: the ranges overlap, but no
// position has the same value in both.
Matrix44 Numbered(float base)
{
    Matrix44 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = base + static_cast<float>(r * 4 + c);
    return m;
}

// Exact comparison of every entry (0 and -0 alike).
bool Same(const float* a, const float* b)
{
    // A NaN equals nothing, itself included, so a matrix that contains one does not even match its
    // own copy.
    for (int i = 0; i < 16; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}
// Reads sixteen floats onward from m[0][0], which relies on the four rows lying next to each other
// in memory.
bool Same(const Matrix44& a, const Matrix44& b) { return Same(&a.m[0][0], &b.m[0][0]); }
// Both sides are walked in the same flat order, so this also shows that an upload keeps the row
// and column layout.
bool Same(const Platform::Matrix4& a, const Matrix44& b) { return Same(a.m, &b.m[0][0]); }

// (x, y, z, 1) x m, divided by w.
Vector3 Project(const Matrix44& m, float x, float y, float z)
{
    const float in[4] = {x, y, z, 1.0f};
    float out[4] = {};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[c] += in[r] * m.m[r][c];
    // There is no guard for w = 0. Under the perspective matrices below w is z times m[2][3], so
    // callers must pass a point with a nonzero z.
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void ExpectNear(const Vector3& actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
    EXPECT_NEAR(actual.z, z, tolerance);
}

TEST(MatrixStack, PushBeyondThirtyTwoAndPopAtDepthZeroAreRefused)
{
    MatrixStack stack;
    // Popping an empty stack must report false and leave both the depth and the current matrix as
    // they were.
    EXPECT_FALSE(stack.Pop());
    EXPECT_EQ(stack.depth, 0);
    EXPECT_TRUE(Same(stack.current, Matrix44::Identity()));

    // The depth counts saved copies; the current matrix is held beside them. With 32 saved there
    // is still a 33rd matrix to work on.
    for (int i = 0; i < 32; ++i) {
        stack.current = Numbered(static_cast<float>(i));
        ASSERT_TRUE(stack.Push());
    }
    EXPECT_EQ(stack.depth, 32);
    // A value that was not saved before makes it visible if the refused push changes the current
    // matrix.
    stack.current = Numbered(100.0f);
    EXPECT_FALSE(stack.Push());
    EXPECT_EQ(stack.depth, 32);
    EXPECT_TRUE(Same(stack.current, Numbered(100.0f)));

    // Matrices come back last in, first out, so the first pop must bring Numbered(31) and the last
    // one Numbered(0).
    for (int i = 31; i >= 0; --i) {
        ASSERT_TRUE(stack.Pop());
        EXPECT_TRUE(Same(stack.current, Numbered(static_cast<float>(i))));
    }
    EXPECT_FALSE(stack.Pop());
    EXPECT_TRUE(Same(stack.current, Numbered(0.0f)));
}

TEST(MatrixStack, PushLoadIdentityEditPopRestoresExactly)
{
    MatrixStack stack;
    // The entries 0.25 to 15.25 are exact in binary. The edits after the push can only be undone
    // exactly by restoring the saved copy, not by applying inverse operations.
    stack.current = Numbered(0.25f);
    const Matrix44 before = stack.current;
    ASSERT_TRUE(stack.Push());
    stack.LoadIdentity();
    stack.RotateZ(33.0f);
    stack.current.Scale(2, 3, 4);
    ASSERT_TRUE(stack.Pop());
    EXPECT_TRUE(Same(stack.current, before));
}

TEST(MatrixStack, RotateZByNinetyDegreesUsesTableEntry1023)
{
    MatrixStack stack;
    // The table has 4096 steps to a turn, and 90 degrees lands on step 1023 instead of 1024. The
    // cosine is read a quarter turn further on, at 1023 + 1024 = 2047, so x is about 0.0015 where
    // exact arithmetic gives 0.
    stack.RotateZ(90.0f);
    const Vector3 p = Matrix44::TransformPoint(stack.current, Vector3{1, 0, 0});
    EXPECT_FLOAT_EQ(p.x, SineTable[2047]);
    EXPECT_NEAR(p.x, 0.0015f, 0.0001f);
    EXPECT_FLOAT_EQ(p.y, SineTable[1023]);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST(MatrixBuilders, OrthographicMatchesHandValues)
{
    Matrix44 m;
    // The bounds go in as top, bottom, left, right, near, far. A width of 640 and a height of 480
    // give the scales 2/640 and 2/480, and depth maps -1..1 to 0..1 as z * 0.5 + 0.5.
    BuildOrthographicMatrix(m, 240, -240, -320, 320, -1, 1);
    Matrix44 expected;
    expected.m[0][0] = 2.0f * (1.0f / 640.0f);
    expected.m[1][1] = 2.0f * (1.0f / 480.0f);
    expected.m[2][2] = 0.5f;
    expected.m[3][2] = 0.5f;
    expected.m[3][3] = 1.0f;
    EXPECT_TRUE(Same(m, expected));
    ExpectNear(Project(m, 320, 240, -1), 1, 1, 0);
    ExpectNear(Project(m, -320, -240, 1), -1, -1, 1);

    // Off centre: x 0..100 and y 0..50 to -1..1.
    BuildOrthographicMatrix(m, 50, 0, 0, 100, 0, 10);
    // The offset is -(100 + 0) / (100 - 0) = -1 for x, and likewise for y. The depth scale is 1 /
    // (10 - 0) = 0.1, with no depth offset because near is 0.
    EXPECT_FLOAT_EQ(m.m[3][0], -1.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], -1.0f);
    EXPECT_FLOAT_EQ(m.m[2][2], 0.1f);
    EXPECT_FLOAT_EQ(m.m[3][2], 0.0f);
    ExpectNear(Project(m, 100, 50, 10), 1, 1, 1);
}

TEST(MatrixBuilders, PerspectiveMatchesHandValues)
{
    const float a = std::sin(3.14159265f / 4);
    const float b = std::cos(3.14159265f / 4);
    Matrix44 m;
    // The angle is passed as its sine and cosine, followed by aspect, near, far and handedness.
    // The sine is a divisor, so it must not be 0.
    BuildPerspectiveMatrix(m, a, b, 1.0f, 1.0f, 1000.0f, 1.0f);
    const float k = 1.0f / (1.0f - 1000.0f);
    Matrix44 expected;
    expected.m[0][0] = b / a;
    expected.m[1][1] = b / a;
    expected.m[2][2] = 1001.0f * k;
    expected.m[2][3] = -1.0f;
    expected.m[3][2] = 2000.0f * k;
    EXPECT_TRUE(Same(m, expected));
    EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6f);
    // At z = -1 the depth is (-1001 + 2000) * k = -1 with w = 1, and at z = -1000 it is 1000 /
    // 1000 = 1. Perspective depth therefore runs from -1 to 1, unlike the 0 to 1 of the
    // orthographic builder.
    EXPECT_NEAR(Project(m, 0, 0, -1).z, -1.0f, 1e-5f);
    EXPECT_NEAR(Project(m, 0, 0, -1000).z, 1.0f, 1e-5f);

    // Handedness scales the cotangent and the depth terms; m23 is -h.
    BuildPerspectiveMatrix(m, a, b, 2.0f, 1.0f, 1000.0f, -1.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], -(b / a));
    EXPECT_FLOAT_EQ(m.m[0][0], -(b / a) / 2.0f);
    EXPECT_FLOAT_EQ(m.m[2][2], 1001.0f * -k);
    EXPECT_FLOAT_EQ(m.m[2][3], 1.0f);
}

TEST(MatrixBuilders, LookAtFromZOneIsIdentityMovedBack)
{
    MatrixManager::Reset();
    // From (0, 0, 1) towards the origin the camera's axes coincide with the world's, so only the
    // move by -1 along z remains. The view looks down its own -z.
    MatrixManager::SetViewLookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
    Matrix44 expected = Matrix44::Identity();
    expected.m[3][2] = -1.0f;
    EXPECT_TRUE(Same(MatrixManager::View().current, expected));

    // Looking down -x from (5, 0, 0): the eye's right is -z.
    MatrixManager::SetViewLookAt({5, 0, 0}, {0, 0, 0}, {0, 1, 0});
    // The target lies five units ahead, hence z = -5. A point one unit along world -z from the eye
    // lands at x = 1.
    ExpectNear(Matrix44::TransformPoint(MatrixManager::View().current, {0, 0, 0}), 0, 0, -5);
    ExpectNear(Matrix44::TransformPoint(MatrixManager::View().current, {5, 0, -1}), 1, 0, 0);
}

TEST(MatrixBuilders, WorldEditsApplyAfterTheCurrentMatrix)
{
    MatrixManager::Reset();
    // The point is scaled to (2, 3, 4) first and then moved to (12, 23, 34). Applied the other way
    // round the edits would give (22, 63, 124).
    MatrixManager::ScaleWorld({2, 3, 4});
    MatrixManager::TranslateWorld({10, 20, 30});
    ExpectNear(Matrix44::TransformPoint(MatrixManager::World().current, {1, 1, 1}), 12, 23, 34);
    MatrixManager::ResetStack(kWorldStack);
    EXPECT_TRUE(Same(MatrixManager::World().current, Matrix44::Identity()));
}

using MatrixApplyTest = NullDeviceTest;

TEST_F(MatrixApplyTest, ApplyUploadsTheFourTransformsAndWorldOnlyKeepsViewAndProjection)
{
    MatrixManager::Projection().current = Numbered(1);
    MatrixManager::View().current = Numbered(2);
    MatrixManager::World().current = Numbered(3);
    MatrixManager::Texture().current = Numbered(4);
    MatrixManager::Apply(false);
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::Projection), Numbered(1)));
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::View), Numbered(2)));
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::World), Numbered(3)));
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::Texture0), Numbered(4)));

    // New values go into the four stacks, so a transform that was skipped can be told from one
    // that was sent. The world-only form still uploads the texture matrix along with the world
    // matrix.
    MatrixManager::Projection().current = Numbered(5);
    MatrixManager::View().current = Numbered(6);
    MatrixManager::World().current = Numbered(7);
    MatrixManager::Texture().current = Numbered(8);
    MatrixManager::Apply(true);
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::Projection), Numbered(1)));
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::View), Numbered(2)));
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::World), Numbered(7)));
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::Texture0), Numbered(8)));
}

TEST_F(MatrixApplyTest, ApplyWithoutADeviceDoesNothing)
{
    // The fixture still owns the device after it is taken from the display manager, so its
    // transforms and call log can show that nothing reached it.
    Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
    MatrixManager::World().current = Numbered(9);
    MatrixManager::Apply(false);
    MatrixManager::SetOrthoProjection(1, -1, -1, 1, 0, 1);
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::World), Matrix44::Identity()));
    EXPECT_TRUE(m_device.GetCallLog().empty());
}

using CameraTest = NullDeviceTest;

TEST_F(CameraTest, ScreenSpaceIsCentredWithPixelUnits)
{
    struct Case {
        std::int32_t width, height;
        float halfWidth, halfHeight;
    };
    // The odd size shows that halving is done in whole pixels: 1023 / 2 gives 511, not 511.5.
    for (const Case c : {Case{1024, 768, 512, 384}, Case{1023, 767, 511, 383}}) {
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, c.height, 0, c.width);
        // Set again on each pass, because applying the screen space resets the world stack after
        // the upload.
        MatrixManager::World().current = Numbered(3);
        Brimsel::BrimselCamera camera;
        camera.ApplyScreenSpace();
        Matrix44 expected;
        BuildOrthographicMatrix(expected, c.halfHeight, -c.halfHeight, -c.halfWidth, c.halfWidth, -1.0f, 1000.0f);
        EXPECT_TRUE(Same(MatrixManager::Projection().current, expected));
        EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::Projection), expected));
        Matrix44 view = Matrix44::Identity();
        // The screen-space view is an identity moved back by one unit.
        view.m[3][2] = -1.0f;
        EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::View), view));
        // Uploaded as it was, then reset for the next object.
        EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::World), Numbered(3)));
        EXPECT_TRUE(Same(MatrixManager::World().current, Matrix44::Identity()));
    }
    Matrix44 projection;
    BuildOrthographicMatrix(projection, 384, -384, -512, 512, -1.0f, 1000.0f);
    // Half a screen from the centre reaches the edge of clip space, and z from -1 to 1000 maps to
    // depth 0 to 1.
    ExpectNear(Project(projection, 512, 384, -1), 1, 1, 0);
    ExpectNear(Project(projection, -512, -384, 1000), -1, -1, 1);
}

TEST_F(CameraTest, PerspectiveTakesTheVerticalAngleThroughTheSineTable)
{
    Brimsel::BrimselCamera camera;
    camera.SetProjection(1, 1000, 45, 45);
    camera.SetPosition({0, 0, 10});
    camera.ApplyPerspective();
    const Matrix44& projection = MatrixManager::Projection().current;
    // An angle of 45 degrees lands on entry 511, one short of 512, and the cosine is read 1024
    // entries later. The cotangent is therefore about 1.003 instead of 1. The angle is used as
    // given, without halving.
    EXPECT_FLOAT_EQ(projection.m[1][1], SineTable[511 + 1024] / SineTable[511]);
    EXPECT_NEAR(projection.m[1][1], 1.003f, 0.0005f);
    EXPECT_FLOAT_EQ(projection.m[0][0], projection.m[1][1]);
    EXPECT_TRUE(Same(m_device.GetTransform(TransformKind::Projection), projection));
    // With only a position set, the camera looks along -z, so the origin is ten units ahead of it.
    ExpectNear(Matrix44::TransformPoint(MatrixManager::View().current, {0, 0, 0}), 0, 0, -10);
    EXPECT_TRUE(Same(MatrixManager::World().current, Matrix44::Identity()));
    EXPECT_FLOAT_EQ(camera.GetAspectRatio(), 1.0f);
}

}  // namespace
