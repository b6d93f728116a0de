/*
 * Checks the vertices TextMesh builds from a string and what gradients, bending and drawing make
 * of them. The expected numbers rest on the two-page test font, where 10 px are one unit: a letter
 * advances 1, its quad spans 0.1 to 0.9 across, and a line is 1 high. Tests of the geometry read
 * the page vertices directly, while those that draw use the fixture with its recording device and
 * look at the draws and the world matrix.
 */
#include "TextDrawingFixture.h"

#include "engine/text/TextMesh.h"

#include <cmath>

namespace {

using namespace Brimsel;

TextMesh BuildMesh(const char* text, std::uint32_t argb = 0xFF808080u)
{
    TextMesh mesh;
    mesh.Build(&TwoPageFont(), Utf8Iterator(text), Colour(argb));
    return mesh;
}

TEST(TextMesh, PagesInOrderOfFirstUseWithTopFirstStrips)
{
    // Small letters are on font page 1 and capitals on page 0, so 'a' opens mesh page 0 and 'A'
    // mesh page 1. Each glyph takes six vertices, four corners and two for the join, which gives
    // 12 for 'a' and 'b' and 6 for 'A'.
    const TextMesh mesh = BuildMesh("aAb");
    ASSERT_EQ(mesh.GetPageCount(), 2);
    EXPECT_FLOAT_EQ(mesh.GetWidth(), 3.0f);
    EXPECT_FLOAT_EQ(mesh.GetHeight(), 1.0f);
    const std::vector<ImmediateVertex>& small = mesh.GetPage(0).vertices;  // font page 1 comes first
    ASSERT_EQ(small.size(), 12u);
    ASSERT_EQ(mesh.GetPage(1).vertices.size(), 6u);

    // 'a' (97) at x 70 px, y 20 px: left-top, left-bottom, right-top, right-bottom.
    const float expected[4][4] = {
        {0.1f, 0.0f, 0.7f, 0.4f}, {0.1f, -1.0f, 0.7f, 0.6f}, {0.9f, 0.0f, 0.78f, 0.4f}, {0.9f, -1.0f, 0.78f, 0.6f}};
    // For 'a', 97 % 10 * 10 gives x 70, so on the 100 x 50 page u runs from 0.70 to 0.78 and v
    // from 20 / 50 to 30 / 50. Positions go down from y 0 to -1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(small[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(small[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(small[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(small[i].v, expected[i][3]) << i;
    }
    // Vertices 4 and 5 lead from the bottom of 'a' to the first corner of 'b', whose own corners
    // start at 6. 'A' is on another page but still moves the pen, hence x 2 + 0.1.
    EXPECT_FLOAT_EQ(small[4].y, -1.0f);
    EXPECT_FLOAT_EQ(small[5].x, 2.1f);  // joined to 'b', two advances on
    EXPECT_FLOAT_EQ(small[5].y, 0.0f);
    EXPECT_FLOAT_EQ(small[6].x, 2.1f);
    for (const ImmediateVertex& vertex : small) {
        EXPECT_EQ(vertex.diffuse, 0xFF808080u);
        EXPECT_EQ(vertex.nz, 1.0f);
    }
}

TEST_F(TextDrawingTest, MeshWithoutGlyphsHasNoPagesAndDrawsNothing)
{
    // The font has neither digits nor U+1F600. This mesh is replaced at once, so the checks below
    // see the one built from "123".
    TextMesh mesh = BuildMesh("123 \xF0\x9F\x98\x80");
    mesh = BuildMesh("123");
    EXPECT_EQ(mesh.GetPageCount(), 0);
    const Colour colours[2] = {Colour(0xFFFF0000u), Colour(0xFF0000FFu)};
    mesh.ApplyGradient(colours, 2);
    mesh.Draw(3, Vector3{}, 1.0f, 0.0f);
    EXPECT_TRUE(m_device.GetDraws().empty());
}

TEST_F(TextDrawingTest, MeshDrawShiftsOnlyForItsOwnFlags)
{
    const TextMesh mesh = BuildMesh("AB");  // 2 x 1 units
    struct Case {
        int flags;
        float x;
        float y;
    };
    // At scale 10 from (100, 50); bit 2 alone (4, as for bitmap text) does not centre.
    const Case cases[] = {{0, 100.0f, 50.0f}, {1, 100.0f, 50.0f},   {2, 80.0f, 50.0f},
                          {3, 90.0f, 50.0f},  {4, 100.0f, 50.0f},   {5, 100.0f, 50.0f},
                          {8, 100.0f, 60.0f}, {0xC, 100.0f, 55.0f}, {0xF, 90.0f, 55.0f}};
    // At scale 10 the mesh measures 20 x 10. Flag 2 takes the full width off x (80) and 3 half of
    // it (90); 8 adds the full height to y (60) and 0xC half of it (55). Bits 1 and 4 do nothing
    // by themselves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        m_device.ClearDraws();
        mesh.Draw(c.flags, Vector3{100.0f, 50.0f, 0.0f}, 10.0f, 0.0f);
        ASSERT_EQ(m_device.GetDraws().size(), 1u);
        EXPECT_EQ(m_device.GetDraws()[0].call.vertexCount, 12u);
        // Scale and position reach the device through the world matrix: m[0] is the x scale, m[12]
        // and m[13] the translation.
        EXPECT_FLOAT_EQ(World().m[0], 10.0f);
        EXPECT_FLOAT_EQ(World().m[12], c.x);
        EXPECT_FLOAT_EQ(World().m[13], c.y);
    }
    // Each draw must leave the world stack as deep as it found it.
    EXPECT_EQ(MatrixManager::World().depth, 0);
}

TEST(TextMesh, GradientRunsFromTheFirstColourToAnEvenMixAtTheRightEdge)
{
    TextMesh mesh = BuildMesh("AB");
    const Colour one(0x11223344u);
    mesh.ApplyGradient(&one, 1);
    for (const ImmediateVertex& vertex : mesh.GetPage(0).vertices)
        EXPECT_EQ(vertex.diffuse, 0x11223344u);

    const Colour colours[2] = {Colour(0xFF0000FFu), Colour(0x01FF0000u)};
    mesh.ApplyGradient(colours, 2);
    const std::vector<ImmediateVertex>& v = mesh.GetPage(0).vertices;
    // Vertex 0 is on the left edge of 'A', where t is 0, so the first colour stays unmixed.
    EXPECT_EQ(v[0].diffuse, 0xFF0000FFu);
    // The right edge of 'B' at 1.9: t = 1.8 / 1.9 finds no segment, so the
    // first one mixes with h = 1 - t / 2.
    const float h = 1.0f - (1.8f / 1.9f) / 2.0f;
    const auto channel = [h](float first, float second) {
        return static_cast<std::uint32_t>(first * h + second * (1.0f - h));
    };
    // Vertex 9 is the bottom right corner of 'B', the fourth after its start at 6. With h about
    // 0.526 the channels are cut to 134, 120 and 134, so the colour is 0x86780086.
    EXPECT_EQ(v[9].diffuse, (channel(255, 1) << 24) | (channel(0, 255) << 16) | channel(255, 0));
}

TEST(TextMesh, BendingStandsGlyphsOnTheCircle)
{
    TextMesh mesh = BuildMesh("AB");
    mesh.BendAroundCircle(10.0f);
    // After bending, the size is that of the whole circle, twice the radius, and no longer that of
    // the text.
    EXPECT_FLOAT_EQ(mesh.GetWidth(), 20.0f);
    EXPECT_FLOAT_EQ(mesh.GetHeight(), 20.0f);
    const std::vector<ImmediateVertex>& v = mesh.GetPage(0).vertices;
    // The first glyph stands upright, centred on x 0, its bottom at radius - b / 2 + b.
    const float expected[4][2] = {{-0.4f, 10.5f}, {-0.4f, 9.5f}, {0.4f, 10.5f}, {0.4f, 9.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(v[i].y, expected[i][1], 1e-5f) << i;
    }
    // The joining vertex must be bent along with the glyph it leads to, or the strip would show a
    // sliver between the two.
    EXPECT_FLOAT_EQ(v[5].x, v[6].x);
    EXPECT_FLOAT_EQ(v[5].y, v[6].y);
    // The second is turned clockwise about the centre by asin(0.8 / 10),
    // through the coarse sine table.
    const float turn = -std::asin(0.08f);
    // Works out to about (0.44, 10.50): the first glyph's top left corner, turned by some 0.08
    // radians.
    const float x = -0.4f * std::cos(turn) - 10.5f * std::sin(turn);
    const float y = -0.4f * std::sin(turn) + 10.5f * std::cos(turn);
    EXPECT_NEAR(v[6].x, x, 0.03f);
    EXPECT_NEAR(v[6].y, y, 0.03f);
    // Much tighter than the two checks above: the table may put the angle slightly off, but a turn
    // must keep the distance from the centre.
    EXPECT_NEAR(std::hypot(v[6].x, v[6].y), std::hypot(-0.4f, 10.5f), 1e-3f);
}

}  // namespace
