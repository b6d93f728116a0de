/*
 * Draws quads and triangles into a small offscreen window and compares the pixels read back with
 * colours worked out on the CPU. The fixture sets the device states and the screen-space camera; a
 * test then binds a texture, places a quad through the world matrix, draws it and reads the
 * window. The matrix stacks and the immediate drawing resources are reached through global
 * functions, so they are reset before a test and released after it, while the device still exists.
 * The last test takes each texture format through a file or a memory block to the screen.
 */
#include "engine/render/BrimselCamera.h"

#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/MemoryBlockTextureSource.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/TextureFactory.h"
#include "engine/resources/TextureFileReader.h"
#include "engine/resources/TextureFileWriter.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/DisplayDeviceScope.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Immediate drawing and device textures through OpenGL on an offscreen
// window: pixels land where the matrices put them, with the colours the
// texture, the lit material and blending predict.
namespace {

using namespace Platform;
using Brimsel::SmartPtr;
using Bytes = std::vector<std::uint8_t>;

// Window side in pixels. Screen space has its origin at the centre, so it runs from -32 to 32 on
// both axes.
constexpr int kSize = 64;

::testing::AssertionResult Near(PackedColour actual, PackedColour expected, int tolerance = 3)
{
    return NearColour(actual, expected, tolerance);
}

class DrawingPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OffscreenDevice gl = OpenOffscreenDevice(kSize, kSize, "drawing test");
        // Without a usable OpenGL device the test is skipped, not failed. TearDown still runs then
        // and has to cope with members that were not set.
        if (!gl.device)
            GTEST_SKIP() << gl.failure;
        m_window = std::move(gl.window);
        m_device = std::move(gl.device);
        m_display.emplace(m_device.get(), kSize, kSize);

        // The frame states sprites are drawn with: lit, ambient from the
        // white vertex colour and black scene ambient, texture times diffuse.
        m_device->SetRenderState(RenderState::Lighting, 1);
        m_device->SetRenderState(RenderState::Ambient, 0);
        m_device->SetRenderState(RenderState::AmbientMaterialSource, StateValue(MaterialSource::Colour1));
        // With the depth test off a later draw covers an earlier one at the same z, which tests
        // that draw twice rely on.
        m_device->SetRenderState(RenderState::ZEnable, 0);
        m_device->SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::Modulate));
        m_device->SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::Modulate));
        // Must come before the camera is applied, or it would wipe the screen-space matrices
        // again.
        MatrixManager::Reset();
        m_camera.ApplyScreenSpace();
        m_device->BeginScene();
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    }

    void TearDown() override
    {
        // The order matters: drawing resources are released while the device lives, the scope
        // holding the raw device pointer ends before the device, and the device goes before the
        // window it draws to.
        ReleaseImmediateDrawingResources();
        m_display.reset();
        m_device.reset();
        m_window.reset();
    }

    std::vector<PackedColour> Pixels() { return ReadPixels(*m_device, kSize, kSize); }
    // Reads the whole window back for one pixel, so tests that check many points call Pixels once
    // and index the copy.
    PackedColour Pixel(int x, int y) { return PixelAt(Pixels(), kSize, x, y); }

    // The world matrix for a quad of the given size centred at (x, y) in
    // screen-space units (origin at the window centre, y up).
    static void PlaceQuad(float x, float y, float width, float height)
    {
        // Starts afresh, so an earlier quad's placement does not add up with this one. Scaling
        // comes before moving; the other way round the offset would be scaled too, and a 16-unit
        // quad at x = 8 would land at 128.
        MatrixManager::ResetStack(kWorldStack);
        MatrixManager::ScaleWorld({width, height, 1});
        MatrixManager::TranslateWorld({x, y, 0});
        MatrixManager::Apply(true);
    }

    static SmartPtr<Brimsel::Texture> TextureOf(const Brimsel::ProceduralImage& image, std::vector<Bytes>& keep)
    {
        // The source gets a pointer into these bytes, so keep must outlive it. Growing keep moves
        // the inner vectors without moving their heap buffers, so earlier pointers stay valid.
        keep.push_back(Brimsel::PackPixels(PixelFormatOf(::TextureFormat::A8R8G8B8), image.pixels));
        Brimsel::TextureInfo info;
        info.pixelFormat = PixelFormatOf(::TextureFormat::A8R8G8B8);
        info.width = static_cast<std::uint16_t>(image.width);
        info.height = static_cast<std::uint16_t>(image.height);
        return Brimsel::CreateTextureFromSource(SmartPtr<Brimsel::TextureSource>(
            new Brimsel::MemoryBlockTextureSource(keep.back().data(), info, keep.back().size())));
    }

    std::unique_ptr<Window> m_window;
    std::unique_ptr<GraphicsDevice> m_device;
    std::optional<DisplayDeviceScope> m_display;
    Brimsel::BrimselCamera m_camera;
    std::vector<Bytes> m_pixels;
};

TEST_F(DrawingPixelTest, TexturedQuadLandsWhereTheMatricesPutItTintedByTheLitColour)
{
    // Red above green, so a flipped or misplaced quad shows.
    SmartPtr<Brimsel::Texture> texture =
        TextureOf(Brimsel::MakeGradient(2, 2, 0xFFC86432u, 0xFFC86432u, 0xFF32C864u, 0xFF32C864u), m_pixels);
    ASSERT_TRUE(texture);
    texture->Bind();
    // 16 x 16 units centred at (8, 8): window columns 32..47, rows 16..31.
    PlaceQuad(8, 8, 16, 16);
    DrawQuadARGB(0xFF808080u);
    const std::vector<PackedColour> pixels = Pixels();
    const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * kSize + x]; };
    // Texel (200, 100, 50) times 128 / 255 at the top, (50, 200, 100) times it below.
    EXPECT_TRUE(Near(at(40, 17), 0xFF643219u));
    // The texel centres fall at rows 20 and 28. Rows 17 and 30 lie beyond them, so clamped
    // filtering gives the pure texel colours there.
    EXPECT_TRUE(Near(at(40, 30), 0xFF196432u));
    // One point just outside each edge must still be black, and the two inner corners below must
    // not be, which pins the quad to the pixel.
    for (const auto& [x, y] : {std::pair{31, 24}, std::pair{48, 24}, std::pair{40, 15}, std::pair{40, 32}})
        EXPECT_TRUE(Near(at(x, y), 0xFF000000u)) << x << ", " << y;
    EXPECT_FALSE(Near(at(32, 16), 0xFF000000u, 8));
    EXPECT_FALSE(Near(at(47, 31), 0xFF000000u, 8));
}

TEST_F(DrawingPixelTest, QuadColourBlendsByItsAlpha)
{
    m_device->Clear(ClearTarget, 0xFF0000FFu, 1.0f, 0);
    m_device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->SetRenderState(RenderState::SrcBlend, StateValue(BlendFactor::SrcAlpha));
    m_device->SetRenderState(RenderState::DestBlend, StateValue(BlendFactor::InvSrcAlpha));
    PlaceQuad(0, 0, kSize, kSize);
    // With a = 128 / 255, red becomes 128 and blue 255 x (1 - a) = 127. Alpha goes through the
    // same factors: a x a + 1 - a is about 0.75, or 191, which is 0xBF.
    DrawQuadARGB(0x80FF0000u);  // no texture bound: opaque white
    EXPECT_TRUE(Near(Pixel(32, 32), 0xBF80007Fu));

    // Vertex colours blend the same way through DrawVertices.
    m_device->Clear(ClearTarget, 0xFF0000FFu, 1.0f, 0);
    // The triangle's vertices are already in screen units, so the quad's scale of 64 must be taken
    // off the world matrix.
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::Apply(true);
    // Unlit, the vertex colours reach the blend directly.
    m_device->SetRenderState(RenderState::Lighting, 0);
    const std::uint32_t green = 0x4000FF00u;
    // The corners are bottom left, top left and top right, so the triangle covers the upper left
    // half: pixel (8, 8) lies inside it, while (56, 56) keeps the cleared blue.
    const ImmediateVertex triangle[3] = {
        {-32, -32, 0, 0, 0, 1, green, 0, 0}, {-32, 32, 0, 0, 0, 1, green, 0, 0}, {32, 32, 0, 0, 0, 1, green, 0, 0}};
    DrawTriangleList(triangle, 3, nullptr);
    // a = 64 / 255: green 64, blue 191, alpha a x a + 1 - a = 207.
    EXPECT_TRUE(Near(Pixel(8, 8), 0xCF0040BFu, 4));
    EXPECT_TRUE(Near(Pixel(56, 56), 0xFF0000FFu));
}

TEST_F(DrawingPixelTest, TheTextureTransformMovesTheCoordinates)
{
    // Four columns: red, red, green, green.
    SmartPtr<Brimsel::Texture> texture =
        TextureOf(Brimsel::ProceduralImage{4, 1, {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u}}, m_pixels);
    texture->Bind();
    // Each of the four texels covers 16 columns, so column 4 reads the first and column 60 the
    // last.
    PlaceQuad(0, 0, kSize, kSize);
    DrawQuad(Colour(0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(4, 32), 0xFFFF0000u));
    EXPECT_TRUE(Near(Pixel(60, 32), 0xFF00FF00u));

    // u' = u / 4 + 3 / 4: the whole quad reads the green half.
    m_device->SetTextureStageState(0, TextureStageState::TextureTransformFlags, StateValue(TextureTransform::Count2));
    // Two-part texture coordinates are moved by the third matrix row, not the fourth. At column 4,
    // u is about 0.07 and becomes 0.77, inside the green half that starts at 0.5.
    MatrixManager::Texture().current.m[0][0] = 0.25f;
    MatrixManager::Texture().current.m[2][0] = 0.75f;
    MatrixManager::Apply(true);
    DrawQuad(Colour(0xFFFFFFFFu));
    EXPECT_TRUE(Near(Pixel(4, 32), 0xFF00FF00u));
    EXPECT_TRUE(Near(Pixel(60, 32), 0xFF00FF00u));
}

// What linear filtering with clamped addressing shows at the centre of a
// window pixel when a texture of `side` x `side` texels fills the window.
PackedColour Filtered(const std::vector<std::uint32_t>& texels, int side, int x, int y)
{
    // Finds the two texels around a pixel centre and the weight of the second. For 4 texels, pixel
    // 16 gives 16.5 x 4 / 64 - 0.5 = 0.53, a mix of texels 0 and 1. Pixel 7 gives -0.03, where
    // clamping makes both texels 0 and the weight stops mattering.
    const auto axis = [side](int pixel, int& first, int& second, float& weight) {
        const float t = (static_cast<float>(pixel) + 0.5f) * static_cast<float>(side) / kSize - 0.5f;
        const float floored = std::floor(t);
        weight = t - floored;
        first = std::clamp(static_cast<int>(floored), 0, side - 1);
        second = std::clamp(static_cast<int>(floored) + 1, 0, side - 1);
    };
    int x0, x1, y0, y1;
    float wx, wy;
    axis(x, x0, x1, wx);
    axis(y, y0, y1, wy);
    PackedColour result = 0;
    // Filters the four 8-bit channels apart from each other, alpha included, so that rounding in
    // one cannot carry into the next.
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [&](int tx, int ty) {
            return static_cast<float>((texels[static_cast<std::size_t>(ty * side + tx)] >> shift) & 0xFFu);
        };
        const float top = channel(x0, y0) * (1 - wx) + channel(x1, y0) * wx;
        const float bottom = channel(x0, y1) * (1 - wx) + channel(x1, y1) * wx;
        result |= static_cast<PackedColour>(std::lround(top * (1 - wy) + bottom * wy)) << shift;
    }
    return result;
}

// The colour a texel of the format shows: X channels read as opaque, a
// missing blue of G16R16 as full.
PackedColour ShownColour(::TextureFormat format, const std::uint8_t* texel)
{
    PackedColour colour = Brimsel::UnpackPixel(PixelFormatOf(format), texel);
    if (format == ::TextureFormat::G16R16)
        colour |= 0xFFu;
    return colour;
}

TEST_F(DrawingPixelTest, EveryPixelFormatLoadsAndReadsBack)
{
    using Brimsel::TextureFileFormat::DescribeDds;
    using Brimsel::TextureFileFormat::WriteDDSFile;
    // Takes the texture colour alone, where SetUp's modulation would multiply it by the lit
    // colour, so pixels compare directly with the decoded texels.
    m_device->SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::SelectArg1));
    m_device->SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::SelectArg1));
    // The corners differ in their colour channels and partly in alpha, so swapped or dropped
    // channels show.
    const Brimsel::ProceduralImage image =
        Brimsel::MakeGradient(4, 4, 0xFF000000u, 0xC0FF4000u, 0x4000C0FFu, 0xFFFFFFFFu);
    for (int row = 0; row < kTextureFormatCount; ++row) {
        const auto format = static_cast<::TextureFormat>(row);
        const PixelFormat pixelFormat = PixelFormatOf(format);
        SCOPED_TRACE("format row " + std::to_string(row));
        std::vector<std::uint32_t> expected(16);
        std::unique_ptr<Brimsel::TextureSourceData> data;
        Bytes bytes;
        if (pixelFormat.family == kFamilyDxt) {
            // Uploaded compressed with S3TC, else decoded on the CPU: the same pixels.
            const std::size_t blockBytes = Brimsel::DxtBlockBytes(pixelFormat.variant);
            // A 4 x 4 texture is exactly one DXT block. Its bytes can be arbitrary, as each bit
            // pattern decodes to something; the formula just makes them differ from row to row.
            bytes.resize(blockBytes);
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<std::uint8_t>(i * 53 + row * 17 + 5);
            expected = Brimsel::DecodeDxt(pixelFormat.variant, 4, 4, bytes);
            data = Brimsel::TextureFileFormat::ReadTextureFile(WriteDDSFile(*DescribeDds(format, 4, 4), bytes));
        } else {
            bytes = Brimsel::PackPixels(pixelFormat, image.pixels);
            // The image has 16 pixels, so this is the size of one. Expected colours are unpacked
            // from the packed bytes and not taken from the image, so what a narrow format loses in
            // packing is not counted as an error.
            const std::size_t size = bytes.size() / 16;
            for (std::size_t i = 0; i < 16; ++i)
                expected[i] = ShownColour(format, bytes.data() + i * size);
            // Through a file where a DDS header can name the format, else from memory.
            const auto description = DescribeDds(format, 4, 4);
            if (description)
                data = Brimsel::TextureFileFormat::ReadTextureFile(WriteDDSFile(*description, bytes));
            // Also replaces data that was read from a file but came back as a different format,
            // since the row is meant to test its own format.
            if (!data || FindTextureFormat(data->info.pixelFormat) != format) {
                Brimsel::TextureInfo info;
                info.pixelFormat = pixelFormat;
                info.width = 4;
                info.height = 4;
                // The copy in m_pixels outlives this pass of the loop; the local bytes would be
                // gone while the texture data may still point at them.
                m_pixels.push_back(bytes);
                data = std::make_unique<Brimsel::MemoryBlockTextureData>(m_pixels.back().data(), info, bytes.size());
            }
        }
        ASSERT_TRUE(data);
        ASSERT_EQ(FindTextureFormat(data->info.pixelFormat), format);
        // A source around data that is already loaded. Lock lends the pointer and Unlock frees
        // nothing, because the source owns the data until it is destroyed itself.
        struct HeldSource final : Brimsel::TextureSource {
            explicit HeldSource(std::unique_ptr<Data> held) : data(std::move(held)) {}
            Data* Lock() override { return data.get(); }
            void Unlock(Data*) override {}
            std::unique_ptr<Data> data;
        };
        SmartPtr<Brimsel::Texture> texture =
            Brimsel::CreateTextureFromSource(SmartPtr<Brimsel::TextureSource>(new HeldSource(std::move(data))));
        ASSERT_TRUE(texture);
        ASSERT_TRUE(static_cast<Brimsel::Texture2D&>(*texture).IsCreated());
        // Wipes the previous format's picture, so a quad that fails to draw cannot pass on old
        // pixels.
        m_device->Clear(ClearTarget, 0xFF000000u, 1.0f, 0);
        texture->Bind();
        PlaceQuad(0, 0, kSize, kSize);
        DrawQuad(Colour(0xFFFFFFFFu));
        // Texel centres lie at 8, 24, 40 and 56. Row 16 and column 32 fall on texel borders, where
        // about half of each neighbour must show, so nearest-texel sampling would fail there.
        const std::vector<PackedColour> pixels = Pixels();
        // A pixel over every texel, and one between texels.
        for (const int y : {7, 23, 40, 56, 16})
            for (const int x : {8, 24, 39, 55, 32})
                EXPECT_TRUE(Near(pixels[static_cast<std::size_t>(y) * kSize + x], Filtered(expected, 4, x, y), 4))
                    << "pixel " << x << ", " << y;
    }
}

}  // namespace
