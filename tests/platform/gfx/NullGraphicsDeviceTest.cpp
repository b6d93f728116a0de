/*
 * Drives a graphics device that needs no GPU and checks what it remembers, logs and refuses. Apart
 * from the factory test, each test builds its own device from default parameters, so no state
 * passes between them. The state tests write through setters and read back through getters; the
 * draw tests first bind a layout, a stream and indices, because a draw is judged against whatever
 * is bound at that moment. Accepted draws land in a list that the tests inspect, and refusals show
 * up as false or null results.
 */
#include "platform/gfx/NullGraphicsDevice.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Platform;

// Pairs a render state with its raw 32-bit value. Enum defaults pass through StateValue and
// floating-point ones through FloatBits, so FogEnd is compared as the bit pattern of 1.0f and not
// as the integer 1.
struct RenderDefault {
    RenderState state;
    std::uint32_t value;
};

TEST(NullGraphicsDevice, StartsWithTheClassicDefaultsAndKeepsWhatIsSet)
{
    NullGraphicsDevice device{PresentParameters{}};
    const RenderDefault defaults[] = {
        {RenderState::ZEnable, 1},
        {RenderState::ZWriteEnable, 1},
        {RenderState::ZFunc, StateValue(CompareFunc::LessEqual)},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::AlphaFunc, StateValue(CompareFunc::Always)},
        {RenderState::AlphaBlendEnable, 0},
        {RenderState::SrcBlend, StateValue(BlendFactor::One)},
        {RenderState::DestBlend, StateValue(BlendFactor::Zero)},
        {RenderState::CullMode, StateValue(CullMode::CounterClockwise)},
        {RenderState::Lighting, 1},
        {RenderState::Ambient, 0},
        {RenderState::ColorVertex, 1},
        {RenderState::DiffuseMaterialSource, StateValue(MaterialSource::Colour1)},
        {RenderState::SpecularMaterialSource, StateValue(MaterialSource::Colour2)},
        {RenderState::AmbientMaterialSource, StateValue(MaterialSource::Material)},
        {RenderState::ColorWriteEnable, 0xF},
        {RenderState::FogEnd, FloatBits(1.0f)},
        {RenderState::TextureFactor, 0xFFFFFFFFu},
    };
    // The state's number is added to the failure text, since the loop would otherwise not tell
    // which row was wrong.
    for (const RenderDefault& row : defaults)
        EXPECT_EQ(device.GetRenderState(row.state), row.value) << static_cast<int>(row.state);

    EXPECT_EQ(device.GetSamplerState(0, SamplerState::AddressU), StateValue(TextureAddress::Wrap));
    EXPECT_EQ(device.GetSamplerState(1, SamplerState::MinFilter), StateValue(TextureFilter::Point));
    EXPECT_EQ(device.GetSamplerState(0, SamplerState::MipFilter), StateValue(TextureFilter::None));
    // Texture stages do not share one set of defaults: stage 0 modulates colour, while stage 1
    // starts disabled.
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::ColorOp), StateValue(TextureOp::Modulate));
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::AlphaOp), StateValue(TextureOp::SelectArg1));
    EXPECT_EQ(device.GetTextureStageState(1, TextureStageState::ColorOp), StateValue(TextureOp::Disable));
    // This default follows the stage number: stage 1 reads coordinate set 1. A single value copied
    // to each stage would fail here.
    EXPECT_EQ(device.GetTextureStageState(1, TextureStageState::TexCoordIndex), 1u);
    EXPECT_EQ(device.GetTransform(TransformKind::World), Matrix4{});
    EXPECT_FALSE(device.IsLightEnabled(0));
    // A light that was never set is the default white directional light.
    EXPECT_EQ(device.GetLight(3).type, LightType::Directional);
    EXPECT_EQ(device.GetLight(3).diffuse, (ColourValue{1, 1, 1, 0}));
    EXPECT_EQ(device.GetLight(3).direction, (Float3{0, 0, 1}));

    device.SetRenderState(RenderState::CullMode, StateValue(CullMode::None));
    device.SetSamplerState(1, SamplerState::AddressV, StateValue(TextureAddress::Clamp));
    device.SetTextureStageState(0, TextureStageState::TextureTransformFlags, StateValue(TextureTransform::Count2));
    Matrix4 view;
    view.m[14] = -5.0f;
    device.SetTransform(TransformKind::View, view);
    Light light;
    light.range = 100000.0f;
    // Slot 7 is filled without touching the lower ones, and setting a light is separate from
    // switching it on, so both calls are needed before it counts as enabled.
    device.SetLight(7, light);
    device.LightEnable(7, true);
    Material material;
    material.power = 1.0f;
    device.SetMaterial(material);
    // Out-of-range indices are ignored rather than written anywhere.
    device.SetSamplerState(kSamplerCount, SamplerState::AddressU, 99);
    device.LightEnable(kMaxLights, true);

    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), StateValue(CullMode::None));
    EXPECT_EQ(device.GetSamplerState(1, SamplerState::AddressV), StateValue(TextureAddress::Clamp));
    // Compared with a plain 2, unlike the neighbouring checks, so the numeric value behind Count2
    // is pinned as well.
    EXPECT_EQ(device.GetTextureStageState(0, TextureStageState::TextureTransformFlags), 2u);
    EXPECT_EQ(device.GetTransform(TransformKind::View), view);
    EXPECT_EQ(device.GetLight(7), light);
    EXPECT_TRUE(device.IsLightEnabled(7));
    EXPECT_EQ(device.GetMaterial(), material);
    // Reads past the end have a fixed answer too: 0 for a sampler state and false for a light. The
    // 99 written to this index above must not come back.
    EXPECT_EQ(device.GetSamplerState(kSamplerCount, SamplerState::AddressU), 0u);
    EXPECT_FALSE(device.IsLightEnabled(kMaxLights));

    // State outlives frames.
    device.BeginScene();
    device.EndScene();
    device.Present();
    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), StateValue(CullMode::None));
}

TEST(NullGraphicsDevice, LogsCallsInOrder)
{
    NullGraphicsDevice device{PresentParameters{}};
    device.BeginScene();
    device.Clear(ClearTarget | ClearDepth, 0xFF000000u, 1.0f, 0);
    // Lighting is already 1 by default, yet the call is expected in the log: setting a state to
    // its current value still counts as a call.
    device.SetRenderState(RenderState::Lighting, 1);
    device.SetSamplerState(1, SamplerState::MagFilter, 2);
    device.LightEnable(0, true);
    device.EndScene();
    device.Clear(0, 0, 1.0f, 0);  // nothing to clear: not a call

    // The fields after the kind depend on the call: a clear carries its flags and colour, a
    // sampler state carries sampler 1, the state and the value 2, and a light switch carries 1 for
    // on. Comparing whole vectors also checks the length, so a record for the empty clear would
    // fail the test.
    const std::vector<DeviceCallRecord> expected = {
        {DeviceCallKind::BeginScene, 0, 0, 0},
        {DeviceCallKind::Clear, 0, ClearTarget | ClearDepth, 0xFF000000u},
        {DeviceCallKind::RenderState, 0, static_cast<std::uint32_t>(RenderState::Lighting), 1},
        {DeviceCallKind::SamplerState, 1, static_cast<std::uint32_t>(SamplerState::MagFilter), 2},
        {DeviceCallKind::LightEnable, 0, 0, 1},
        {DeviceCallKind::EndScene, 0, 0, 0},
    };
    EXPECT_EQ(device.GetCallLog(), expected);
    // Asked after the log was compared, so the expected list says nothing about whether a refused
    // EndScene is recorded.
    EXPECT_FALSE(device.EndScene()) << "no scene is open";
}

// Walks the status from Ok to Lost, then NotReset, then back to Ok. Reset is refused while the
// device is Lost; in NotReset it may fail and be tried again, and only a successful one takes over
// the new parameters.
TEST(NullGraphicsDevice, LostDeviceComesBackOnlyThroughReset)
{
    NullGraphicsDevice device{PresentParameters{}};
    // Moved off its default first, so the last check can tell a real reset of the states from a
    // device that merely became usable again.
    device.SetRenderState(RenderState::CullMode, StateValue(CullMode::None));
    EXPECT_EQ(device.Present(), PresentResult::Ok);

    device.SimulateDeviceLost();
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceStatus::Lost);
    EXPECT_EQ(device.Present(), PresentResult::DeviceLost);
    PresentParameters bigger;
    bigger.backBufferWidth = 800;
    bigger.backBufferHeight = 600;
    EXPECT_FALSE(device.Reset(bigger)) << "a lost device cannot be reset yet";

    device.SimulateDeviceRestorable();
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceStatus::NotReset);
    // The switch stays on until it is turned off below. A failed reset leaves the status at
    // NotReset, which is what allows the second attempt.
    device.SetResetFails(true);
    EXPECT_FALSE(device.Reset(bigger));
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceStatus::NotReset);
    // 640 is the width the device started with, so neither of the two refused resets stored the
    // 800 they were given.
    EXPECT_EQ(device.GetPresentParameters().backBufferWidth, 640u);

    device.SetResetFails(false);
    EXPECT_TRUE(device.Reset(bigger));
    EXPECT_EQ(device.TestCooperativeLevel(), DeviceStatus::Ok);
    EXPECT_EQ(device.GetPresentParameters(), bigger);
    EXPECT_EQ(device.Present(), PresentResult::Ok);
    // A reset returns every state to its default.
    EXPECT_EQ(device.GetRenderState(RenderState::CullMode), StateValue(CullMode::CounterClockwise));
}

TEST(NullGraphicsDevice, DrawsOnlyWhatLiesInsideTheirBuffers)
{
    NullGraphicsDevice device{PresentParameters{}};
    constexpr std::uint32_t format = VertexPosition | VertexDiffuse;  // 16-byte vertices
    ASSERT_EQ(VertexFormatStride(format), 16u);
    // 64 bytes hold vertices 0 to 3, and 12 bytes hold six 16-bit indices. The cases below are
    // measured against these two limits.
    auto vertices = device.CreateVertexBuffer(16 * 4);
    auto indices = device.CreateIndexBuffer(6 * 2, IndexFormat::Index16);
    ASSERT_TRUE(vertices && indices);
    const std::uint16_t inRange[6] = {0, 1, 2, 2, 1, 3};
    // A lock size of 0 covers everything from the offset to the end, here all 12 bytes.
    std::memcpy(indices->Lock(0, 0), inRange, sizeof inRange);
    indices->Unlock();

    // Two things must be in place before a buffered draw is accepted, and they are added one at a
    // time so that each refusal has a single cause.
    EXPECT_FALSE(device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2)) << "no vertex layout yet";
    device.SetVertexFormat(format);
    EXPECT_FALSE(device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2)) << "no stream bound";
    device.SetStreamSource(0, vertices, 0, 16);
    device.SetIndices(indices);

    struct Case {
        const char* what;
        bool drawn;
        // Lambdas without captures convert to a plain function pointer, which is why the device is
        // passed in as an argument.
        bool (*draw)(NullGraphicsDevice&);
    };
    // A strip of n triangles uses n + 2 vertices, so two triangles from vertex 0 use 0 to 3, and
    // from vertex 1 they reach 4, one too far. For the lists, base vertex 1 turns index 3 into
    // vertex 4, and starting at index 3 with two triangles needs indices 3 to 8 where the buffer
    // ends at 5.
    const Case cases[] = {
        {"strip of 4 vertices", true,
         [](NullGraphicsDevice& d) { return d.DrawPrimitive(PrimitiveType::TriangleStrip, 0, 2); }},
        {"one vertex past the end", false,
         [](NullGraphicsDevice& d) { return d.DrawPrimitive(PrimitiveType::TriangleStrip, 1, 2); }},
        {"no primitives", false,
         [](NullGraphicsDevice& d) { return d.DrawPrimitive(PrimitiveType::TriangleList, 0, 0); }},
        {"indexed within range", true,
         [](NullGraphicsDevice& d) { return d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2); }},
        {"base vertex pushes an index out", false,
         [](NullGraphicsDevice& d) { return d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 4, 0, 2); }},
        {"more indices than the buffer", false,
         [](NullGraphicsDevice& d) { return d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 3, 2); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.draw(device), c.drawn) << c.what;
    // Only the two accepted cases are listed; refused draws, including the two made before the
    // stream was bound, leave no record.
    ASSERT_EQ(device.GetDraws().size(), 2u);
    // For an indexed draw the count is the number of indices, 2 triangles times 3, and not the
    // four vertices they refer to.
    EXPECT_EQ(device.GetDraws()[1].vertexCount, 6u);

    // Only the last index changes, from 3 to 4. The same call that was accepted above must now
    // fail, so the contents of the index buffer matter and not just its size.
    const std::uint16_t outOfRange[6] = {0, 1, 2, 2, 1, 4};
    std::memcpy(indices->Lock(0, 0), outOfRange, sizeof outOfRange);
    indices->Unlock();
    EXPECT_FALSE(device.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2));

    // Immediate vertices leave stream 0 and the indices unbound.
    const std::uint8_t immediate[16 * 3] = {};
    EXPECT_FALSE(device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, immediate, 12)) << "stride below the layout";
    EXPECT_TRUE(device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, immediate, 16));
    EXPECT_EQ(device.GetStreamSource(0).buffer, nullptr);
    EXPECT_EQ(device.GetIndices(), nullptr);
    EXPECT_TRUE(device.GetDraws().back().immediate);
}

TEST(NullGraphicsDevice, KeepsTheNewestRecordsOnlySoItCanRunForHours)
{
    // A frame of the game makes hundreds of calls and draws; the device keeps
    // a bounded window of the newest and counts the rest.
    NullGraphicsDevice device{PresentParameters{}};
    device.SetVertexFormat(VertexPosition | VertexDiffuse);
    const std::uint8_t vertices[16 * 3] = {};
    constexpr std::uint32_t kFrames = 100000;
    // The frame number doubles as the clear colour. Counting from 1 makes the last clear carry
    // exactly kFrames, which identifies the newest record further down.
    for (std::uint32_t frame = 1; frame <= kFrames; ++frame) {
        device.BeginScene();
        ASSERT_TRUE(device.DrawPrimitiveUP(PrimitiveType::TriangleList, 1, vertices, 16));
        device.Clear(ClearTarget, frame, 1.0f, 0);
        device.EndScene();
    }
    // The running total is not limited by the window, so it still reports all 100000 draws after
    // old records were dropped.
    EXPECT_EQ(device.GetDrawCount(), kFrames);
    EXPECT_LE(device.GetDraws().size(), NullGraphicsDevice::kKeptRecords);
    EXPECT_LE(device.GetCallLog().size(), NullGraphicsDevice::kKeptRecords);
    // Leaves the device free to drop old records in blocks, provided at least half a window of
    // them remains.
    EXPECT_GE(device.GetDraws().size(), NullGraphicsDevice::kKeptRecords / 2);
    // The newest are kept, in order.
    const std::vector<DeviceCallRecord>& log = device.GetCallLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back().kind, DeviceCallKind::EndScene);
    EXPECT_EQ(log[log.size() - 2].kind, DeviceCallKind::Clear);
    EXPECT_EQ(log[log.size() - 2].value, kFrames);

    // Clearing resets the running total as well as the kept records.
    device.ClearLogs();
    EXPECT_EQ(device.GetDrawCount(), 0u);
    EXPECT_TRUE(device.GetDraws().empty());
}

// The same draw call must change its answer when the index range, the index contents, the base
// vertex or the bound stream changes. A result remembered from an earlier check would have to be
// discarded in each of these cases.
TEST(NullGraphicsDevice, IndexChecksSeeRewritesTheDrawnRangeAndTheStreamsOfTheDraw)
{
    NullGraphicsDevice device{PresentParameters{}};
    constexpr std::uint32_t format = VertexPosition | VertexDiffuse;  // 16-byte vertices
    device.SetVertexFormat(format);
    auto four = device.CreateVertexBuffer(16 * 4);
    // One vertex shorter than the other buffer, so index 3 fits the first and falls outside this
    // one.
    auto three = device.CreateVertexBuffer(16 * 3);
    auto indices = device.CreateIndexBuffer(6 * 4, IndexFormat::Index32);
    ASSERT_TRUE(four && three && indices);
    // The first triangle stays inside four vertices; the second reaches vertex 9.
    const std::uint32_t mixed[6] = {1, 2, 3, 1, 2, 9};
    std::memcpy(indices->Lock(0, 0), mixed, sizeof mixed);
    indices->Unlock();
    device.SetStreamSource(0, four, 0, 16);
    device.SetIndices(indices);

    // Draws one triangle: start index 0 picks {1, 2, 3} and start index 3 picks {1, 2, 9}. The
    // declared range of four vertices stays the same throughout.
    const auto draw = [&device](std::int32_t baseVertex, std::uint32_t startIndex) {
        return device.DrawIndexedPrimitive(PrimitiveType::TriangleList, baseVertex, 0, 4, startIndex, 1);
    };
    EXPECT_TRUE(draw(0, 0)) << "only the drawn indices count, not the rest of the buffer";
    EXPECT_FALSE(draw(0, 3));
    // With base -1 the indices {1, 2, 3} become vertices {0, 1, 2}; with base -2 the first would
    // become -1. The sum therefore has to be checked as a signed value, at both ends.
    EXPECT_TRUE(draw(-1, 0)) << "a negative base vertex down to vertex 0";
    EXPECT_FALSE(draw(-2, 0)) << "a negative base vertex below vertex 0";

    // A partial rewrite after a draw is checked anew, both ways.
    const std::uint32_t inside = 0;
    // Byte 20 is where the sixth 32-bit index starts. Locking just those four bytes turns the
    // second triangle into {1, 2, 0}, which fits.
    std::memcpy(indices->Lock(5 * 4, 4), &inside, 4);
    indices->Unlock();
    EXPECT_TRUE(draw(0, 3));
    // 4 is the smallest index outside four vertices, so this checks the exact edge that 9
    // overshot.
    const std::uint32_t outside = 4;
    std::memcpy(indices->Lock(5 * 4, 4), &outside, 4);
    indices->Unlock();
    EXPECT_FALSE(draw(0, 3));

    // The same indices against a shorter stream.
    std::memcpy(indices->Lock(5 * 4, 4), &inside, 4);
    indices->Unlock();
    // Accepted with the longer stream first, so the refusal that follows can only come from the
    // change of stream.
    EXPECT_TRUE(draw(0, 0));
    device.SetStreamSource(0, three, 0, 16);
    EXPECT_FALSE(draw(0, 0)) << "index 3 lies past three vertices";
    // Shifted down by one, the triangle uses vertices 0 to 2, just what the shorter buffer holds.
    EXPECT_TRUE(draw(-1, 0));
}

TEST(NullGraphicsDevice, ResourcesKeepTheirContentsAndRefuseBadLocks)
{
    NullGraphicsDevice device{PresentParameters{}};
    auto buffer = device.CreateVertexBuffer(144);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(device.CreateVertexBuffer(0), nullptr);
    // Offset 100 is inside the 144 bytes, but 100 + 100 ends at 200, so the whole range is checked
    // and not only its start.
    EXPECT_EQ(buffer->Lock(100, 100), nullptr);
    // Size 0 from offset 140 gives the last four bytes, which makes bytes[3] byte 143, the final
    // one of the buffer.
    auto* bytes = static_cast<std::uint8_t*>(buffer->Lock(140, 0));
    ASSERT_NE(bytes, nullptr);
    bytes[3] = 7;
    // The range itself would be fine; it is the open lock that refuses it. One lock at a time,
    // each closed by Unlock.
    EXPECT_EQ(buffer->Lock(0, 4), nullptr) << "already locked";
    buffer->Unlock();
    EXPECT_EQ(buffer->Data()[143], 7);

    // Levels of a DXT1 texture are counted in 4 x 4 blocks, at least one.
    auto texture = device.CreateTexture(8, 6, 0, TextureFormat::DXT1);
    ASSERT_NE(texture, nullptr);
    // A level count of 0 asks for the full chain: 8 x 6, 4 x 3, 2 x 1 and 1 x 1.
    EXPECT_EQ(texture->GetLevelCount(), 4u);
    LockedLevel level;
    ASSERT_TRUE(texture->LockLevel(0, level));
    // Eight pixels are two blocks of 8 bytes each, giving a pitch of 16. Six pixel rows round up
    // to two block rows.
    EXPECT_EQ(level.pitch, 16u);
    EXPECT_EQ(level.rows, 2u);
    texture->UnlockLevel(0);
    ASSERT_TRUE(texture->LockLevel(3, level));
    // The 1 x 1 level still takes one whole block: 8 bytes and one row.
    EXPECT_EQ(level.pitch, 8u);
    EXPECT_EQ(level.rows, 1u);
    EXPECT_FALSE(texture->LockLevel(4, level));
    EXPECT_EQ(device.CreateTexture(4, 4, 1, TextureFormat::Unknown), nullptr);
    // Sizes a damaged file may state are refused before any memory is taken.
    EXPECT_EQ(device.CreateTexture(65535, 65535, 0, TextureFormat::A8R8G8B8), nullptr);
    EXPECT_EQ(device.CreateTexture(kMaxTextureDimension + 1, 1, 1, TextureFormat::DXT1), nullptr);
    // The limit itself is allowed, and one more is refused even for a texture one pixel high.
    EXPECT_NE(device.CreateTexture(kMaxTextureDimension, 1, 1, TextureFormat::DXT1), nullptr);

    // A bound texture stays alive while the device holds it.
    device.SetTexture(0, texture);
    // A weak pointer watches the texture without owning it. After the local pointer is reset the
    // device is the last owner, so unbinding must destroy the texture at once.
    std::weak_ptr<Texture2D> watch = texture;
    texture.reset();
    EXPECT_FALSE(watch.expired());
    device.SetTexture(0, nullptr);
    EXPECT_TRUE(watch.expired());
}

TEST(GraphicsDeviceFactory, NullWindowGetsTheNullDeviceUnlessToldToFail)
{
    NullWindow window{WindowDesc{}};
    auto device = CreateGraphicsDevice(window, PresentParameters{});
    // The cast also gives null for an empty pointer, so this covers a failed creation as well as a
    // device of another type.
    EXPECT_NE(dynamic_cast<NullGraphicsDevice*>(device.get()), nullptr);

    // This setting outlives the call and the device, so it is put back at the end; otherwise later
    // tests that create a device this way would fail.
    SetNullDeviceCreationFails(true);
    std::string failure;
    EXPECT_EQ(CreateGraphicsDevice(window, PresentParameters{}, &failure), nullptr);
    EXPECT_FALSE(failure.empty());
    SetNullDeviceCreationFails(false);
}

}  // namespace
