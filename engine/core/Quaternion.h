#pragma once

#include "engine/core/Angle16.h"
#include "engine/core/Matrix.h"

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The Hamilton product a b.
    static Quaternion Multiply(const Quaternion& a, const Quaternion& b);
    // A turn by angle about axis, read from the sine table at the half angle.
    static Quaternion FromAxisAngle16(Angle16 angle, const Vector3& axis);

    // Divides by the length; a result whose w is exactly 0 becomes the identity.
    void Normalize();
    // Rotation of a unit quaternion, zero translation.
    Matrix44 ToMatrix44() const;
    // The same rotation with a diagonal that needs no unit length.
    Matrix33 ToMatrix33Homogeneous() const;
};
