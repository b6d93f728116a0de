/*
 * Does component-wise arithmetic, length and interpolation on two- and three-float vectors. The
 * static operations and the free interpolation functions keep no state: they write through out and
 * hand the same reference back, so one call's result can be the next call's argument. The length
 * methods build on each other, from the squared length to the length to Normalize, which is the
 * one operation here that changes the vector it is called on.
 */
#include "engine/core/Vector.h"

// Each line reads and writes one component only, so out may be a or b, as in Add(p, p, step). The
// other component-wise operations keep to this as well.
Vector2& Vector2::Add(Vector2& out, const Vector2& a, const Vector2& b)
{
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    return out;
}

Vector2& Vector2::Subtract(Vector2& out, const Vector2& a, const Vector2& b)
{
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    return out;
}

Vector2& Vector2::Scale(Vector2& out, const Vector2& v, float s)
{
    out.x = v.x * s;
    out.y = v.y * s;
    return out;
}

float Vector2::Normalize()
{
    // Without this exit the loop would never end, since scaling zero up leaves it zero.
    if (x == 0.0f && y == 0.0f)
        return 0.0f;
    bool scaled = false;
    for (;;) {
        // For (3, 4) the first pass finds 5, leaves (0.6, 0.8) and returns 5. For (1e-30, 0) the
        // square is 0 as a float until two scalings have made x about 1e-18; the result is (1, 0)
        // with 0 returned.
        const float length = SqrtF(x * x + y * y);
        if (length != 0.0f) {
            x /= length;
            y /= length;
            return scaled ? 0.0f : length;
        }
        // The squares underflowed: scale up, and report no usable length.
        x *= 1e6f;
        y *= 1e6f;
        scaled = true;
    }
}

Vector3& Vector3::Add(Vector3& out, const Vector3& a, const Vector3& b)
{
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
    return out;
}

Vector3& Vector3::Subtract(Vector3& out, const Vector3& a, const Vector3& b)
{
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
    return out;
}

Vector3& Vector3::Scale(Vector3& out, const Vector3& v, float s)
{
    out.x = v.x * s;
    out.y = v.y * s;
    out.z = v.z * s;
    return out;
}

// Divides three times instead of multiplying by 1 / s, so each component is rounded once and not
// twice.
Vector3& Vector3::Divide(Vector3& out, const Vector3& v, float s)
{
    out.x = v.x / s;
    out.y = v.y / s;
    out.z = v.z / s;
    return out;
}

Vector3& Vector3::MultiplyComponents(Vector3& out, const Vector3& v, const Vector3& w)
{
    out.x = v.x * w.x;
    out.y = v.y * w.y;
    out.z = v.z * w.z;
    return out;
}

Vector3& Vector3::Negate(Vector3& out, const Vector3& v)
{
    out.x = -v.x;
    out.y = -v.y;
    out.z = -v.z;
    return out;
}

Vector3& Vector3::Cross(Vector3& out, const Vector3& a, const Vector3& b)
{
    // Through temporaries, so that out may be one of the inputs.
    const float cx = a.y * b.z - a.z * b.y;
    const float cy = a.z * b.x - a.x * b.z;
    const float cz = a.x * b.y - a.y * b.x;
    out.x = cx;
    out.y = cy;
    out.z = cz;
    return out;
}

Vector3& Vector3::Min(Vector3& out, const Vector3& a, const Vector3& b)
{
    out.x = MinF(a.x, b.x);
    out.y = MinF(a.y, b.y);
    out.z = MinF(a.z, b.z);
    return out;
}

Vector3& Vector3::Max(Vector3& out, const Vector3& a, const Vector3& b)
{
    out.x = MaxF(a.x, b.x);
    out.y = MaxF(a.y, b.y);
    out.z = MaxF(a.z, b.z);
    return out;
}

// No tolerance: results that differ in the last bit are unequal, 0 equals -0, and a NaN component
// makes a vector unequal even to itself.
bool Vector3::Equals(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }

float Vector3::LengthSquared() const { return x * x + y * y + z * z; }

float Vector3::Length() const { return SqrtF(LengthSquared()); }

float Vector3::Normalize()
{
    // As in Vector2, only a nonzero vector may enter the loop, or it would not end.
    if (x == 0.0f && y == 0.0f && z == 0.0f)
        return 0.0f;
    bool scaled = false;
    for (;;) {
        const float length = SqrtF(LengthSquared());
        if (length != 0.0f) {
            x /= length;
            y /= length;
            z /= length;
            return scaled ? 0.0f : length;
        }
        // The squares underflowed: scale up, and report no usable length.
        x *= 1e6f;
        y *= 1e6f;
        z *= 1e6f;
        scaled = true;
    }
}

// t is not clamped, so values outside 0 to 1 extrapolate: from 2 to 6, t = 0.25 gives 3 and t =
// 1.5 gives 8. At t = 1 rounding can leave the result slightly off b.
Vector3& LerpVector3(Vector3& out, const Vector3& a, const Vector3& b, float t)
{
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = a.z + (b.z - a.z) * t;
    return out;
}

Vector3& InterpolateVector3(Vector3& out, const Vector3& a, const Vector3& b, float t)
{
    return LerpVector3(out, a, b, t);
}

Vector2& InterpolateVector2(Vector2& out, const Vector2& a, const Vector2& b, float t)
{
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    return out;
}
