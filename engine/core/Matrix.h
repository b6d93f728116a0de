#pragma once

#include "engine/core/Vector.h"

// Row-vector matrices: a point is the row (x, y, z, 1) on the left of the
// matrix, the translation sits in the last row, and A x B applies A first.

struct Matrix33 {
    float m[3][3] = {};

    // v x m.
    static Vector3 Transform(const Matrix33& matrix, const Vector3& v);
};

struct Matrix43;

struct Matrix44 {
    float m[4][4] = {};

    static Matrix44 Identity();
    // Diagonal (v.x, v.y, v.z, 1).
    static Matrix44 FromScale(const Vector3& v);
    static Matrix44 FromTranslation(const Vector3& v);
    // Adds the fourth column (0, 0, 0, 1).
    static Matrix44 FromMatrix43(const Matrix43& source);
    // out = a x b. out may also be one of the inputs.
    static Matrix44& Multiply(Matrix44& out, const Matrix44& a, const Matrix44& b);
    // (x, y, z, 1) x m, first three components.
    static Vector3 TransformPoint(const Matrix44& matrix, const Vector3& p);

    // In place, on every row; s and c are the sine and cosine of the angle.
    void RotateX(float s, float c);
    void RotateY(float s, float c);
    void RotateZ(float s, float c);
    // Columns 0, 1, 2 of every row multiplied by sx, sy, sz.
    void Scale(float sx, float sy, float sz);
    // M := T(x, y, z) x M: a move along the matrix's own axes.
    void Translate(float x, float y, float z);
};

// The four rows of a Matrix44 without their fourth column.
struct Matrix43 {
    float m[4][3] = {};

    static Matrix43 FromMatrix44(const Matrix44& source);
};
