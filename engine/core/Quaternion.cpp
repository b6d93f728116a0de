/*
 * Makes rotations from table angles, chains them and turns them into matrices for row vectors. For
 * unit quaternions the matrix of Multiply(a, b) equals a's matrix times b's, so a's turn acts
 * first.
 */
#include "engine/core/Quaternion.h"

Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b)
{
    Quaternion out;
    out.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    out.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
    out.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
    out.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    return out;
}

Quaternion Quaternion::FromAxisAngle16(Angle16 angle, const Vector3& axis)
{
    const unsigned half = angle / 32u;  // the half angle as a table index, 0 to 2047
    // 1024 entries are a quarter turn, which makes the sine a cosine. An angle of 16384 gives half
    // = 512, an eighth of a turn, where s and w are both about 0.707. The axis must have unit
    // length for the result to have it.
    const float w = SineTable[half + 1024u];
    if (w == 0.0f)
        return Quaternion{};
    const float s = SineTable[half];
    return Quaternion{axis.x * s, axis.y * s, axis.z * s, w};
}

void Quaternion::Normalize()
{
    const float length = SqrtF(x * x + y * y + z * z + w * w);
    x /= length;
    y /= length;
    z /= length;
    w /= length;
    if (w == 0.0f)
        *this = Quaternion{};
}

Matrix44 Quaternion::ToMatrix44() const
{
    Matrix44 out;
    auto& m = out.m;
    m[0][0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
    m[0][1] = 2.0f * x * y - 2.0f * w * z;
    m[0][2] = 2.0f * x * z + 2.0f * w * y;
    m[1][0] = 2.0f * x * y + 2.0f * w * z;
    m[1][1] = 1.0f - 2.0f * x * x - 2.0f * z * z;
    m[1][2] = 2.0f * y * z - 2.0f * w * x;
    m[2][0] = 2.0f * x * z - 2.0f * w * y;
    m[2][1] = 2.0f * y * z + 2.0f * w * x;
    m[2][2] = 1.0f - 2.0f * x * x - 2.0f * y * y;
    m[3][3] = 1.0f;
    return out;
}

// For a quaternion of length L every entry is L * L times that of the rotation, because the 1 of
// the unit form is replaced by ww + xx + yy + zz. (0, 0, 0, 2) gives a diagonal of 4.
Matrix33 Quaternion::ToMatrix33Homogeneous() const
{
    Matrix33 out;
    auto& m = out.m;
    const float ww = w * w;
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    m[0][0] = ww + xx - yy - zz;
    m[0][1] = 2.0f * x * y - 2.0f * w * z;
    m[0][2] = 2.0f * x * z + 2.0f * w * y;
    m[1][0] = 2.0f * x * y + 2.0f * w * z;
    m[1][1] = ww + yy - xx - zz;
    m[1][2] = 2.0f * y * z - 2.0f * w * x;
    m[2][0] = 2.0f * x * z - 2.0f * w * y;
    m[2][1] = 2.0f * y * z + 2.0f * w * x;
    m[2][2] = ww + zz - xx - yy;
    return out;
}
