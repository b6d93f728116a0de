#pragma once

#include "engine/core/ScalarMath.h"

// Float vectors. The operations write into their first argument and return
// it, so that calls can be chained without temporaries.

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    static Vector2& Add(Vector2& out, const Vector2& a, const Vector2& b);
    static Vector2& Subtract(Vector2& out, const Vector2& a, const Vector2& b);
    static Vector2& Scale(Vector2& out, const Vector2& v, float s);

    // Makes the vector unit length and returns its old length; see Vector3.
    float Normalize();
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static Vector3& Add(Vector3& out, const Vector3& a, const Vector3& b);
    static Vector3& Subtract(Vector3& out, const Vector3& a, const Vector3& b);
    static Vector3& Scale(Vector3& out, const Vector3& v, float s);
    // No test for zero: the caller knows its divisor.
    static Vector3& Divide(Vector3& out, const Vector3& v, float s);
    static Vector3& MultiplyComponents(Vector3& out, const Vector3& v, const Vector3& w);
    static Vector3& Negate(Vector3& out, const Vector3& v);
    static Vector3& Cross(Vector3& out, const Vector3& a, const Vector3& b);
    static Vector3& Min(Vector3& out, const Vector3& a, const Vector3& b);
    static Vector3& Max(Vector3& out, const Vector3& a, const Vector3& b);

    // Exact float comparison of all three components.
    bool Equals(const Vector3& other) const;
    float LengthSquared() const;
    float Length() const;

    // Makes the vector unit length and returns its old length. The zero
    // vector is left alone and gives 0. A vector so short that its squares
    // underflow is scaled up until they do not, made unit length, and also
    // gives 0.
    float Normalize();
};

// a + (b - a) x t.
Vector3& LerpVector3(Vector3& out, const Vector3& a, const Vector3& b, float t);
Vector3& InterpolateVector3(Vector3& out, const Vector3& a, const Vector3& b, float t);
Vector2& InterpolateVector2(Vector2& out, const Vector2& a, const Vector2& b, float t);
