/*
 * Draws quads, vertex arrays, lines and spheres through the immediate drawing functions, then
 * reads back what the device recorded: draw calls, buffers, transforms, material, lights and
 * states. The functions find their device through the display manager, so a scope installs one
 * before the first draw, and drawing resources are released while that device still exists.
 * Several checks concern states that stay behind after a draw, because later draws start from
 * them. The last case removes the device and expects complete silence.
 */
#include "DrawingTestDevice.h"
#include "RecordingDevice.h"

#include "engine/core/SmartPtr.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/Texture.h"
#include "tests/support/DisplayDeviceScope.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using namespace Platform;

class ImmediateDrawingTest : public NullDeviceTest {
protected:
    // Reads stage 0. Like the reader below, it gives the state as it stands after the call, not as
    // it was during the draw.
    std::uint32_t Sampler(SamplerState state) const { return m_device.GetSamplerState(0, state); }
    std::uint32_t MaterialSourceState() const { return m_device.GetRenderState(RenderState::DiffuseMaterialSource); }
};

TEST(ImmediateVertexLayout, ThirtySixBytesWithTheColourStoredBgra)
{
    EXPECT_EQ(offsetof(ImmediateVertex, x), 0u);
    EXPECT_EQ(offsetof(ImmediateVertex, nx), 12u);
    EXPECT_EQ(offsetof(ImmediateVertex, diffuse), 24u);
    EXPECT_EQ(offsetof(ImmediateVertex, u), 28u);
    // Position and normal take 12 bytes each, the colour 4 and the texture coordinates 8, which
    // makes 36. The device derives its stride from the format code, so structure and code have to
    // change together.
    EXPECT_EQ(kImmediateVertexStride, VertexFormatStride(kImmediateVertexFormat));
    ImmediateVertex vertex;
    // Four different bytes make the order visible. The value is alpha, red, green, blue from the
    // top byte down, so on a little-endian machine memory holds 33, 22, 11, 80.
    vertex.diffuse = 0x80112233u;
    unsigned char bytes[4];
    std::memcpy(bytes, reinterpret_cast<const unsigned char*>(&vertex) + 24, 4);
    EXPECT_EQ(bytes[0], 0x33);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x11);
    EXPECT_EQ(bytes[3], 0x80);
}

TEST_F(ImmediateDrawingTest, DrawQuadDrawsTheUnitQuadLitByTheColour)
{
    DrawQuadARGB(0x80ff0000u);
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const DrawCall& draw = m_device.GetDraws()[0];
    EXPECT_EQ(draw.type, PrimitiveType::TriangleStrip);
    EXPECT_EQ(draw.primitiveCount, 2u);
    EXPECT_FALSE(draw.immediate);

    const StreamBinding& stream = m_device.GetStreamSource(0);
    ASSERT_TRUE(stream.buffer);
    EXPECT_EQ(stream.stride, 36u);
    // Four vertices of 36 bytes.
    ASSERT_EQ(stream.buffer->GetSize(), 144u);
    const auto* quad = reinterpret_cast<const ImmediateVertex*>(stream.buffer->Data());
    // Each row is x, y, u, v in strip order: top left, bottom left, top right, bottom right. v is
    // 0 at the top edge, so it grows downwards while y grows upwards.
    const float expected[4][4] = {{-0.5f, 0.5f, 0, 0}, {-0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(quad[i].x, expected[i][0]);
        EXPECT_EQ(quad[i].y, expected[i][1]);
        EXPECT_EQ(quad[i].u, expected[i][2]);
        EXPECT_EQ(quad[i].v, expected[i][3]);
        EXPECT_EQ(quad[i].nz, 1.0f);
        // The stored vertices are white; the requested colour reaches the draw through the
        // material, which lets one buffer serve any colour.
        EXPECT_EQ(quad[i].diffuse, 0xFFFFFFFFu);
    }
    EXPECT_EQ(m_device.GetVertexFormat(), 0x152u);

    const Material& material = m_device.GetMaterial();
    EXPECT_FLOAT_EQ(material.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(material.diffuse.g, 0.0f);
    // 0x80 is 128, and 128 / 255 is about 0.50196, hence the tolerance.
    EXPECT_NEAR(material.diffuse.a, 0.502f, 0.0005f);
    EXPECT_EQ(material.ambient, material.diffuse);
    EXPECT_EQ(material.power, 1.0f);

    ASSERT_TRUE(m_device.IsLightEnabled(0));
    const Light light = m_device.GetLight(0);
    EXPECT_EQ(light.type, LightType::Directional);
    EXPECT_EQ(light.direction, (Float3{0, 0, -1}));
    EXPECT_EQ(light.diffuse, (ColourValue{1, 1, 1, 1}));
    EXPECT_EQ(light.ambient, (ColourValue{0, 0, 0, 1}));

    // Left behind for later draws: clamped linear sampling with mipmaps, vertex colours.
    EXPECT_EQ(Sampler(SamplerState::AddressU), StateValue(TextureAddress::Clamp));
    EXPECT_EQ(Sampler(SamplerState::AddressV), StateValue(TextureAddress::Clamp));
    EXPECT_EQ(Sampler(SamplerState::MagFilter), StateValue(TextureFilter::Linear));
    EXPECT_EQ(Sampler(SamplerState::MipFilter), StateValue(TextureFilter::Linear));
    EXPECT_EQ(MaterialSourceState(), StateValue(MaterialSource::Colour1));
    EXPECT_EQ(m_device.GetRenderState(RenderState::CullMode), StateValue(CullMode::None));

    // The buffer is made once.
    const VertexBuffer* first = stream.buffer.get();
    DrawQuad(Colour(0xFFFFFFFFu));
    EXPECT_EQ(m_device.GetStreamSource(0).buffer.get(), first);
}

TEST_F(ImmediateDrawingTest, DrawQuadDrawsWithTheMaterialSourceAndNoMipFilter)
{
    DrawQuad(Colour(0xFF00FF00u));
    // The log shows the states in force at the draw.
    std::uint32_t source = 99;
    std::uint32_t mip = 99;
    bool drew = false;
    // Replays the log up to the first draw and keeps the last value written for each state.
    // Stopping there matters: the drawing function sets both states again afterwards, and those
    // later values would hide the ones used for drawing.
    for (const DeviceCallRecord& record : m_device.GetCallLog()) {
        if (record.kind == DeviceCallKind::Draw) {
            drew = true;
            break;
        }
        if (record.kind == DeviceCallKind::RenderState &&
            record.key == static_cast<std::uint32_t>(RenderState::DiffuseMaterialSource))
            source = record.value;
        if (record.kind == DeviceCallKind::SamplerState && record.index == 0 &&
            record.key == static_cast<std::uint32_t>(SamplerState::MipFilter))
            mip = record.value;
    }
    ASSERT_TRUE(drew);
    EXPECT_EQ(source, StateValue(MaterialSource::Material));
    EXPECT_EQ(mip, StateValue(TextureFilter::None));
}

TEST_F(ImmediateDrawingTest, DrawQuadUVPlacesTheCoordinatesOnTheEdges)
{
    DrawQuadUVARGB(0xFFFFFFFFu, 0.25f, 0.75f, 0.1f, 0.9f);
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const DrawCall& draw = m_device.GetDraws()[0];
    // The vertices are passed with the call instead of being placed in the shared quad buffer,
    // which is why stream 0 has no buffer at the end.
    ASSERT_TRUE(draw.immediate);
    EXPECT_EQ(draw.immediateStride, 36u);
    EXPECT_EQ(draw.primitiveCount, 2u);
    EXPECT_EQ(Sampler(SamplerState::MipFilter), StateValue(TextureFilter::Linear));
    EXPECT_EQ(MaterialSourceState(), StateValue(MaterialSource::Colour1));
    EXPECT_FALSE(m_device.GetStreamSource(0).buffer);
}

TEST_F(ImmediateDrawingTest, DrawVerticesKindsAndCounts)
{
    // Nine vertices cover the largest count in the table.
    std::vector<ImmediateVertex> vertices(9);
    struct Case {
        int count, kind;
        PrimitiveType type;
        std::uint32_t primitives;  // 0: nothing drawn
    };
    // A list gives count / 3 rounded down, so 8 vertices make 2 triangles. A line strip gives
    // count - 1 and a triangle strip count - 2. Kind 3 matches no primitive, and counts that are
    // too small, zero or negative draw nothing. The type is not compared in those rows.
    const Case cases[] = {
        {9, kImmediateTriangleList, PrimitiveType::TriangleList, 3},
        {8, kImmediateTriangleList, PrimitiveType::TriangleList, 2},
        {5, kImmediateLineStrip, PrimitiveType::LineStrip, 4},
        {5, kImmediateTriangleStrip, PrimitiveType::TriangleStrip, 3},
        {5, 3, PrimitiveType::TriangleList, 0},
        {2, kImmediateTriangleStrip, PrimitiveType::TriangleStrip, 0},
        {0, kImmediateLineStrip, PrimitiveType::LineStrip, 0},
        {-4, kImmediateTriangleList, PrimitiveType::TriangleList, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " kind " << c.kind);
        // Cleared for each case so that the draw count of one does not carry over into the next.
        m_device.ClearLogs();
        DrawVertices(c.count, vertices.data(), c.kind);
        if (c.primitives == 0) {
            EXPECT_TRUE(m_device.GetDraws().empty());
            continue;
        }
        ASSERT_EQ(m_device.GetDraws().size(), 1u);
        EXPECT_EQ(m_device.GetDraws()[0].type, c.type);
        EXPECT_EQ(m_device.GetDraws()[0].primitiveCount, c.primitives);
        EXPECT_TRUE(m_device.GetDraws()[0].immediate);
    }
    // Vertex colours tint: the material's diffuse is white with zero alpha.
    EXPECT_EQ(MaterialSourceState(), StateValue(MaterialSource::Colour1));
    EXPECT_EQ(m_device.GetMaterial().diffuse, (ColourValue{1, 1, 1, 0}));
    EXPECT_EQ(m_device.GetMaterial().power, 0.0f);
}

TEST(ImmediateBatches, ListsAndStripsDrawInBatchesOfSixHundredSharingNoVertex)
{
    RecordingDevice device;
    const DisplayDeviceScope display(&device);
    // Holds one vertex more than two full batches, and x carries the vertex's own number so that a
    // batch can be recognised by its first vertex.
    std::vector<ImmediateVertex> vertices(1201);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i].x = static_cast<float>(i);
    struct Case {
        int count;
        bool strip;
        std::vector<std::uint32_t> primitives;
    };
    // A full batch is 600 vertices: 200 list triangles or 598 strip triangles. Strips of 1200
    // therefore give 598 twice instead of 1198 in one go, because no vertices are repeated to join
    // the batches. For 606, the remaining 6 vertices give 4.
    const Case cases[] = {
        {1201, false, {200, 200}},  // the third batch of one vertex draws no triangle
        {1200, true, {598, 598}},  {606, true, {598, 4}}, {600, false, {200}}, {0, true, {}}, {0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << (c.strip ? " strip" : " list"));
        device.ClearDraws();
        if (c.strip)
            DrawTriangleStrip(c.count, vertices.data());
        else
            DrawTriangleList(vertices.data(), c.count, nullptr);
        const auto& draws = device.GetDraws();
        ASSERT_EQ(draws.size(), c.primitives.size());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(draws[i].call.primitiveCount, c.primitives[i]);
            // Makes sure a whole vertex is there before it is copied out below.
            ASSERT_GE(draws[i].vertices.size(), sizeof(ImmediateVertex));
            ASSERT_LE(draws[i].vertices.size(), 600 * sizeof(ImmediateVertex));
            ImmediateVertex first;
            std::memcpy(&first, draws[i].vertices.data(), sizeof first);
            // Batch i has to begin at vertex 600 * i. An overlap to keep a strip continuous would
            // start the second batch at 598.
            EXPECT_EQ(first.x, static_cast<float>(600 * i));
        }
    }
    // This test does not use the fixture and its TearDown, so it releases the resources itself
    // while the device and its scope are still alive.
    ReleaseImmediateDrawingResources();
}

// A texture that only records its binds.
class CountingTexture final : public Brimsel::Texture {
public:
    void Bind() override { ++binds; }
    void Unbind() override { ++unbinds; }
    int binds = 0;
    int unbinds = 0;
};

// Holds just what DrawTriangleList needs from a page: a GetTexture that may return an empty
// pointer.
struct TestPage {
    Brimsel::SmartPtr<Brimsel::Texture> texture;
    const Brimsel::SmartPtr<Brimsel::Texture>& GetTexture() const { return texture; }
};

TEST_F(ImmediateDrawingTest, TriangleListBindsThePageTextureAroundTheDraw)
{
    std::vector<ImmediateVertex> vertices(6);
    // The raw pointer is kept to read the counters; the page's smart pointer owns the object, so
    // it is valid while the page lives.
    auto* texture = new CountingTexture;
    TestPage page{Brimsel::SmartPtr<Brimsel::Texture>(texture)};
    DrawTriangleList(vertices.data(), 6, &page);
    EXPECT_EQ(texture->binds, 1);
    EXPECT_EQ(texture->unbinds, 1);
    EXPECT_EQ(m_device.GetDraws().size(), 1u);

    // A page without a texture keeps what the caller bound.
    TestPage empty;
    DrawTriangleList(vertices.data(), 6, &empty);
    // Still 1 from the first draw, so the second one neither bound nor needed a texture.
    EXPECT_EQ(texture->binds, 1);
    EXPECT_EQ(m_device.GetDraws().size(), 2u);
}

TEST_F(ImmediateDrawingTest, DrawLineIsASixUnitBandInWorldSpace)
{
    // A scale that would make the band five times larger if it were applied. The device's world
    // transform is expected to be the identity instead, since the end points are already world
    // positions.
    MatrixManager::World().current.Scale(5, 5, 5);
    const Colour colour(0xFF0000FFu);
    DrawLine({0, 0, 1}, {0, 0, 0}, {10, 0, 0}, &colour);
    EXPECT_EQ(m_device.GetTransform(TransformKind::World), Matrix4{});
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const auto* band = reinterpret_cast<const ImmediateVertex*>(m_device.GetStreamSource(0).buffer->Data());
    // (from - to) x facing = (-10, 0, 0) x (0, 0, 1) = (0, 10, 0), 3 units long.
    const float expected[4][2] = {{0, 3}, {0, -3}, {10, 3}, {10, -3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(band[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(band[i].y, expected[i][1]);
    }
    for (int light = 0; light < kMaxLights; ++light)
        EXPECT_TRUE(m_device.IsLightEnabled(light));
    EXPECT_FLOAT_EQ(m_device.GetMaterial().diffuse.b, 1.0f);

    DrawLine({0, 0, 1}, {0, 0, 0}, {10, 0, 0}, nullptr);
    // The count stays at 1: a null colour means that no line is drawn.
    EXPECT_EQ(m_device.GetDraws().size(), 1u);
}

TEST_F(ImmediateDrawingTest, DrawSphereScalesTheWorldAndDrawsTheMesh)
{
    DrawSphere(2.5f, Colour(0xFF808080u));
    ASSERT_EQ(m_device.GetDraws().size(), 1u);
    const DrawCall& draw = m_device.GetDraws()[0];
    EXPECT_TRUE(draw.indexed);
    // 180 triangles have 270 edges, and 92 - 270 + 180 = 2, as expected of a closed mesh in which
    // no vertex is duplicated.
    EXPECT_EQ(draw.primitiveCount, 180u);
    // The scale is still on the world matrix after the call, so a caller that draws more has to
    // restore its own matrix.
    EXPECT_FLOAT_EQ(MatrixManager::World().current.m[0][0], 2.5f);
    EXPECT_FLOAT_EQ(m_device.GetTransform(TransformKind::World).m[10], 2.5f);
    const VertexBuffer& buffer = *m_device.GetStreamSource(0).buffer;
    // A vertex is 24 bytes, or six floats, which is the step used below to reach each position.
    ASSERT_EQ(buffer.GetSize(), 92u * 24u);
    const auto* vertices = reinterpret_cast<const float*>(buffer.Data());
    for (std::uint32_t i = 0; i < 92; ++i) {
        const float* p = vertices + i * 6;
        // The stored mesh keeps radius 1 whatever radius was asked for; the size comes from the
        // world matrix alone.
        EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0f, 1e-5f);
    }
}

TEST_F(ImmediateDrawingTest, NothingTouchesADeviceThatIsNotReady)
{
    // Removes the device from the manager while the fixture's object lives on, so its log can
    // still be inspected.
    Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
    // Enough vertices for a real draw, so the empty logs are due to the missing device and not to
    // a count that is too small.
    std::vector<ImmediateVertex> vertices(12);
    const Colour colour;
    DrawQuad(colour);
    DrawQuadUV(colour, 0, 1, 0, 1);
    DrawVertices(12, vertices.data(), kImmediateTriangleList);
    DrawTriangleList(vertices.data(), 12, nullptr);
    DrawTriangleStrip(12, vertices.data());
    DrawLine({0, 0, 1}, {0, 0, 0}, {1, 0, 0}, &colour);
    DrawSphere(1.0f, colour);
    EXPECT_TRUE(m_device.GetCallLog().empty());
    EXPECT_TRUE(m_device.GetDraws().empty());
}

}  // namespace
