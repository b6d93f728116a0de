/*
 * Draws text with a small two-page font on a recording device and inspects the vertices and world
 * matrix of the draws that result. A glyph is laid out in local units, where one line is 1 high,
 * and the world matrix adds scale, turn and position. Glyphs of the same page share one triangle
 * strip at six vertices each, so glyph n of a strip starts at vertex 6n. The tests rely on that to
 * find a glyph's corners.
 */
#include "TextDrawingFixture.h"

#include <cmath>

namespace {

using namespace Brimsel;

// Text is flat and faces along z, so z and nz are the same for every corner and are checked here
// once for all callers.
void ExpectCorner(const ImmediateVertex& vertex, float x, float y, float u, float v)
{
    EXPECT_FLOAT_EQ(vertex.x, x);
    EXPECT_FLOAT_EQ(vertex.y, y);
    EXPECT_FLOAT_EQ(vertex.u, u);
    EXPECT_FLOAT_EQ(vertex.v, v);
    EXPECT_EQ(vertex.z, 0.0f);
    EXPECT_EQ(vertex.nz, 1.0f);
}

TEST_F(TextDrawingTest, GlyphsBecomeOneStripInLocalUnitsPlacedByTheWorldMatrix)
{
    TwoPageFont().DrawTextEx(Utf8Iterator("AB"), Vector3{100.0f, 50.0f, 0.0f}, Colour(0xFF112233u), 20.0f, 0, 1.0f,
                             nullptr, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    EXPECT_EQ(m_device.GetDraws()[0].call.type, Platform::PrimitiveType::TriangleStrip);
    const std::vector<ImmediateVertex> v = Vertices(0);
    // Each glyph has four corners and two joining vertices: 2 x 6 = 12.
    ASSERT_EQ(v.size(), 12u);
    // 'A' (65) sits at x 50 px, 'B' at x 60 px, both at y 20 px.
    ExpectCorner(v[0], 0.1f, -1.0f, 0.5f, 0.6f);
    ExpectCorner(v[1], 0.1f, 0.0f, 0.5f, 0.4f);
    ExpectCorner(v[2], 0.9f, -1.0f, 0.58f, 0.6f);
    ExpectCorner(v[3], 0.9f, 0.0f, 0.58f, 0.4f);
    // Repeats the last corner of 'A'. With the vertex after it, this makes triangles without area,
    // so nothing shows between the two glyphs.
    EXPECT_FLOAT_EQ(v[4].x, 0.9f);
    EXPECT_FLOAT_EQ(v[5].x, 1.1f);  // joined to the next glyph's first corner
    EXPECT_FLOAT_EQ(v[5].y, -1.0f);
    ExpectCorner(v[6], 1.1f, -1.0f, 0.6f, 0.6f);
    ExpectCorner(v[9], 1.9f, 0.0f, 0.68f, 0.4f);
    for (const ImmediateVertex& vertex : v)
        EXPECT_EQ(vertex.diffuse, 0xFF112233u);

    // Scale and position are found here and not in the vertices: the left edge of 'A' ends up at
    // 100 + 0.1 x 20 = 102.
    EXPECT_FLOAT_EQ(World().m[0], 20.0f);
    EXPECT_FLOAT_EQ(World().m[5], 20.0f);
    EXPECT_FLOAT_EQ(World().m[10], 1.0f);
    EXPECT_FLOAT_EQ(World().m[12], 100.0f);
    EXPECT_FLOAT_EQ(World().m[13], 50.0f);
}

TEST_F(TextDrawingTest, MarkupColoursGlyphsAndTheClosingTagRestoresTheCallColour)
{
    // Six digits set the colour and keep the call's alpha of 0x80, while eight digits bring their
    // own. The second tag opens inside the first, yet one closing tag goes back to the call's
    // colour and not to red. Tags match in either case.
    TwoPageFont().DrawText(Utf8Iterator("A<font color=ff0000>B<FONT COLOR=4000ff00>C</font>D"), Vector3{}, 0x80FFFFFFu,
                           1.0f, 0, 0.0f, 0.0f, nullptr, 0.0f);
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const std::vector<ImmediateVertex> v = Vertices(0);
    ASSERT_EQ(v.size(), 24u);
    const std::uint32_t expected[] = {0x80FFFFFFu, 0x80FF0000u, 0x4000FF00u, 0x80FFFFFFu};
    for (std::size_t glyph = 0; glyph < 4; ++glyph) {
        EXPECT_EQ(v[glyph * 6].diffuse, expected[glyph]) << glyph;
        EXPECT_FLOAT_EQ(v[glyph * 6].x, 0.1f + static_cast<float>(glyph));  // tags take no room
    }
}

TEST_F(TextDrawingTest, EachPageDrawsItsOwnStripInBatchesOf600)
{
    // 'a' is on the other page, so its strip is drawn apart, but its advance still counts: 'B'
    // starts at 2.1 and not at 1.1.
    TwoPageFont().DrawTextEx(Utf8Iterator("AaB"), Vector3{}, Colour(), 1.0f, 0, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(m_device.GetDraws().size(), 2u);
    EXPECT_EQ(Vertices(0).size(), 12u);
    EXPECT_FLOAT_EQ(Vertices(0)[6].x, 2.1f);
    ASSERT_EQ(Vertices(1).size(), 6u);
    EXPECT_FLOAT_EQ(Vertices(1)[0].x, 1.1f);

    m_device.ClearDraws();
    // 150 glyphs make 900 vertices, split into 600 and 300. The first batch holds 100 glyphs, so
    // the second starts with glyph 100 at x 100.1.
    const std::string many(150, 'A');
    TwoPageFont().DrawTextEx(Utf8Iterator(many.c_str()), Vector3{}, Colour(), 1.0f, 0, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(m_device.GetDraws().size(), 2u);
    EXPECT_EQ(m_device.GetDraws()[0].call.vertexCount, 600u);
    EXPECT_EQ(m_device.GetDraws()[1].call.vertexCount, 300u);
    EXPECT_FLOAT_EQ(Vertices(1)[0].x, 100.1f);
}

TEST_F(TextDrawingTest, ClipRectangleIsCutButLeftAsTheCallerGaveIt)
{
    // At scale 10 from (0, 0): 'A' covers x 1..9, 'B' 11..19; the clip ends at x 15.
    float clip[4] = {-100.0f, 100.0f, 15.0f, -100.0f};
    const float given[4] = {clip[0], clip[1], clip[2], clip[3]};
    TwoPageFont().DrawTextEx(Utf8Iterator("ABC"), Vector3{}, Colour(), 10.0f, 0, 1.0f, clip, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(clip[i], given[i]);
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const std::vector<ImmediateVertex> v = Vertices(0);
    ASSERT_EQ(v.size(), 12u);  // 'C' lies wholly outside
    // Vertex 8 is a right corner of 'B', cut at 15 / 10 = 1.5 in local units. Of its 8 units 4
    // remain, so u goes from 0.6 to 0.6 + 0.08 / 2 = 0.64.
    EXPECT_FLOAT_EQ(v[8].x, 1.5f);
    EXPECT_FLOAT_EQ(v[8].u, 0.64f);  // half of 'B' is left
}

TEST_F(TextDrawingTest, RotationAndBottomAlignmentMoveTheWholeBlockAndTheCallersMatrixSurvives)
{
    MatrixStack& world = MatrixManager::World();
    // A mark in the caller's matrix, so that a matrix reset to identity instead of restored would
    // be noticed.
    world.current.m[3][0] = 7.0f;
    const Matrix44 before = world.current;
    const std::uint8_t depth = world.depth;

    // Two lines at scale 10 in a 50 high box: the block is 20 high, so the
    // bottom alignment moves it down 3 units of its own.
    TwoPageFont().DrawTextEx(Utf8Iterator("A\nB"), Vector3{5.0f, 6.0f, 0.0f}, Colour(), 10.0f, kTextVerticalBottom,
                             1.0f, nullptr, 90.0f, 0.0f, 50.0f);
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    // The turn goes through the coarse sine table.
    constexpr float kTable = 0.1f;
    // A quarter turn at scale 10 has cosine 0 and sine 1, so the scale moves from the diagonal to
    // m[1] and, negated, to m[4].
    EXPECT_NEAR(World().m[0], 0.0f, kTable);
    EXPECT_NEAR(World().m[1], 10.0f, kTable);
    EXPECT_NEAR(World().m[4], -10.0f, kTable);
    // Down its own y axis, which points along -x after the turn.
    EXPECT_NEAR(World().m[12], 5.0f + 30.0f, kTable);
    EXPECT_NEAR(World().m[13], 6.0f, kTable);

    // An unchanged depth shows that pushes and pops balance. The elements are compared exactly,
    // since restoring a saved matrix leaves no rounding error.
    EXPECT_EQ(world.depth, depth);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(world.current.m[r][c], before.m[r][c]);
}

TEST_F(TextDrawingTest, EmptyTextOrAnEmptyFontDrawsNothing)
{
    TwoPageFont().DrawTextEx(Utf8Iterator(""), Vector3{}, Colour(), 1.0f, 0, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
    // Never loaded, so it has no glyphs or pages. Nothing is cleared between the two calls, so the
    // one check below covers both.
    BitmapFont empty;
    empty.DrawTextEx(Utf8Iterator("AB"), Vector3{}, Colour(), 1.0f, 0, 1.0f, nullptr, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m_device.GetDraws().empty());
}

}  // namespace
