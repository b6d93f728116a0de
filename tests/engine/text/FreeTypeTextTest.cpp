/*
 * Checks the layout, colouring, bending and alignment of text built from FreeType glyphs, and last
 * how it is drawn. A GlyphBatch takes a face, size, text and spacing, and Build turns them into
 * positioned glyphs plus vertices grouped by cache page; FreeTypeText holds such batches as layers
 * and aligns them by the main one. Many expected values are worked out from the glyph records and
 * layer bounds, so they do not depend on the font's exact metrics. The draw test puts a recording
 * device in place of a real one and reads back its draws and world matrix.
 */
#include "engine/text/FreeTypeText.h"
#include "engine/text/FontManager.h"
#include "engine/text/FreeTypeFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Brimsel::FontManager;
using Brimsel::FreeTypeFace;
using Brimsel::FreeTypeText;
using Brimsel::GlyphBatch;
using Brimsel::GlyphVertex;

std::vector<std::uint8_t> FontBytes()
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs page by page, so an index is sure to match the glyph order just when the layer has a single
// page.
std::vector<GlyphVertex> AllVertices(const GlyphBatch& layer)
{
    std::vector<GlyphVertex> all;
    for (const auto& batch : layer.GetPageBatches())
        all.insert(all.end(), batch.vertices.begin(), batch.vertices.end());
    return all;
}

class FreeTypeTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        FontManager::GetInstance().Shutdown();
        ASSERT_TRUE(FontManager::GetInstance().Init(1.0f, 1.0f));
        face = FreeTypeFace::OpenMemory(FontBytes(), 0);
        ASSERT_NE(face, nullptr);
    }
    void TearDown() override
    {
        face.reset();
        FontManager::GetInstance().Shutdown();
    }

    // Returns a layer that is set up but not built, so a test can still change it. It is given a
    // plain pointer to the fixture's face; the layers are locals of the test body and so are gone
    // before TearDown releases it.
    GlyphBatch Layer(const char* text, int spacing = 0)
    {
        GlyphBatch layer;
        layer.SetFace(face.get());
        layer.SetSize(32.0f);
        layer.SetText(text);
        layer.SetSpacing(spacing);
        return layer;
    }

    std::unique_ptr<FreeTypeFace> face;
};

TEST_F(FreeTypeTextTest, GlyphsFollowTheirAdvanceKerningAndSpacing)
{
    for (int spacing : {0, 3}) {
        GlyphBatch layer = Layer("AVA", spacing);
        layer.Build();
        const auto& glyphs = layer.GetGlyphs();
        ASSERT_EQ(glyphs.size(), 3u);
        const float kerning = face->GetKerning('A', 'V', 32.0f);
        ASSERT_LT(kerning, 0.0f);
        EXPECT_FLOAT_EQ(glyphs[0]->position[0], 0.0f);
        EXPECT_FLOAT_EQ(glyphs[0]->position[1], glyphs[0]->baselineOffset);
        // Each step is advance, kerning, spacing and one more pixel: for an advance of 24, kerning
        // of -2 and spacing of 3 it is 24 - 2 + 3 + 1 = 26.
        EXPECT_FLOAT_EQ(glyphs[1]->position[0], glyphs[0]->advance + kerning + static_cast<float>(spacing) + 1.0f);
        EXPECT_FLOAT_EQ(glyphs[2]->position[0] - glyphs[1]->position[0],
                        glyphs[1]->advance + face->GetKerning('V', 'A', 32.0f) + static_cast<float>(spacing) + 1.0f);
        // The width ends where the pen would stand after the last glyph, so it includes that
        // glyph's spacing and extra pixel.
        EXPECT_FLOAT_EQ(layer.GetWidth(),
                        glyphs[2]->position[0] + glyphs[2]->advance + static_cast<float>(spacing) + 1.0f);
    }
}

TEST_F(FreeTypeTextTest, EachGlyphIsTwoTrianglesExceptABlank)
{
    GlyphBatch layer = Layer("H H");
    layer.Build();
    ASSERT_EQ(layer.GetGlyphs().size(), 3u);
    ASSERT_EQ(layer.GetPageBatches().size(), 1u);
    const std::vector<GlyphVertex> v = AllVertices(layer);
    ASSERT_EQ(v.size(), 12u) << "the space advances the pen but has no quad";

    const Brimsel::GlyphInstance& h = *layer.GetGlyphs()[0];
    const float left = h.position[0] - h.margin[0];
    const float bottom = h.position[1] - h.margin[1];
    const float w = h.quadSize[0] + 1.0f;
    const float top = bottom + h.quadSize[1] + 1.0f;
    // B, T, O then D, T, B.
    const float xs[6] = {left + w, left, left, left + w, left, left + w};
    const float ys[6] = {bottom, top, bottom, top, top, bottom};
    const float us[6] = {h.uv1[0], h.uv0[0], h.uv0[0], h.uv1[0], h.uv0[0], h.uv1[0]};
    // The page's v runs downwards while y runs up, so bottom corners take uv1[1] and top corners
    // uv0[1].
    const float vs[6] = {h.uv1[1], h.uv0[1], h.uv1[1], h.uv0[1], h.uv0[1], h.uv1[1]};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(v[i].y, ys[i]) << i;
        // 1/512 is half a texel on a page of 256: the sampling point moves half a texel left and,
        // in the next check, half a texel down.
        EXPECT_FLOAT_EQ(v[i].u, us[i] - 1.0f / 512.0f) << i;
        EXPECT_FLOAT_EQ(v[i].v, vs[i] + 1.0f / 512.0f) << i;
        EXPECT_EQ(v[i].colour.argb, 0xFFFFFFFFu);
    }
    EXPECT_EQ(layer.GetMinX(), static_cast<int>(std::floor(left)));
    EXPECT_EQ(layer.GetMinY(), static_cast<int>(std::floor(bottom)));
    EXPECT_GT(static_cast<float>(layer.GetMaxX()), layer.GetGlyphs()[2]->position[0]);
}

TEST_F(FreeTypeTextTest, StopsColourTheLayer)
{
    GlyphBatch single = Layer("Hi");
    single.SetColour(Colour(0xFF102030u), 0.0f);
    single.Build();
    for (const GlyphVertex& v : AllVertices(single))
        EXPECT_EQ(v.colour.argb, 0xFF102030u);

    // Stop 0 at the top, stop 1 at the bottom; a set alpha overrides both.
    GlyphBatch gradient = Layer("Hi");
    gradient.SetColour(Colour(0xFFFF0000u), 0.0f);
    gradient.SetColour(Colour(0xFF0000FFu), 1.0f);
    gradient.SetAlpha(0x80);
    gradient.Build();
    const float minY = static_cast<float>(gradient.GetMinY());
    // The blend runs over the bounds of the whole layer, not of each glyph. A quarter of the way
    // up, red is expected at 255 x 0.25 = 63.75 and blue at 191.25, within 1 because channels are
    // whole numbers.
    const float range = static_cast<float>(gradient.GetMaxY()) - minY;
    for (const GlyphVertex& v : AllVertices(gradient)) {
        const auto t = (v.y - minY) / range;
        EXPECT_EQ(v.colour.GetAlpha(), 0x80u);
        EXPECT_NEAR(static_cast<float>(v.colour.GetRed()), 255.0f * t, 1.0f);
        EXPECT_NEAR(static_cast<float>(v.colour.GetBlue()), 255.0f * (1.0f - t), 1.0f);
    }
}

TEST_F(FreeTypeTextTest, AStopSplitsEveryTriangleCrossingItsHeight)
{
    GlyphBatch layer = Layer("Hg");
    layer.Build();
    const std::size_t before = AllVertices(layer).size();
    // Halfway between the bounds, where position 0.5 falls: bounds of -8 and 24 put the cut at 8.
    const float yCut = static_cast<float>(layer.GetMinY() + layer.GetMaxY()) * 0.5f;
    // Comes after Build, so the stop has to recut vertices that already exist; no second Build
    // follows.
    layer.SetColour(Colour(0xFF00FF00u), 0.5f);

    const std::vector<GlyphVertex> after = AllVertices(layer);
    ASSERT_GT(after.size(), before);
    ASSERT_EQ(after.size() % 3, 0u);
    int onPlane = 0;
    for (std::size_t i = 0; i < after.size(); i += 3) {
        bool above = false, below = false;
        for (std::size_t j = i; j < i + 3; ++j) {
            above = above || after[j].y > yCut + 1e-4f;
            below = below || after[j].y < yCut - 1e-4f;
            // Compared exactly, so at least some vertices must carry the cut height itself; the
            // margin of 1e-4 above just keeps rounding from counting as a crossing.
            if (after[j].y == yCut) {
                ++onPlane;
                EXPECT_EQ(after[j].colour.argb, 0xFF00FF00u);
            }
        }
        EXPECT_FALSE(above && below) << "triangle " << i / 3 << " still crosses the cut";
    }
    EXPECT_GT(onPlane, 0);
}

TEST_F(FreeTypeTextTest, ABentLayerLiesOnItsCircleAndIsNotAligned)
{
    GlyphBatch layer = Layer("ARC");
    layer.SetBendRadius(100.0f);
    layer.Build();
    EXPECT_TRUE(layer.IsBent());
    const auto& glyphs = layer.GetGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    GlyphBatch straight = Layer("ARC");
    straight.Build();
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const float radius = std::hypot(glyphs[i]->position[0], glyphs[i]->position[1]);
        // Bending turns a glyph's height above the line into distance from the circle: a baseline
        // offset of -2 gives a radius of 98.
        EXPECT_NEAR(radius, straight.GetGlyphs()[i]->position[1] + 100.0f, 1e-3f) << i;
    }
    EXPECT_LT(glyphs[0]->position[0], 0.0f) << "the line runs clockwise over the top";
    EXPECT_GT(glyphs[2]->position[0], 0.0f);
    EXPECT_GT(glyphs[0]->angle, 0.0f);
    EXPECT_LT(glyphs[2]->angle, 0.0f);
    // The same flags centre a straight layer on both axes, yet the bent one must get no shift.
    const Vector2 shift = FreeTypeText::AlignmentShift(straight, layer, 3 | 0xC);
    EXPECT_EQ(shift.x, 0.0f);
    EXPECT_EQ(shift.y, 0.0f);
}

TEST_F(FreeTypeTextTest, AlignmentShiftsByTheReferenceBounds)
{
    GlyphBatch main = Layer("Shift");
    main.Build();
    // Bounds are whole numbers and halves are cut off: a width of 75 centres by -37.
    const int width = main.GetMaxX() - main.GetMinX();
    const int height = main.GetMaxY() - main.GetMinY();
    struct Case {
        int flags;
        float x, y;
    };
    // The low two bits pick the horizontal shift: none for 0 and 1, the width for 2, half of it
    // for 3. The next two pick the vertical one: GetMaxY for 4, none for 8, centring for both
    // together.
    for (const Case& c :
         {Case{0, 0.0f, 0.0f}, Case{1, 0.0f, 0.0f}, Case{2, static_cast<float>(-width), 0.0f},
          Case{3, static_cast<float>(-(width / 2)), 0.0f}, Case{4, 0.0f, static_cast<float>(main.GetMaxY())},
          Case{8, 0.0f, 0.0f},
          Case{0xF, static_cast<float>(-(width / 2)), static_cast<float>(height / 2 - main.GetMaxY())}}) {
        const Vector2 shift = FreeTypeText::AlignmentShift(main, main, c.flags);
        EXPECT_EQ(shift.x, c.x) << c.flags;
        EXPECT_EQ(shift.y, c.y) << c.flags;
    }
}

TEST_F(FreeTypeTextTest, LayersAreBuiltOnlyWithAMainLayer)
{
    FreeTypeText text;
    text.EditLayer(FreeTypeText::kOffsetLayer) = Layer("shadow");
    // A missing main layer stops the build as a whole: the offset layer that is present stays
    // unbuilt too.
    EXPECT_FALSE(text.BuildLayers());
    EXPECT_FALSE(text.GetLayer(FreeTypeText::kOffsetLayer)->IsBuilt());
    text.EditLayer(FreeTypeText::kMainLayer) = Layer("main");
    EXPECT_TRUE(text.BuildLayers());
    EXPECT_TRUE(text.GetLayer(FreeTypeText::kOffsetLayer)->IsBuilt());
    EXPECT_EQ(text.GetLayer(FreeTypeText::kMainLayer)->GetGlyphs().size(), 4u);
    text.Clear();
    EXPECT_EQ(text.GetLayer(FreeTypeText::kMainLayer), nullptr);
}

}  // namespace

#include "../render/RecordingDevice.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "tests/support/DisplayDeviceScope.h"

namespace {

TEST_F(FreeTypeTextTest, DrawDrawsEveryLayerOnItsPagesAlignedByTheMainLayer)
{
    RecordingDevice device;
    const DisplayDeviceScope display(&device);
    MatrixManager::Reset();

    FreeTypeText text;
    text.Draw(Vector3{1.0f, 2.0f, 0.0f}, 1.0f, 0.0f, 0);
    EXPECT_TRUE(device.GetDraws().empty()) << "no main layer, nothing drawn";

    for (FreeTypeText::Layer which : {FreeTypeText::kOffsetLayer, FreeTypeText::kMainLayer}) {
        GlyphBatch& layer = text.EditLayer(which);
        layer.SetFace(face.get());
        layer.SetSize(32.0f);
        layer.SetText("Hit 3");
    }
    text.SetOffset(Vector3{4.0f, -4.0f, 0.0f});
    // The test has built neither layer; Draw does that itself, which is why the batches can be
    // read afterwards.
    text.Draw(Vector3{10.0f, 20.0f, 0.0f}, 2.0f, 0.0f, 3);  // centred

    const GlyphBatch& main = *text.GetLayer(FreeTypeText::kMainLayer);
    const std::size_t batches = main.GetPageBatches().size();
    ASSERT_GT(batches, 0u);
    // Both layers have the same text, face and size, so they come to the same number of batches.
    ASSERT_EQ(device.GetDraws().size(), 2 * batches) << "the offset layer, then the main layer";

    std::size_t mainVertices = 0;
    for (const auto& batch : main.GetPageBatches())
        mainVertices += batch.vertices.size();
    std::size_t drawn = 0;
    // Starting at batches skips the offset layer's draws. The recording keeps vertices as raw
    // bytes, hence the division by the vertex size.
    for (std::size_t i = batches; i < device.GetDraws().size(); ++i)
        drawn += device.GetDraws()[i].vertices.size() / sizeof(ImmediateVertex);
    EXPECT_EQ(drawn, mainVertices);

    // The last world matrix is the main layer's: centred shift, doubled, moved to the position.
    const Platform::Matrix4& world = device.GetTransform(Platform::TransformKind::World);
    const Vector2 shift = FreeTypeText::AlignmentShift(main, main, 3);
    EXPECT_FLOAT_EQ(world.m[0], 2.0f);
    // The position is added after scaling: a shift of -37 gives -37 x 2 + 10 = -64. The offset of
    // 4, -4 must not show here, as it belongs to the other layer.
    EXPECT_FLOAT_EQ(world.m[12], shift.x * 2.0f + 10.0f);
    EXPECT_FLOAT_EQ(world.m[13], shift.y * 2.0f + 20.0f);

    // Called while the recording device these resources were used with still exists.
    ReleaseImmediateDrawingResources();
}

}  // namespace
