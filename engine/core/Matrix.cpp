/*
 * Builds and combines transforms under the row-vector rule. The From functions fill a zeroed
 * matrix, Multiply chains two of them, and the in-place methods spare a full product. The
 * rotations and Scale multiply on the right, so they act after what the matrix already does, while
 * Translate multiplies on the left and acts before it.
 */
#include "engine/core/Matrix.h"

Vector3 Matrix33::Transform(const Matrix33& matrix, const Vector3& v)
{
    const auto& m = matrix.m;
    return Vector3{v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                   v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

Matrix44 Matrix44::Identity() { return FromScale(Vector3{1.0f, 1.0f, 1.0f}); }

Matrix44 Matrix44::FromScale(const Vector3& v)
{
    Matrix44 out;
    out.m[0][0] = v.x;
    out.m[1][1] = v.y;
    out.m[2][2] = v.z;
    out.m[3][3] = 1.0f;
    return out;
}

Matrix44 Matrix44::FromTranslation(const Vector3& v)
{
    Matrix44 out = Identity();
    out.m[3][0] = v.x;
    out.m[3][1] = v.y;
    out.m[3][2] = v.z;
    return out;
}

Matrix44 Matrix44::FromMatrix43(const Matrix43& source)
{
    Matrix44 out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            out.m[row][column] = source.m[row][column];
    }
    out.m[3][3] = 1.0f;
    return out;
}

Matrix44& Matrix44::Multiply(Matrix44& out, const Matrix44& a, const Matrix44& b)
{
    // Into a temporary, so that out may alias an input.
    Matrix44 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[i][k] * b.m[k][j];
            product.m[i][j] = sum;
        }
    }
    out = product;
    return out;
}

// The fourth column is not read and nothing is divided by w, so this suits affine matrices, not
// projections.
Vector3 Matrix44::TransformPoint(const Matrix44& matrix, const Vector3& p)
{
    const auto& m = matrix.m;
    return Vector3{p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                   p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                   p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// M := M x R, the translation row included: with s = 1 and c = 0, a last row starting (0, 1, 0)
// becomes (0, 0, 1).
void Matrix44::RotateX(float s, float c)
{
    for (auto& row : m) {
        // Both values are saved first, because the second formula needs the y that the first one
        // overwrites.
        const float y = row[1];
        const float z = row[2];
        row[1] = c * y - s * z;
        row[2] = s * y + c * z;
    }
}

void Matrix44::RotateY(float s, float c)
{
    for (auto& row : m) {
        const float x = row[0];
        const float z = row[2];
        row[0] = c * x + s * z;
        row[2] = c * z - s * x;
    }
}

void Matrix44::RotateZ(float s, float c)
{
    for (auto& row : m) {
        const float x = row[0];
        const float y = row[1];
        row[0] = c * x - s * y;
        row[1] = s * x + c * y;
    }
}

void Matrix44::Scale(float sx, float sy, float sz)
{
    for (auto& row : m) {
        row[0] *= sx;
        row[1] *= sy;
        row[2] *= sz;
    }
}

void Matrix44::Translate(float x, float y, float z)
{
    // Only the last row is written, from rows 0 to 2, so no temporary is needed. With a first row
    // of (2, 0, 0), x = 3 adds 6 to m[3][0].
    for (int column = 0; column < 3; ++column)
        m[3][column] += x * m[0][column] + y * m[1][column] + z * m[2][column];
}

Matrix43 Matrix43::FromMatrix44(const Matrix44& source)
{
    Matrix43 out;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            out.m[row][column] = source.m[row][column];
    }
    return out;
}
