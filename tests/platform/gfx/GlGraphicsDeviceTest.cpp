/*
 * Draws small shapes into a 64 x 64 offscreen target and reads single pixels back to check how the
 * graphics device turns its state into colour and depth. The fixture opens a window and device for
 * each test, sets a plain unlit state and clears to opaque black; each test then changes states,
 * draws through the helpers and compares a pixel with a value worked out by hand. Lighting,
 * blending, textures, buffers and the order of state changes are covered this way. Tests are
 * skipped where no device can be opened, and the last test asks for a device under an OpenGL
 * version that is too low.
 */
#include "platform/gfx/GraphicsDevice.h"

#include "platform/window/Window.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/Pixels.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace Platform;

// The layout every sprite and immediate draw of the engine uses.
struct Vertex {
    // With identity matrices these go straight through as clip coordinates with w = 1, so x and y
    // run from -1 to 1 and z from 0 to 1.
    float x, y, z;
    float nx, ny, nz;
    PackedColour colour;
    float u, v;
};
// Nine fields of four bytes without padding. The draws pass this size as the stride, and the
// format below has to list the same fields: position, normal, colour and one set of texture
// coordinates.
static_assert(sizeof(Vertex) == 36);
constexpr std::uint32_t kVertexFormat = VertexPosition | VertexNormal | VertexDiffuse | (1u << VertexTexCountShift);

// A clip x maps to pixel (x + 1) x 32, so 0 falls on 32 and 0.5 on 48.
constexpr int kSize = 64;

::testing::AssertionResult Near(PackedColour actual, Rgba expected, int tolerance = 2)
{
    return NearColour(actual, expected, tolerance);
}

// Clamping comes before scaling, as a lit sum may exceed 1: 1.2 gives 255, and 0.75 gives 191.25,
// rounded to 191.
int Byte(float value) { return static_cast<int>(std::lround(std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f)); }

// Owns one window and one device per test, so states set by one test cannot leak into the next.
// The helpers draw at the centre of the target, which is also where Pixel looks unless told
// otherwise.
class GlDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        OffscreenDevice gl = OpenOffscreenDevice(kSize, kSize, "gfx test");
        // A skip here leaves SetUp at once and the test body does not run. TearDown still does,
        // and resetting the two empty pointers is harmless.
        if (!gl.device)
            GTEST_SKIP() << gl.failure;
        m_window = std::move(gl.window);
        m_device = std::move(gl.device);
        m_device->SetVertexFormat(kVertexFormat);
        // Lighting and culling are off so that a test sees the bare vertex colour whichever way
        // its triangle winds; tests of those features switch them on themselves.
        m_device->SetRenderState(RenderState::Lighting, 0);
        m_device->SetRenderState(RenderState::CullMode, StateValue(CullMode::None));
        // As every frame of the game has it: alpha from texture times vertex.
        m_device->SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::Modulate));
        m_device->BeginScene();
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    }

    void TearDown() override
    {
        // The device was made for the window and has to go first. The members are declared window
        // first, so plain destruction would follow the same order.
        m_device.reset();
        m_window.reset();
    }

    // A triangle covering the centre; clockwise on screen unless flipped.
    void DrawTriangle(PackedColour colour, float z = 0.5f, bool counterClockwise = false)
    {
        // At the middle row the triangle spans x from about -0.4 to 0.4, pixels 19 to 45, so the
        // centre pixel lies well inside it.
        Vertex v[3] = {
            {-0.8f, -0.8f, z, 0, 0, 1, colour, 0, 1},
            {0.0f, 0.8f, z, 0, 0, 1, colour, 0.5f, 0},
            {0.8f, -0.8f, z, 0, 0, 1, colour, 1, 1},
        };
        // Exchanging two corners reverses the winding and leaves the covered area as it was.
        if (counterClockwise)
            std::swap(v[1], v[2]);
        // A failed assertion only leaves this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Vertex)));
    }

    PackedColour Pixel(int x = kSize / 2, int y = kSize / 2)
    {
        // Reads the whole target back for each call, so the value reflects the draws made up to
        // this point. Row 0 is the top of the image.
        return PixelAt(ReadPixels(*m_device, kSize, kSize), kSize, x, y);
    }

    std::unique_ptr<Window> m_window;
    std::unique_ptr<GraphicsDevice> m_device;
};

TEST_F(GlDevice, ClearReachesThePixelsWhateverTheWriteMasks)
{
    // Draw once with every mask off, so that the GL masks really are off.
    m_device->SetRenderState(RenderState::ColorWriteEnable, 0);
    // The clear below must still change depth while this is 0, and it stays 0 to the end of the
    // test, so the later draws compare against the cleared 0.25 and not against each other.
    m_device->SetRenderState(RenderState::ZWriteEnable, 0);
    DrawTriangle(0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(), {0, 0, 0, 255}));

    m_device->Clear(ClearTarget | ClearDepth, 0xFF336699u, 0.25f, 0);
    EXPECT_TRUE(Near(Pixel(), {0x33, 0x66, 0x99, 255}));
    EXPECT_EQ(m_device->GetRenderState(RenderState::ColorWriteEnable), 0u) << "the clear leaves the cache alone";

    // The depth clear took too: only what is nearer than 0.25 passes LESS.
    m_device->SetRenderState(RenderState::ColorWriteEnable, 0xF);
    m_device->SetRenderState(RenderState::ZFunc, StateValue(CompareFunc::Less));
    DrawTriangle(0xFFFF0000u, 0.3f);
    EXPECT_TRUE(Near(Pixel(), {0x33, 0x66, 0x99, 255}));
    // 0.2 is less than the cleared 0.25 and passes, while the 0.3 before it failed and left the
    // clear colour standing.
    DrawTriangle(0xFF00FF00u, 0.2f);
    EXPECT_TRUE(Near(Pixel(), {0, 255, 0, 255}));
}

TEST_F(GlDevice, DepthRunsFromZeroToOne)
{
    struct Case {
        float z;
        bool visible;
    };
    // Clip space keeps 0 <= z <= w; GL's own range would also keep z < 0.
    const Case cases[] = {{-0.1f, false}, {0.02f, true}, {0.98f, true}, {1.1f, false}};
    for (const Case& c : cases) {
        // Each case starts from the farthest depth, so a triangle that goes missing was clipped
        // and not hidden by the one before it.
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        DrawTriangle(0xFFFFFFFFu, c.z);
        EXPECT_TRUE(Near(Pixel(), c.visible ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255})) << "z " << c.z;
    }
    // The nearer of two triangles wins under LESSEQUAL, whichever comes last.
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    // The nearer triangle goes first: without a depth test the green one drawn after it would
    // cover it.
    DrawTriangle(0xFFFF0000u, 0.3f);
    DrawTriangle(0xFF00FF00u, 0.6f);
    EXPECT_TRUE(Near(Pixel(), {255, 0, 0, 255}));
}

TEST_F(GlDevice, TransformsApplyToRowVectorsWorldThenViewThenProjection)
{
    // Only the entries that differ from identity are set. With row vectors the translation sits in
    // the last row, at m[12] to m[14].
    Matrix4 world;
    world.m[12] = 10.0f;  // translate x by 10
    Matrix4 view;
    view.m[0] = 0.05f;  // scale x by 1/20: the triangle's centre lands at +0.5
    view.m[5] = 0.5f;
    Matrix4 projection;
    projection.m[14] = 0.25f;  // z + 0.25
    // The order shows in x: world then view takes the centre to (0 + 10) x 0.05 = 0.5, while view
    // then world would give 0 x 0.05 + 10, far off the screen.
    m_device->SetTransform(TransformKind::World, world);
    m_device->SetTransform(TransformKind::View, view);
    m_device->SetTransform(TransformKind::Projection, projection);
    DrawTriangle(0xFFFFFFFFu, 0.5f);
    // Centre x 0.5 in clip space is pixel 48; the left half stays empty.
    EXPECT_TRUE(Near(Pixel(48, kSize / 2), {255, 255, 255, 255}));
    // Pixel 16 is clip x -0.5 and must stay untouched, which rules out a triangle that covers more
    // than its narrow strip around pixel 48.
    EXPECT_TRUE(Near(Pixel(16, kSize / 2), {0, 0, 0, 255}));
    // z 0.5 + 0.25 passes a depth cleared to 0.8 and fails one cleared to 0.7.
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 0.7f, 0);
    DrawTriangle(0xFFFFFFFFu, 0.5f);
    EXPECT_TRUE(Near(Pixel(48, kSize / 2), {0, 0, 0, 255}));
}

TEST_F(GlDevice, VertexColoursReachThePixelsUnlitAndAsDiffuseMaterial)
{
    DrawTriangle(0xFF336699u);
    EXPECT_TRUE(Near(Pixel(), {0x33, 0x66, 0x99, 255}));

    // Lit, with the diffuse colour taken from the vertex and a light that
    // faces the triangle: the colour comes through unchanged.
    m_device->SetRenderState(RenderState::Lighting, 1);
    m_device->SetRenderState(RenderState::DiffuseMaterialSource, StateValue(MaterialSource::Colour1));
    Light light;
    // The direction is the way the light travels. Against the vertex normal (0, 0, 1) it gives N.L
    // = 1, so the diffuse colour is neither dimmed nor lost.
    light.direction = {0, 0, -1};
    m_device->SetLight(0, light);
    m_device->LightEnable(0, true);
    Material material;
    // The zero alpha is there to be ignored: the 0x80 expected below can only come from the
    // vertex.
    material.diffuse = {1, 1, 1, 0};
    m_device->SetMaterial(material);
    DrawTriangle(0x80996633u);
    EXPECT_TRUE(Near(Pixel(), {0x99, 0x66, 0x33, 0x80}));
}

TEST_F(GlDevice, LitTrianglesFollowTheLightingFormula)
{
    // rgb = sat(Ce + Ca (Ga + sum La) + Cd sum Ld max(0, N.L)), alpha = Cd.a
    const ColourValue cd{0.5f, 0.25f, 0.9f, 0.75f};
    // The components all differ between channels, so a swapped channel or a mixed-up material term
    // shows in the result.
    const ColourValue ca{0.2f, 0.4f, 0.6f, 1.0f};
    const ColourValue ce{0.05f, 0.0f, 0.0f, 0.0f};
    // The same 64 that the Ambient state is given below, as a fraction.
    const float ga = 64.0f / 255.0f;
    const ColourValue la{0.1f, 0.1f, 0.1f, 1.0f};
    const ColourValue ld{0.8f, 0.6f, 0.4f, 1.0f};
    struct Case {
        const char* what;
        Float3 direction;
        float nDotL;
    };
    // Keeps the slanted direction at unit length; its dot product with the normal is then s
    // itself, about 0.707.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"facing", {0, 0, -1}, 1.0f},
        {"at 45 degrees", {0, -s, -s}, s},
        {"from behind", {0, 0, 1}, 0.0f},
    };
    m_device->SetRenderState(RenderState::Lighting, 1);
    // Taking diffuse from the material keeps the white vertex colour out of the sum.
    m_device->SetRenderState(RenderState::DiffuseMaterialSource, StateValue(MaterialSource::Material));
    m_device->SetRenderState(RenderState::Ambient, MakePackedColour(0, 64, 64, 64));
    // The material's alpha is 0.75, so with blending on the black clear colour would mix into the
    // expected value.
    m_device->SetRenderState(RenderState::AlphaBlendEnable, 0);
    Material material;
    material.diffuse = cd;
    material.ambient = ca;
    material.emissive = ce;
    m_device->SetMaterial(material);
    for (const Case& c : cases) {
        Light light;
        light.direction = c.direction;
        light.ambient = la;
        light.diffuse = ld;
        m_device->SetLight(0, light);
        m_device->LightEnable(0, true);
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        DrawTriangle(0xFFFFFFFFu);
        // Red when facing: 0.05 + 0.2 x (0.251 + 0.1) + 0.5 x 0.8 = 0.520, which is 133. From
        // behind the last term is zero and only emissive and ambient remain.
        const Rgba expected{Byte(ce.r + ca.r * (ga + la.r) + cd.r * ld.r * c.nDotL),
                            Byte(ce.g + ca.g * (ga + la.g) + cd.g * ld.g * c.nDotL),
                            Byte(ce.b + ca.b * (ga + la.b) + cd.b * ld.b * c.nDotL), Byte(cd.a)};
        EXPECT_TRUE(Near(Pixel(), expected)) << c.what;
    }

    // Lights enabled without ever being set shine white along +z: from behind here.
    m_device->LightEnable(0, false);
    // Light 5 has had no SetLight call, so its defaults are what is tested. It adds neither
    // diffuse nor ambient here, and red falls to 0.05 + 0.2 x 0.251 = 0.100, or 26.
    m_device->LightEnable(5, true);
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    DrawTriangle(0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(), {Byte(ce.r + ca.r * ga), Byte(ca.g * ga), Byte(ca.b * ga), Byte(cd.a)}));
}

TEST_F(GlDevice, SpritesShowTheirMaterialAndSaturateUnderWhiteAmbient)
{
    // A sprite: lit, diffuse from the material, ambient from the white vertex
    // colour, a light that faces it with no ambient of its own, blended over
    // the clear colour by its alpha.
    m_device->SetRenderState(RenderState::Lighting, 1);
    m_device->SetRenderState(RenderState::DiffuseMaterialSource, StateValue(MaterialSource::Material));
    // Ambient now comes from the vertex, not from the material.
    m_device->SetRenderState(RenderState::AmbientMaterialSource, StateValue(MaterialSource::Colour1));
    m_device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_device->SetRenderState(RenderState::SrcBlend, StateValue(BlendFactor::SrcAlpha));
    m_device->SetRenderState(RenderState::DestBlend, StateValue(BlendFactor::InvSrcAlpha));
    Light light;
    light.direction = {0, 0, -1};
    light.ambient = {0, 0, 0, 1};
    m_device->SetLight(0, light);
    m_device->LightEnable(0, true);
    Material material;
    material.diffuse = {1.0f, 0.0f, 0.0f, 128.0f / 255.0f};
    // Set to red but not used, because the ambient source is the vertex colour. Were it used,
    // green would stay 0 in the second draw below.
    material.ambient = material.diffuse;
    m_device->SetMaterial(material);

    m_device->Clear(ClearTarget | ClearDepth, 0xFF0000FFu, 1.0f, 0);
    // Lit red with alpha 128/255 over blue: red 255 x 0.502 = 128 and blue 255 x 0.498 = 127.
    DrawTriangle(0xFFFFFFFFu);
    // Alpha blends by the same factors: a x a + 1 x (1 - a) = 0.75.
    EXPECT_TRUE(Near(Pixel(), {128, 0, 127, 191}, 3));

    // White ambient times the white vertex adds 1 to each channel, and the sum is cut to white
    // before blending. Red and green then become 128, and blue 128 + 127 = 255.
    m_device->SetRenderState(RenderState::Ambient, 0xFFFFFFFFu);
    m_device->Clear(ClearTarget | ClearDepth, 0xFF0000FFu, 1.0f, 0);
    DrawTriangle(0xFFFFFFFFu);
    EXPECT_TRUE(Near(Pixel(), {128, 128, 255, 191}, 3)) << "white at half alpha over blue";
}

TEST_F(GlDevice, AlphaTestDiscardsAsTheComparisonSays)
{
    struct Case {
        CompareFunc func;
        std::uint32_t reference;
        bool drawn;
    };
    // The vertex alpha is 0x80 = 128.
    const Case cases[] = {
        {CompareFunc::Greater, 128, false}, {CompareFunc::GreaterEqual, 128, true}, {CompareFunc::Greater, 1, true},
        {CompareFunc::Less, 128, false},    {CompareFunc::Never, 0, false},
    };
    // The reference is on the same 0 to 255 scale as the vertex alpha. Testing at exactly 128
    // separates Greater from GreaterEqual, and a discarded pixel keeps the black clear with its
    // alpha of 255.
    m_device->SetRenderState(RenderState::AlphaTestEnable, 1);
    for (const Case& c : cases) {
        m_device->SetRenderState(RenderState::AlphaFunc, StateValue(c.func));
        m_device->SetRenderState(RenderState::AlphaRef, c.reference);
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        DrawTriangle(0x80FFFFFFu);
        EXPECT_TRUE(Near(Pixel(), c.drawn ? Rgba{255, 255, 255, 128} : Rgba{0, 0, 0, 255}))
            << static_cast<int>(c.func) << " " << c.reference;
    }
}

TEST_F(GlDevice, CullingRemovesTheWindingItNamesOnScreen)
{
    struct Case {
        CullMode mode;
        bool counterClockwise;
        bool drawn;
    };
    // The mode names the winding that is removed, judged as seen on screen. A device that flips
    // the image vertically without turning the winding round would fail the first four cases.
    const Case cases[] = {
        {CullMode::Clockwise, false, false},
        {CullMode::Clockwise, true, true},
        {CullMode::CounterClockwise, false, true},
        {CullMode::CounterClockwise, true, false},
        {CullMode::None, false, true},
        {CullMode::None, true, true},
    };
    for (const Case& c : cases) {
        m_device->SetRenderState(RenderState::CullMode, StateValue(c.mode));
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        DrawTriangle(0xFFFFFFFFu, 0.5f, c.counterClockwise);
        EXPECT_TRUE(Near(Pixel(), c.drawn ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}))
            << static_cast<int>(c.mode) << (c.counterClockwise ? " ccw" : " cw");
    }
}

TEST_F(GlDevice, UnboundTextureReadsOpaqueWhite)
{
    // Stage 0 modulates the texture with the vertex colour; no texture bound.
    ASSERT_EQ(m_device->GetTexture(0), nullptr);
    // White times the vertex colour leaves it unchanged, whereas a missing texture read as black
    // would give black.
    DrawTriangle(0xFF408020u);
    EXPECT_TRUE(Near(Pixel(), {0x40, 0x80, 0x20, 255}));
}

TEST_F(GlDevice, TextureFormatsReadTheirChannels)
{
    struct Case {
        TextureFormat format;
        // Multi-byte texels are little-endian: {0x0F, 0xF0} is 0xF00F, so alpha and blue are full
        // and red and green zero.
        std::vector<std::uint8_t> texel;  // in memory order
        // Channels a format lacks have fixed values: alpha reads 255, even where the unused X bits
        // are 0, the colour of an A8 texel reads 0, and the blue of G16R16 reads 255.
        Rgba expected;
    };
    const Case cases[] = {
        {TextureFormat::A8R8G8B8, {0x30, 0x60, 0x90, 0x80}, {0x90, 0x60, 0x30, 0x80}},
        {TextureFormat::X8R8G8B8, {0x30, 0x60, 0x90, 0x00}, {0x90, 0x60, 0x30, 255}},
        {TextureFormat::A8B8G8R8, {0x30, 0x60, 0x90, 0x80}, {0x30, 0x60, 0x90, 0x80}},
        {TextureFormat::R8G8B8, {0x30, 0x60, 0x90}, {0x90, 0x60, 0x30, 255}},
        {TextureFormat::R5G6B5, {0x00, 0xF8}, {255, 0, 0, 255}},
        {TextureFormat::A1R5G5B5, {0x1F, 0x00}, {0, 0, 255, 0}},
        {TextureFormat::X1R5G5B5, {0xE0, 0x03}, {0, 255, 0, 255}},
        {TextureFormat::A4R4G4B4, {0x0F, 0xF0}, {0, 0, 255, 255}},
        {TextureFormat::A8, {0x80}, {0, 0, 0, 0x80}},
        {TextureFormat::A8R3G3B2, {0xE0, 0x40}, {255, 0, 0, 0x40}},
        {TextureFormat::G16R16, {0xFF, 0xFF, 0x00, 0x00}, {255, 0, 255, 255}},
        {TextureFormat::A2R10G10B10, {0x00, 0x00, 0xF0, 0xFF}, {255, 0, 0, 255}},
    };
    // Both operations pass the texture through alone, so the pixel shows the sampled texel without
    // the vertex colour.
    m_device->SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::SelectArg1));
    m_device->SetTextureStageState(0, TextureStageState::AlphaOp, StateValue(TextureOp::SelectArg1));
    for (const Case& c : cases) {
        auto texture = m_device->CreateTexture(1, 1, 1, c.format);
        ASSERT_NE(texture, nullptr) << static_cast<int>(c.format);
        LockedLevel level;
        ASSERT_TRUE(texture->LockLevel(0, level));
        // One texel wide, a row must be exactly as long as its texel, even the 3 bytes of R8G8B8,
        // with no padding.
        ASSERT_EQ(level.pitch, c.texel.size());
        std::memcpy(level.bits, c.texel.data(), c.texel.size());
        // The level is unlocked before the texture is bound and drawn, so the copied bytes are in
        // place by then.
        texture->UnlockLevel(0);
        m_device->SetTexture(0, texture);
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        DrawTriangle(0xFFFFFFFFu);
        EXPECT_TRUE(Near(Pixel(), c.expected, 3)) << "format " << static_cast<int>(c.format);
    }
}

TEST_F(GlDevice, TextureRowZeroIsTheTopAtVZero)
{
    auto texture = m_device->CreateTexture(1, 2, 1, TextureFormat::A8R8G8B8);
    ASSERT_NE(texture, nullptr);
    LockedLevel level;
    ASSERT_TRUE(texture->LockLevel(0, level));
    const PackedColour rows[2] = {0xFFFF0000u, 0xFF00FF00u};  // red on top, then green
    // Copies both rows at once, which relies on a one-texel row having a pitch of 4 bytes.
    std::memcpy(level.bits, rows, sizeof rows);
    texture->UnlockLevel(0);
    m_device->SetTexture(0, texture);
    // The screen quad as sprites have it: v grows downwards.
    const Vertex quad[4] = {
        {-1, 1, 0.5f, 0, 0, 1, 0xFFFFFFFFu, 0, 0},
        {-1, -1, 0.5f, 0, 0, 1, 0xFFFFFFFFu, 0, 1},
        {1, 1, 0.5f, 0, 0, 1, 0xFFFFFFFFu, 1, 0},
        {1, -1, 0.5f, 0, 0, 1, 0xFFFFFFFFu, 1, 1},
    };
    // The strip runs top left, bottom left, top right, bottom right, so four vertices make the two
    // triangles that fill the target.
    ASSERT_TRUE(m_device->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex)));
    // Rows 8 and 56 sample v at about 0.13 and 0.88, well inside the upper and the lower texel.
    EXPECT_TRUE(Near(Pixel(kSize / 2, 8), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(kSize / 2, kSize - 8), {0, 255, 0, 255}));
}

TEST_F(GlDevice, BuffersDrawIndexedGeometry)
{
    const PackedColour colour = 0xFF20C040u;
    const Vertex quad[4] = {
        {-1, -1, 0.5f, 0, 0, 1, colour, 0, 0},
        {-1, 1, 0.5f, 0, 0, 1, colour, 0, 0},
        {1, 1, 0.5f, 0, 0, 1, colour, 0, 0},
        {1, -1, 0.5f, 0, 0, 1, colour, 0, 0},
    };
    // Two triangles sharing the diagonal from bottom left to top right. The two pixels read below
    // lie on either side of it, so each triangle is checked.
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    auto vertexBuffer = m_device->CreateVertexBuffer(sizeof quad);
    auto indexBuffer = m_device->CreateIndexBuffer(sizeof indices, IndexFormat::Index32);
    // Offset 0 and size 0 lock the whole buffer, which was created with the exact size of the data
    // copied in.
    std::memcpy(vertexBuffer->Lock(0, 0), quad, sizeof quad);
    vertexBuffer->Unlock();
    std::memcpy(indexBuffer->Lock(0, 0), indices, sizeof indices);
    indexBuffer->Unlock();
    m_device->SetStreamSource(0, vertexBuffer, 0, sizeof(Vertex));
    m_device->SetIndices(indexBuffer);
    ASSERT_TRUE(m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2));
    EXPECT_TRUE(Near(Pixel(2, 2), {0x20, 0xC0, 0x40, 255}));
    EXPECT_TRUE(Near(Pixel(kSize - 3, kSize - 3), {0x20, 0xC0, 0x40, 255}));
}

// Makes a one-texel texture, so any texture coordinate reads the given colour. Returns null if it
// cannot be created or locked, which the caller has to check.
std::shared_ptr<Texture2D> SolidTexture(GraphicsDevice& device, PackedColour colour)
{
    auto texture = device.CreateTexture(1, 1, 1, TextureFormat::A8R8G8B8);
    LockedLevel level;
    if (!texture || !texture->LockLevel(0, level))
        return nullptr;
    // On a little-endian machine a packed 0xAARRGGBB colour lies in memory as blue, green, red,
    // alpha, the order of A8R8G8B8.
    std::memcpy(level.bits, &colour, sizeof colour);
    texture->UnlockLevel(0);
    return texture;
}

TEST_F(GlDevice, StateChangedBetweenTwoDrawsReachesTheSecond)
{
    auto red = SolidTexture(*m_device, 0xFFFF0000u);
    auto green = SolidTexture(*m_device, 0xFF00FF00u);
    ASSERT_TRUE(red && green);
    Matrix4 right;
    // Moves x by 1 in clip space, which is 32 pixels.
    right.m[12] = 1.0f;
    struct Case {
        const char* what;
        // Plain function pointers, so the lambdas cannot capture; the device and both textures are
        // passed in instead.
        void (*first)(GraphicsDevice&, const std::shared_ptr<Texture2D>&, const std::shared_ptr<Texture2D>&);
        void (*second)(GraphicsDevice&, const std::shared_ptr<Texture2D>&, const std::shared_ptr<Texture2D>&);
        Rgba expected;
    };
    const Case cases[] = {
        {"texture",
         [](GraphicsDevice& d, auto& r, auto&) { d.SetTexture(0, r); },
         [](GraphicsDevice& d, auto&, auto& g) { d.SetTexture(0, g); },
         {0, 255, 0, 255}},
        {"texture released",
         [](GraphicsDevice& d, auto& r, auto&) { d.SetTexture(0, r); },
         [](GraphicsDevice& d, auto&, auto&) { d.SetTexture(0, nullptr); },
         {255, 255, 255, 255}},
        {"colour writes",
         [](GraphicsDevice& d, auto&, auto&) { d.SetRenderState(RenderState::ColorWriteEnable, 0); },
         [](GraphicsDevice& d, auto&, auto&) { d.SetRenderState(RenderState::ColorWriteEnable, 0xF); },
         {255, 255, 255, 255}},
        {"colour op",
         [](GraphicsDevice& d, auto& r, auto&) { d.SetTexture(0, r); },
         [](GraphicsDevice& d, auto&, auto&) {
             // Selects the second argument, the white vertex colour, in place of the red texture
             // still bound.
             d.SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::SelectArg2));
         },
         {255, 255, 255, 255}},
        {"texture factor",
         [](GraphicsDevice& d, auto&, auto&) {
             d.SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::SelectArg1));
             d.SetTextureStageState(0, TextureStageState::ColorArg1, StateValue(TextureArg::TextureFactor));
             // Blue in the first draw, then green. A factor sent only when the operation changes
             // would leave the second draw blue.
             d.SetRenderState(RenderState::TextureFactor, 0xFF0000FFu);
         },
         [](GraphicsDevice& d, auto&, auto&) { d.SetRenderState(RenderState::TextureFactor, 0xFF00FF00u); },
         {0, 255, 0, 255}},
        {"alpha test",
         [](GraphicsDevice& d, auto&, auto&) {
             d.SetRenderState(RenderState::AlphaTestEnable, 1);
             d.SetRenderState(RenderState::AlphaFunc, StateValue(CompareFunc::Never));
         },
         [](GraphicsDevice& d, auto&, auto&) {
             d.SetRenderState(RenderState::AlphaFunc, StateValue(CompareFunc::Always));
         },
         {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        // The first draw makes the device apply its state, and the clear after it wipes the
        // result. What is read at the end is the second draw alone, so a state change the device
        // failed to pass on shows up.
        c.first(*m_device, red, green);
        DrawTriangle(0xFFFFFFFFu);
        m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
        c.second(*m_device, red, green);
        DrawTriangle(0xFFFFFFFFu);
        EXPECT_TRUE(Near(Pixel(), c.expected));
        // Back to the fixture's states for the next case.
        m_device->SetTexture(0, nullptr);
        // Also needed by the clears' checks in the next case's draws: a mask or operation left
        // behind would decide that result instead of its own states.
        m_device->SetRenderState(RenderState::ColorWriteEnable, 0xF);
        m_device->SetRenderState(RenderState::AlphaTestEnable, 0);
        m_device->SetTextureStageState(0, TextureStageState::ColorOp, StateValue(TextureOp::Modulate));
        m_device->SetTextureStageState(0, TextureStageState::ColorArg1, StateValue(TextureArg::Texture));
    }

    // A world matrix moved between draws moves the second.
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    DrawTriangle(0xFFFFFFFFu);
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    m_device->SetTransform(TransformKind::World, right);
    DrawTriangle(0xFFFFFFFFu);
    // Pixel 28 was inside the unmoved triangle and must now be empty; pixel 52 is covered only
    // after the move, when the middle row spans from about pixel 51 to the right edge.
    EXPECT_TRUE(Near(Pixel(kSize / 2 - 4, kSize / 2), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(kSize - 12, kSize / 2), {255, 255, 255, 255}));
}

TEST_F(GlDevice, ImmediateDrawsOfAnyStrideAndSizeShowTheirOwnVertices)
{
    // 16 bytes with neither normal nor texture coordinates, for a stride that differs from the 36
    // of Vertex.
    struct Small {
        float x, y, z;
        PackedColour colour;
    };
    const auto smallTriangle = [this](PackedColour colour) {
        const Small v[3] = {{-0.8f, -0.8f, 0.5f, colour}, {0.0f, 0.8f, 0.5f, colour}, {0.8f, -0.8f, 0.5f, colour}};
        m_device->SetVertexFormat(VertexPosition | VertexDiffuse);
        ASSERT_TRUE(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, v, sizeof(Small)));
        // Restored at once, because DrawTriangle relies on the fixture's format.
        m_device->SetVertexFormat(kVertexFormat);
    };
    // Strides 36 and 16 in turn, so that vertices land at offsets of both.
    const PackedColour colours[] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u, 0xFFD0E0F0u};
    for (PackedColour colour : colours) {
        // No clear between these draws: they share depth 0.5, and an equal depth passes the
        // default LESSEQUAL comparison, so the latest draw wins.
        DrawTriangle(colour);
        EXPECT_TRUE(Near(Pixel(), SplitColour(colour)));
        // Inverts red, green and blue and keeps alpha, so a draw that showed the previous vertices
        // would be far from the expected colour.
        smallTriangle(colour ^ 0x00FFFFFFu);
        EXPECT_TRUE(Near(Pixel(), SplitColour(colour ^ 0x00FFFFFFu)));
    }

    // Draws past the size of any one streaming buffer: degenerate triangles
    // and a covering one last, twice, then a small draw after them.
    std::vector<Vertex> many(3 * 60000, Vertex{0, 0, 0.5f, 0, 0, 1, 0xFFFFFFFFu, 0, 0});
    for (PackedColour colour : {0xFF00FFFFu, 0xFFFFFF00u}) {
        const Vertex cover[3] = {
            {-0.8f, -0.8f, 0.5f, 0, 0, 1, colour, 0, 1},
            {0.0f, 0.8f, 0.5f, 0, 0, 1, colour, 0.5f, 0},
            {0.8f, -0.8f, 0.5f, 0, 0, 1, colour, 1, 1},
        };
        // The filler triangles have all three corners in one point and cover nothing. Only the
        // last of the 60000 can be seen, so the end of the 180000 x 36 = 6480000 bytes must
        // arrive.
        std::copy(std::begin(cover), std::end(cover), many.end() - 3);
        ASSERT_TRUE(m_device->DrawPrimitiveUP(PrimitiveType::TriangleList, 60000, many.data(), sizeof(Vertex)));
        EXPECT_TRUE(Near(Pixel(), SplitColour(colour)));
    }
    // Shows that a small draw still finds its own vertices after the large ones.
    DrawTriangle(0xFF804020u);
    EXPECT_TRUE(Near(Pixel(), {0x80, 0x40, 0x20, 255}));
}

TEST_F(GlDevice, BufferDrawsFollowRewritesReplacedBuffersAndImmediateDrawsBetween)
{
    // A strip one clip unit wide and the full height, so left = -1 fills the left half of the
    // target and left = 0 the right half.
    const auto quad = [](PackedColour colour, float left) {
        std::vector<Vertex> v = {
            {left, -1, 0.5f, 0, 0, 1, colour, 0, 0},
            {left, 1, 0.5f, 0, 0, 1, colour, 0, 0},
            {left + 1, 1, 0.5f, 0, 0, 1, colour, 0, 0},
            {left + 1, -1, 0.5f, 0, 0, 1, colour, 0, 0},
        };
        return v;
    };
    const auto fill = [](const std::shared_ptr<VertexBuffer>& buffer, const std::vector<Vertex>& v) {
        // The buffer has to be at least as large as the vertices copied into it.
        std::memcpy(buffer->Lock(0, 0), v.data(), v.size() * sizeof(Vertex));
        buffer->Unlock();
    };
    // Eight vertices: the left half, then the right half.
    std::vector<Vertex> both = quad(0xFFFF0000u, -1);
    const std::vector<Vertex> rightHalf = quad(0xFF00FF00u, 0);
    both.insert(both.end(), rightHalf.begin(), rightHalf.end());
    auto vertices = m_device->CreateVertexBuffer(static_cast<std::uint32_t>(both.size() * sizeof(Vertex)));
    fill(vertices, both);
    const std::uint16_t firstQuad[6] = {0, 1, 2, 0, 2, 3};
    auto indices = m_device->CreateIndexBuffer(sizeof firstQuad, IndexFormat::Index16);
    std::memcpy(indices->Lock(0, 0), firstQuad, sizeof firstQuad);
    indices->Unlock();
    // Captures by reference, so after the buffers are replaced the same lambda binds the new ones.
    // It binds again on each call because the code between may have changed the bindings.
    const auto drawIndexed = [&] {
        m_device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
        m_device->SetIndices(indices);
        return m_device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 8, 0, 2);
    };
    ASSERT_TRUE(drawIndexed());
    EXPECT_TRUE(Near(Pixel(8, kSize / 2), {255, 0, 0, 255}));
    // Only the first quad is indexed, so the right half keeps the clear colour although its
    // vertices are in the buffer.
    EXPECT_TRUE(Near(Pixel(kSize - 8, kSize / 2), {0, 0, 0, 255}));

    // The indices rewritten to the second quad, an immediate draw between.
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    // An immediate draw uses vertices of its own; the indexed draw after it must find its way back
    // to both buffers.
    DrawTriangle(0xFF0000FFu);
    // Same vertices, new indices: the picture moves to the right half only if the rewritten
    // contents are used.
    const std::uint16_t secondQuad[6] = {4, 5, 6, 4, 6, 7};
    std::memcpy(indices->Lock(0, 0), secondQuad, sizeof secondQuad);
    indices->Unlock();
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    ASSERT_TRUE(drawIndexed());
    EXPECT_TRUE(Near(Pixel(8, kSize / 2), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(Pixel(kSize - 8, kSize / 2), {0, 255, 0, 255}));

    // Both buffers released and made anew, as a reset or a new level does;
    // the new ones may well get the old names.
    m_device->SetStreamSource(0, nullptr, 0, 0);
    m_device->SetIndices(nullptr);
    vertices.reset();
    indices.reset();
    both = quad(0xFF0000FFu, -1);
    // 0xFFFFFF00 is yellow, which differs both from the blue left half and from the green the old
    // buffer had here.
    const std::vector<Vertex> rightBlue = quad(0xFFFFFF00u, 0);
    both.insert(both.end(), rightBlue.begin(), rightBlue.end());
    vertices = m_device->CreateVertexBuffer(static_cast<std::uint32_t>(both.size() * sizeof(Vertex)));
    fill(vertices, both);
    indices = m_device->CreateIndexBuffer(sizeof firstQuad, IndexFormat::Index16);
    std::memcpy(indices->Lock(0, 0), firstQuad, sizeof firstQuad);
    indices->Unlock();
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    ASSERT_TRUE(drawIndexed());
    EXPECT_TRUE(Near(Pixel(8, kSize / 2), {0, 0, 255, 255}));
    // The index buffer holds the first quad again, so a green or yellow pixel here would mean that
    // old indices were used.
    EXPECT_TRUE(Near(Pixel(kSize - 8, kSize / 2), {0, 0, 0, 255}));

    // A non-indexed draw from the second half of the same buffer.
    m_device->Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    m_device->SetStreamSource(0, vertices, 0, sizeof(Vertex));
    // Starting at vertex 4, the fan makes triangles 4, 5, 6 and 4, 6, 7, the same quad that
    // secondQuad described.
    ASSERT_TRUE(m_device->DrawPrimitive(PrimitiveType::TriangleFan, 4, 2));
    EXPECT_TRUE(Near(Pixel(kSize - 8, kSize / 2), {255, 255, 0, 255}));
}

TEST(GlDeviceCaps, WithoutOpenGL33CoreNoDeviceIsMade)
{
    // Mesa can be told to offer less than 3.3; other drivers ignore this.
    bool made = false;
    // The results live outside the block so that the device and window are gone before the test
    // decides whether to skip.
    bool hadWindow = false;
    std::string failure;
    {
        // Set before the window and device are created, since a driver can only heed it while the
        // context is being made.
        const ScopedEnv version("MESA_GL_VERSION_OVERRIDE", "3.1");
        const ScopedEnv video("ZESTREL_VIDEO", "gl");
        WindowDesc desc;
        desc.visible = false;
        auto window = CreateAppWindow(desc);
        // Declared after the window and therefore destroyed before it.
        std::unique_ptr<GraphicsDevice> device;
        if (window)
            device = CreateGraphicsDevice(*window, PresentParameters{}, &failure);
        made = device != nullptr;
        hadWindow = window != nullptr;
    }
    // Asked first: without a window no device was attempted, and the empty failure text would
    // otherwise count as an error.
    if (!hadWindow)
        GTEST_SKIP() << "no SDL window here";
    if (made)
        GTEST_SKIP() << "the driver ignores the version override";
    // A refusal has to come with a reason, not just a null device.
    EXPECT_FALSE(failure.empty());
}

}  // namespace
