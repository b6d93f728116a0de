#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/Vector.h"

#include <cstdint>

// The transforms of fixed-function drawing: four stacks of matrices that every
// drawing routine edits and then uploads with MatrixManager::Apply.

// One stack: up to 32 saved matrices below the one in force.
struct MatrixStack {
    static constexpr std::uint8_t kCapacity = 32;

    Matrix44 saved[kCapacity];
    Matrix44 current;
    std::uint8_t depth = 0;

    MatrixStack() { Reset(); }

    // Depth 0 with saved[0] and current the identity.
    void Reset();
    // Refused (false, nothing changes) when 32 matrices are saved already.
    bool Push();
    // Refused (false, nothing changes) at depth 0.
    bool Pop();
    void LoadIdentity() { current = Matrix44::Identity(); }
    // current = current x rotation about Z, through the sine table.
    void RotateZ(float degrees);
};

enum MatrixStackIndex : int {
    kProjectionStack = 0,
    kViewStack = 1,
    kWorldStack = 2,
    kTextureStack = 3,
    kMatrixStackCount = 4,
};

class MatrixManager {
public:
    virtual ~MatrixManager();

    // The stacks of the one global manager. An index outside 0..3 gives the world stack.
    static MatrixStack& GetStack(int index);
    static MatrixStack& Projection() { return GetStack(kProjectionStack); }
    static MatrixStack& View() { return GetStack(kViewStack); }
    static MatrixStack& World() { return GetStack(kWorldStack); }
    static MatrixStack& Texture() { return GetStack(kTextureStack); }

    static void Reset();
    // An index outside 0..3 is ignored.
    static void ResetStack(int index);
    // Uploads view and projection (unless worldOnly), then world and texture
    // stage 0, every time. Does nothing while no device is ready.
    static void Apply(bool worldOnly);

    static void SetOrthoProjection(float top, float bottom, float left, float right, float nearZ, float farZ);
    // Does not upload.
    static void SetViewLookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
    static void TranslateWorld(const Vector3& v);
    static void ScaleWorld(const Vector3& s);

private:
    MatrixManager() = default;
    static MatrixManager& GetInstance();

    MatrixStack m_stacks[kMatrixStackCount];
};

// x from left..right, y from bottom..top to -1..1 and z from near..far to 0..1.
void BuildOrthographicMatrix(Matrix44& out, float top, float bottom, float left, float right, float nearZ, float farZ);
// a and b: sine and cosine of the vertical angle; eye z from -near..-far to -1..1.
void BuildPerspectiveMatrix(Matrix44& out, float a, float b, float aspect, float nearZ, float farZ, float handedness);
// Right-handed look-at, as a 4 x 3 block.
void BuildLookAtMatrix(Matrix43& out, const Vector3& eye, const Vector3& target, const Vector3& up);
