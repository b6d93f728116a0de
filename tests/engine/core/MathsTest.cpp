/*
 * Checks the scalar, vector, matrix, quaternion, angle and colour helpers against fixed numbers.
 * Most tests run a table of inputs and expected results through one loop, so a new edge case is
 * usually one more row. EXPECT_EQ on floats marks results that must match exactly, while
 * ExpectNear and EXPECT_NEAR allow rounding. The parts lean on one another: the quaternion test
 * reads SineTable, and the Atan2ToAngle16 cases take an expected octant angle from ArcTanTable, so
 * a table change shows up in several tests.
 */
#include "engine/core/Angle16.h"
#include "engine/core/Colour.h"
#include "engine/core/Matrix.h"
#include "engine/core/Quaternion.h"
#include "engine/core/ScalarMath.h"
#include "engine/core/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

// Fed to the conversions to integer, which must give a fixed result for it: INT32_MIN from
// TruncateToInt32, 0 from Angle16FromDegrees and 0 for a colour channel.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tolerance is absolute and applies per component. Near 120, neighbouring floats lie about
// 7.6e-6 apart, so there the default of 1e-6 accepts only the exact value.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Scalars, MinMaxAndTruncation)
{
    // On equal values both return b, which shows with signed zeros.
    EXPECT_TRUE(std::signbit(MinF(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(MaxF(-0.0f, 0.0f)));
    EXPECT_EQ(MinF(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(MaxF(1.0f, 2.0f), 2.0f);

    struct Case {
        float value;
        std::int32_t expected;
    };
    // 2147483520 is the largest float below 2^31, since floats there are 128 apart. Out-of-range
    // values and NaN give INT32_MIN, which is also the correct result for -2147483648.0f, so a
    // caller can't tell an overflow from that value.
    const Case cases[] = {{1.9f, 1},
                          {-1.9f, -1},
                          {-2147483648.0f, INT32_MIN},
                          {2147483520.0f, 2147483520},
                          {3e9f, INT32_MIN},
                          {-3e9f, INT32_MIN},
                          {kNaN, INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}

TEST(Vectors, NormalizeReturnsTheOldLength)
{
    struct Case {
        Vector3 in;
        Vector3 out;
        float result;
    };
    // The square of 1e-30 is 1e-60, far below the smallest float, so the plain sum of squares is 0
    // although the vector is not. Such a vector must still come out with unit length. A result of
    // 0 therefore does not prove that the vector was zero.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0.0f},  // left alone
        {{3, 0, 4}, {0.6f, 0, 0.8f}, 5.0f},
        {{1e-30f, 0, 0}, {1, 0, 0}, 0.0f},  // squares underflow: unit length, but 0
        {{0, -1e-30f, 1e-30f}, {0, -0.70710678f, 0.70710678f}, 0.0f},
    };
    for (const Case& c : cases) {
        Vector3 v = c.in;
        EXPECT_EQ(v.Normalize(), c.result);
        ExpectNear(v, c.out);
    }

    Vector2 flat{3, 4};
    EXPECT_EQ(flat.Normalize(), 5.0f);
    EXPECT_NEAR(flat.x, 0.6f, 1e-6f);
    // The two-component version follows the same rule: the tiny vector becomes exactly 1 long and
    // 0 is returned.
    Vector2 tiny{0, 1e-30f};
    EXPECT_EQ(tiny.Normalize(), 0.0f);
    EXPECT_EQ(tiny.y, 1.0f);
    Vector2 zero;
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero.x, 0.0f);
}

TEST(Vectors, OperationsWriteTheirFirstArgument)
{
    const Vector3 a{1, 2, 3};
    const Vector3 b{4, 5, 6};
    Vector3 out;
    // The calls return the output vector, which lets Equals be chained. Here x = 2*6 - 3*5 = -3, y
    // = 3*4 - 1*6 = 6 and z = 1*5 - 2*4 = -3.
    EXPECT_TRUE(Vector3::Cross(out, a, b).Equals(Vector3{-3, 6, -3}));
    Vector3 aliased = a;
    // Cross has to finish reading its inputs before it stores x. With x already overwritten by -3,
    // y would become 3*4 - (-3)*6 = 30 instead of 6.
    Vector3::Cross(aliased, aliased, b);
    EXPECT_TRUE(aliased.Equals(Vector3{-3, 6, -3})) << "an output that is also an input";
    EXPECT_TRUE(Vector3::Subtract(out, b, a).Equals(Vector3{3, 3, 3}));
    EXPECT_TRUE(Vector3::MultiplyComponents(out, a, b).Equals(Vector3{4, 10, 18}));
    EXPECT_TRUE(Vector3::Min(out, Vector3{1, 5, -2}, Vector3{2, 4, -3}).Equals(Vector3{1, 4, -3}));
    EXPECT_TRUE(Vector3::Max(out, Vector3{1, 5, -2}, Vector3{2, 4, -3}).Equals(Vector3{2, 5, -2}));
    EXPECT_TRUE(LerpVector3(out, a, b, 0.5f).Equals(Vector3{2.5f, 3.5f, 4.5f}));
    EXPECT_EQ(Vector3(a).LengthSquared(), 14.0f);
    // A difference of 0.0001 in one component already counts as unequal.
    EXPECT_FALSE(a.Equals(Vector3{1, 2, 3.0001f}));
    Vector2 flat;
    Vector2::Add(flat, Vector2{1, 2}, Vector2{3, 4});
    EXPECT_EQ(flat.x, 4.0f);
    // The factor weights the second input: 0 + 0.25 * (4 - 0) = 1. LerpColour, tested further
    // down, weights its first input instead.
    InterpolateVector2(flat, Vector2{0, 0}, Vector2{2, 4}, 0.25f);
    EXPECT_EQ(flat.y, 1.0f);
}

TEST(Matrices, RowVectorsWithTheTranslationInTheLastRow)
{
    // Each rotation turned a quarter (s = 1, c = 0) and applied to a unit axis.
    struct Case {
        // A pointer to member lets one loop drive the three rotations. The arguments are the sine,
        // then the cosine.
        void (Matrix44::*rotate)(float, float);
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {
        {&Matrix44::RotateZ, {1, 0, 0}, {0, 1, 0}}, {&Matrix44::RotateZ, {0, 1, 0}, {-1, 0, 0}},
        {&Matrix44::RotateX, {0, 1, 0}, {0, 0, 1}}, {&Matrix44::RotateY, {1, 0, 0}, {0, 0, -1}},
        {&Matrix44::RotateY, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The rotation changes the matrix it is called on, so each case starts from a fresh
        // identity.
        Matrix44 m = Matrix44::Identity();
        (m.*c.rotate)(1.0f, 0.0f);
        ExpectNear(Matrix44::TransformPoint(m, c.in), c.out);
    }

    const Matrix44 scale = Matrix44::FromScale(Vector3{2, 3, 4});
    const Matrix44 move = Matrix44::FromTranslation(Vector3{10, 20, 30});
    Matrix44 product;
    // The point (1, 1, 1) is scaled to (2, 3, 4) and then moved to (12, 23, 34). With the factors
    // swapped it would end at (22, 63, 124).
    Matrix44::Multiply(product, scale, move);
    // A x B applies A first.
    ExpectNear(Matrix44::TransformPoint(product, Vector3{1, 1, 1}), Vector3{12, 23, 34});
    Matrix44::Multiply(product, product, Matrix44::Identity());
    ExpectNear(Matrix44::TransformPoint(product, Vector3{1, 1, 1}), Vector3{12, 23, 34});  // out aliasing a

    // Translate moves along the matrix's own axes: T(x, y, z) x M.
    Matrix44 turned = move;
    turned.RotateZ(1.0f, 0.0f);
    Matrix44 expected;
    // The expected product must be taken before Translate changes the matrix, or the move would be
    // counted twice. The values are small whole numbers, so exact comparison works.
    Matrix44::Multiply(expected, Matrix44::FromTranslation(Vector3{1, 2, 3}), turned);
    turned.Translate(1, 2, 3);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(turned.m[row][column], expected.m[row][column]) << row << ", " << column;
    }

    Matrix44 scaled = move;
    // Scale acts after what the matrix already does, so the old translation is scaled too: 10*2,
    // 20*3, 30*4. Translate is the opposite and acts first.
    scaled.Scale(2, 3, 4);
    ExpectNear(Matrix44::TransformPoint(scaled, Vector3{0, 0, 0}), Vector3{20, 60, 120});  // the last row too

    // The narrow form drops the fourth column. Widening fills it with 0, 0, 0, 1, so the round
    // trip loses nothing for a matrix that has this column, as product does.
    const Matrix43 narrow = Matrix43::FromMatrix44(product);
    const Matrix44 wide = Matrix44::FromMatrix43(narrow);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(wide.m[row][column], product.m[row][column]);
        EXPECT_EQ(wide.m[row][3], row == 3 ? 1.0f : 0.0f);
    }

    // The entries not set here must start at zero. With a 1 left at m[0][0], x would come out as 1
    // + 2 = 3 instead of 2.
    Matrix33 swap;
    swap.m[0][1] = 1;  // x goes to y
    swap.m[1][0] = 1;
    swap.m[2][2] = 2;
    ExpectNear(Matrix33::Transform(swap, Vector3{1, 2, 3}), Vector3{2, 1, 6});
}

TEST(Quaternions, ProductAxisAngleNormalizeAndMatrices)
{
    const Quaternion k = Quaternion::Multiply(Quaternion{1, 0, 0, 0}, Quaternion{0, 1, 0, 0});
    EXPECT_EQ(k.z, 1.0f) << "i j = k";
    EXPECT_EQ(k.w, 0.0f);

    const Quaternion none = Quaternion::FromAxisAngle16(0, Vector3{0, 0, 1});
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.z, 0.0f);
    EXPECT_EQ(none.w, 1.0f);

    // 0x4000 is a quarter turn, and the quaternion needs half of it, 0x2000. One table step is 16
    // angle units, which gives index 512 for the sine. The cosine is read a quarter table (1024
    // entries) further on, at 1536.
    const Quaternion quarter = Quaternion::FromAxisAngle16(0x4000, Vector3{0, 0, 1});
    EXPECT_EQ(quarter.z, SineTable[512]);
    EXPECT_EQ(quarter.w, SineTable[1536]);
    const Matrix44 m = quarter.ToMatrix44();
    // With row vectors this matrix sends (1, 0, 0) to (0, -1, 0), the opposite direction to
    // Matrix44::RotateZ(1, 0). The tolerance is wider than elsewhere because the sine table is
    // built with a rounded pi.
    EXPECT_NEAR(m.m[0][1], -1.0f, 1e-5f);
    EXPECT_NEAR(m.m[1][0], 1.0f, 1e-5f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[3][0], 0.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    const Matrix33 h = quarter.ToMatrix33Homogeneous();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(h.m[row][column], m.m[row][column], 1e-5f);
    }

    Quaternion q{0, 3, 0, 4};
    q.Normalize();
    EXPECT_NEAR(q.y, 0.6f, 1e-6f);
    EXPECT_NEAR(q.w, 0.8f, 1e-6f);
    Quaternion flat{2, 0, 0, 0};
    flat.Normalize();
    EXPECT_EQ(flat.x, 0.0f) << "w of exactly 0 becomes the identity";
    EXPECT_EQ(flat.w, 1.0f);
}

TEST(Angles, TablesMatchTheirDefinitions)
{
    EXPECT_EQ(SineTable[1024], 1.0f);
    EXPECT_NEAR(SineTable[2048], 2.65e-6f, 1e-8f);
    // The table is defined with 3.14159 rather than full pi, which is why entry 2048 is 2.65e-6
    // and not 0. A table rebuilt with a better pi would fail here. ASSERT stops at the first wrong
    // entry instead of reporting a long list.
    for (std::size_t i = 0; i < kSineTableSize; ++i)
        ASSERT_EQ(SineTable[i], static_cast<float>(std::sin(static_cast<double>(i) * 2.0 * 3.14159 / 4096.0))) << i;

    EXPECT_EQ(ArcTanTable[0], 0);
    EXPECT_EQ(ArcTanTable[64], 4836);
    EXPECT_EQ(ArcTanTable[128], 8192);
    // Entry i is the angle whose tangent is i/128, rounded to the nearest unit of 65536 per turn.
    // Entry 128 is thus 45 degrees, or 8192. Unlike the sine table, this one uses full pi.
    for (std::size_t i = 0; i < kArcTanTableSize; ++i)
        ASSERT_EQ(ArcTanTable[i],
                  std::lround(std::atan(static_cast<double>(i) / 128.0) * 65536.0 / (2.0 * std::numbers::pi)))
            << i;

    // The cosine index has to wrap: 0xF000 / 16 = 3840, plus 1024 is 4864, less 4096 is 768.
    EXPECT_EQ(CosAngle16(0xF000), SineTable[768]);
    EXPECT_EQ(SinAngle16(0x4000), 1.0f);
    EXPECT_EQ(CosAngle16(0), 1.0f);
}

TEST(Angles, DifferencesAndDegrees)
{
    struct Case {
        Angle16 a;
        Angle16 b;
        std::int32_t expected;
    };
    // Differences wrap to the shorter way round: 16 - 65520 = -65504, plus 65536 is 32. An exact
    // half turn keeps the sign of the plain subtraction, so both 32768 and -32768 occur and the
    // result does not fit in 16 signed bits.
    const Case cases[] = {{0x0010, 0xFFF0, 32}, {0xFFF0, 0x0010, -32}, {0x8000, 0, 32768},
                          {0, 0x8000, -32768},  {0x8001, 0, -32767},   {100, 50, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(AngleDifference16(c.a, c.b), c.expected) << c.a << " - " << c.b;

    // The scale is 182 units per degree, so 90 degrees gives 90 * 182 = 16380, four short of
    // 0x4000.
    EXPECT_EQ(Angle16FromDegrees(90.0f), 16380);
    EXPECT_EQ(Angle16FromDegrees(-90.0f), 65536 - 16380) << "negative angles wrap instead of misbehaving";
    EXPECT_EQ(Angle16FromDegrees(400.0f), 72800 & 0xFFFF);
    EXPECT_EQ(Angle16FromDegrees(kNaN), 0);
}

TEST(Angles, Atan2ToAngle16)
{
    const int t = ArcTanTable[64];  // the octant angle of a ratio of 1/2
    struct Case {
        float a;
        float b;
        int expected;
    };
    // The first argument acts as y and the second as x. The table reaches only a ratio of 1, so
    // steeper directions are measured back from the nearest quarter turn: (2, 1) gives 0x4000 - t.
    // For (-1e-9, 1) the result must be 0 and not 0x10000, and (0, 0) is defined as 0.
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, 0},
        {1, 0, 0x4000},
        {0, -1, 0x8000},
        {-1, 0, 0xC000},
        {1, 1, 0x2000},
        {1, -1, 0x6000},
        {-1, -1, 0xA000},
        {-1, 1, 0xE000},
        {1, 2, t},
        {2, 1, 0x4000 - t},
        {2, -1, 0x4000 + t},
        {1, -2, 0x8000 - t},
        {-1, -2, 0x8000 + t},
        {-2, -1, 0xC000 - t},
        {-2, 1, 0xC000 + t},
        {-1, 2, 0x10000 - t},
        {-1e-9f, 1, 0},
        {1, 1e30f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Atan2ToAngle16(c.a, c.b), c.expected) << c.a << ", " << c.b;
    (void)Atan2ToAngle16(kNaN, 1.0f);  // must not read outside the table
    (void)Atan2ToAngle16(1.0f, kNaN);
}

TEST(Colours, ChannelsClampTruncateAndBlend)
{
    EXPECT_EQ(Colour().argb, 0xFF000000u);
    const Colour word{0x11223344u};
    unsigned char bytes[4];
    // The byte order checked here is that of a little-endian machine, where the lowest byte of the
    // word, blue, comes first.
    std::memcpy(bytes, &word, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x44) << "blue first in memory";
    EXPECT_EQ(bytes[3], 0x11) << "alpha last";
    static_assert(sizeof(Colour) == 4);

    struct Case {
        Colour actual;
        std::uint32_t expected;
    };
    // Channels are clamped and then truncated: 0.5 * 255 = 127.5 becomes 0x7F. Tinting multiplies
    // the colour channels and keeps alpha: 0.5 * 0x40 = 0x20 and 2 * 0x20 = 0x40, with alpha still
    // 0x80. In LerpColour a factor of 1 gives the first colour and 0 the second.
    const Case cases[] = {
        {Colour::FromFloatRGB(1.5f, -0.2f, 0.5f), 0xFFFF007Fu},
        {Colour::FromFloatRGB(kNaN, 1.0f, 0.0f), 0xFF00FF00u},
        {Colour::FromTintedARGB(Vector3{0.5f, 2.0f, 0.0f}, 0x80402010u), 0x80204000u},
        {Colour::FromTintedARGB(Vector3{5.0f, -1.0f, 1.0f}, 0x40808080u), 0x40FF0080u},
        {LerpColour(Colour{0xFFFFFFFFu}, Colour{0x00000000u}, 0.5f), 0x7F7F7F7Fu},
        {LerpColour(Colour{0xFF102030u}, Colour{0x00405060u}, 0.0f), 0x00405060u},
        {LerpColour(Colour{0xFF102030u}, Colour{0x00405060u}, 1.0f), 0xFF102030u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual.argb, c.expected) << std::hex << c.expected;

    Colour target;
    EXPECT_EQ(target.Assign(word).argb, 0x11223344u);
    EXPECT_EQ(target.argb, 0x11223344u);
}

}  // namespace
