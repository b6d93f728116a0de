/*
 * Keeps the projection, view, world and texture matrices in stacks and hands the current ones to
 * the device. Edits change only memory until Apply uploads them; SetOrthoProjection is the one
 * setter here that calls Apply itself. All static methods work on one global manager, so a change
 * made by one drawing routine stays in force for the next unless it is wrapped in Push and Pop.
 * The Build functions at the end are independent of that state and fill a matrix given by the
 * caller.
 */
#include "engine/render/MatrixManager.h"

#include "engine/core/Angle16.h"
#include "engine/render/DeviceAccess.h"
#include "platform/gfx/GraphicsDevice.h"

#include <cstring>

void MatrixStack::Reset()
{
    // Slots above saved[0] keep old values, which is harmless: Push overwrites a slot before Pop
    // can read it.
    depth = 0;
    saved[0] = Matrix44::Identity();
    current = Matrix44::Identity();
}

bool MatrixStack::Push()
{
    if (depth >= kCapacity)
        return false;
    // Depth is the next free slot. The first Push fills saved[0] and makes depth 1; the matching
    // Pop steps back to 0 and reads saved[0]. The current matrix is unchanged by a Push.
    saved[depth] = current;
    ++depth;
    return true;
}

bool MatrixStack::Pop()
{
    if (depth == 0)
        return false;
    --depth;
    current = saved[depth];
    return true;
}

void MatrixStack::RotateZ(float degrees)
{
    const Angle16 angle = Angle16FromDegrees(degrees);
    current.RotateZ(SinAngle16(angle), CosAngle16(angle));
}

MatrixManager::~MatrixManager() = default;

MatrixManager& MatrixManager::GetInstance()
{
    // Built on first use, so it is ready for any static initialiser that draws.
    static MatrixManager manager;
    return manager;
}

MatrixStack& MatrixManager::GetStack(int index)
{
    if (index < 0 || index >= kMatrixStackCount)
        index = kWorldStack;
    return GetInstance().m_stacks[index];
}

void MatrixManager::Reset()
{
    for (MatrixStack& stack : GetInstance().m_stacks)
        stack.Reset();
}

void MatrixManager::ResetStack(int index)
{
    // Unlike GetStack there is no fallback to the world stack, so a bad index can't wipe the world
    // matrices.
    if (index >= 0 && index < kMatrixStackCount)
        GetInstance().m_stacks[index].Reset();
}

namespace {

Platform::Matrix4 ToDevice(const Matrix44& matrix)
{
    Platform::Matrix4 out;
    // The raw copy needs both types to have the same size and element order; this checks the size.
    static_assert(sizeof(out.m) == sizeof(matrix.m));
    std::memcpy(out.m, matrix.m, sizeof(out.m));
    return out;
}

}  // namespace

void MatrixManager::Apply(bool worldOnly)
{
    Platform::GraphicsDevice* device = Brimsel::ReadyDevice();
    if (device == nullptr)
        return;
    const MatrixManager& manager = GetInstance();
    // With worldOnly, the device keeps the view and projection of the last full upload, so edits
    // to those two stacks don't show yet.
    if (!worldOnly) {
        device->SetTransform(Platform::TransformKind::View, ToDevice(manager.m_stacks[kViewStack].current));
        device->SetTransform(Platform::TransformKind::Projection, ToDevice(manager.m_stacks[kProjectionStack].current));
    }
    device->SetTransform(Platform::TransformKind::World, ToDevice(manager.m_stacks[kWorldStack].current));
    device->SetTransform(Platform::TransformKind::Texture0, ToDevice(manager.m_stacks[kTextureStack].current));
}

void MatrixManager::SetOrthoProjection(float top, float bottom, float left, float right, float nearZ, float farZ)
{
    // Replaces the current projection without saving it; a caller that needs the old one must Push
    // first. The upload also sends the view, world and texture matrices as they stand.
    BuildOrthographicMatrix(Projection().current, top, bottom, left, right, nearZ, farZ);
    Apply(false);
}

void MatrixManager::SetViewLookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Matrix43 lookAt;
    BuildLookAtMatrix(lookAt, eye, target, up);
    View().current = Matrix44::FromMatrix43(lookAt);
}

void MatrixManager::TranslateWorld(const Vector3& v)
{
    // The world matrices are affine, so applying a translation after them is
    // adding it to the translation row.
    float* row = World().current.m[3];
    row[0] += v.x;
    row[1] += v.y;
    row[2] += v.z;
}

void MatrixManager::ScaleWorld(const Vector3& s) { World().current.Scale(s.x, s.y, s.z); }

void BuildOrthographicMatrix(Matrix44& out, float top, float bottom, float left, float right, float nearZ, float farZ)
{
    // left and right, top and bottom, and nearZ and farZ must each differ, or a division by zero
    // results.
    const float inverseWidth = 1.0f / (right - left);
    const float inverseHeight = 1.0f / (top - bottom);
    out = Matrix44{};
    out.m[0][0] = 2.0f * inverseWidth;
    out.m[1][1] = 2.0f * inverseHeight;
    out.m[2][2] = 1.0f / (farZ - nearZ);
    out.m[3][0] = -(right + left) * inverseWidth;
    // With top 0 and bottom 480, m[1][1] is -1/240 and this is 1, so y = 0 maps to 1 and y = 480
    // to -1.
    out.m[3][1] = -(top + bottom) * inverseHeight;
    out.m[3][2] = nearZ / (nearZ - farZ);
    out.m[3][3] = 1.0f;
}

void BuildPerspectiveMatrix(Matrix44& out, float a, float b, float aspect, float nearZ, float farZ, float handedness)
{
    float k = 1.0f / (nearZ - farZ);
    // The cotangent of the angle, so a must not be 0. It scales y directly, and x after division
    // by the aspect.
    float s = b / a;
    if (handedness != 1.0f) {
        s *= handedness;
        k *= handedness;
    }
    out = Matrix44{};
    out.m[0][0] = s / aspect;
    out.m[1][1] = s;
    out.m[2][2] = (nearZ + farZ) * k;
    out.m[2][3] = -handedness;
    // With near 1, far 3 and handedness 1, k is -0.5, m[2][2] is -2 and this is -3. Eye z = -1
    // gives -1 over w = 1, and z = -3 gives 3 over w = 3, hence depths -1 and 1.
    out.m[3][2] = 2.0f * nearZ * farZ * k;
}

void BuildLookAtMatrix(Matrix43& out, const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Vector3 z;
    // Points from the target back to the eye, so the view looks along negative z. The two points
    // must differ, and up must not be parallel to this axis, or there is no direction to
    // normalise.
    Vector3::Subtract(z, eye, target);
    z.Normalize();
    Vector3 x;
    Vector3::Cross(x, up, z);
    x.Normalize();
    Vector3 y;
    // Needs no normalising, as z and x are already unit length and perpendicular.
    Vector3::Cross(y, z, x);

    const auto dot = [](const Vector3& p, const Vector3& q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    // The axes fill the columns, so multiplying a row vector gives its dot product with each axis.
    out.m[0][0] = x.x;
    out.m[0][1] = y.x;
    out.m[0][2] = z.x;
    out.m[1][0] = x.y;
    out.m[1][1] = y.y;
    out.m[1][2] = z.y;
    out.m[2][0] = x.z;
    out.m[2][1] = y.z;
    out.m[2][2] = z.z;
    // Moves the eye to the origin. With the eye at (0, 0, 5), the target at the origin and up
    // along y, this row is (0, 0, -5), which puts the target 5 units ahead.
    out.m[3][0] = -dot(x, eye);
    out.m[3][1] = -dot(y, eye);
    out.m[3][2] = -dot(z, eye);
}
