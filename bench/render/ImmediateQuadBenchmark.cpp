/*
 * Draws one grid of overlapping sprites in two ways and reports the time and rate of each.
 * ThroughDrawQuad sets up a matrix and calls DrawQuad for each sprite; OneDeviceCall writes the
 * finished corners into an array and hands it over whole. Both open a Stage, which owns the
 * window, device and texture, and skip with its failure text when it has no device. A frame goes
 * through BeginFrame, the drawing and EndFrame, in that order.
 */
#include "engine/render/BrimselCamera.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/resources/MemoryBlockTextureSource.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/ProceduralImage.h"
#include "engine/resources/TextureFactory.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/OffscreenDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// 10,000 textured sprites a frame: through DrawQuad, one world matrix and one
// draw each, beside the same vertices put together by hand and drawn in one
// device call, the most the driver can do. The ratio of the two frame times
// is the cost of drawing sprites one by one.
namespace {

constexpr int kQuads = 10000;
constexpr int kSide = 256;
constexpr float kQuadSize = 6.0f;

// Members are destroyed from the last to the first, so the device goes before the window it was
// opened with.
struct Stage {
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::GraphicsDevice> device;
    Brimsel::SmartPtr<Brimsel::Texture> texture;
    // Kept as a member because the texture source is given a bare pointer into it.
    std::vector<std::uint8_t> pixels;
    std::string failure;

    Stage()
    {
        OffscreenDevice gl = OpenOffscreenDevice(kSide, kSide, "bench");
        if (!gl.device) {
            failure = gl.failure;
            return;
        }
        window = std::move(gl.window);
        device = std::move(gl.device);
        Brimsel::DisplayManagerPC::Instance().SetDevice(device.get());
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, kSide, 0, kSide);
        // Sprites are 6 units wide but 2.5 apart, all at z 0. Without a depth test the later ones
        // paint over the earlier ones, in the same order in both variants.
        device->SetRenderState(Platform::RenderState::ZEnable, 0);
        device->SetRenderState(Platform::RenderState::AmbientMaterialSource,
                               Platform::StateValue(Platform::MaterialSource::Colour1));

        const Brimsel::ProceduralImage image = Brimsel::MakeCheckerboard(16, 16, 4, 0xFFFFFFFFu, 0xFF808080u);
        pixels = Brimsel::PackPixels(PixelFormatOf(::TextureFormat::A8R8G8B8), image.pixels);
        Brimsel::TextureInfo info;
        // This must name the format the pixels were packed in above, or the bytes would be
        // misread.
        info.pixelFormat = PixelFormatOf(::TextureFormat::A8R8G8B8);
        info.width = 16;
        info.height = 16;
        texture = Brimsel::CreateTextureFromSource(Brimsel::SmartPtr<Brimsel::TextureSource>(
            new Brimsel::MemoryBlockTextureSource(pixels.data(), info, pixels.size())));
        MatrixManager::Reset();
        Brimsel::BrimselCamera camera;
        camera.ApplyScreenSpace();
    }
    // The texture and the drawing resources are released while the device is still alive and
    // registered; the device itself goes with the members, after this body.
    ~Stage()
    {
        texture.Reset();
        ReleaseImmediateDrawingResources();
        Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
    }

    // Where sprite i sits: a grid across the window.
    static void Position(int i, float& x, float& y)
    {
        // The remainder is the column and the quotient the row: sprite 0 sits at (-124, -124) and
        // sprite 199, column 99 of row 1, at (123.5, -121.5).
        x = static_cast<float>(i % 100) * 2.5f - 124.0f;
        y = static_cast<float>(i / 100) * 2.5f - 124.0f;
    }

    void BeginFrame()
    {
        device->BeginScene();
        device->Clear(Platform::ClearTarget | Platform::ClearDepth, 0xFF000000u, 1.0f, 0);
        texture->Bind();
    }
    // Waits for the frame's pixels, so that both variants are timed to the end.
    void EndFrame()
    {
        device->EndScene();
        std::vector<Platform::PackedColour> back;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Read before Present, because afterwards the back buffer need not hold this frame any
        // more.
        device->ReadBackBuffer(back, width, height);
        benchmark::DoNotOptimize(back.data());
        device->Present();
    }
};

void ThroughDrawQuad(benchmark::State& state)
{
    Stage stage;
    if (!stage.device) {
        state.SkipWithError(stage.failure.c_str());
        return;
    }
    for (auto _ : state) {
        stage.BeginFrame();
        for (int i = 0; i < kQuads; ++i) {
            float x = 0;
            float y = 0;
            Stage::Position(i, x, y);
            // Starts from a fresh matrix each time; otherwise every sprite would add its scale and
            // move to those of the sprite before.
            MatrixManager::ResetStack(kWorldStack);
            // Scale first, then move: a corner at 0.5 ends at 0.5 * 6 + x, the sum OneDeviceCall
            // works out itself.
            MatrixManager::ScaleWorld({kQuadSize, kQuadSize, 1});
            MatrixManager::TranslateWorld({x, y, 0});
            MatrixManager::Apply(true);
            DrawQuad(Colour(0xFFFFC080u));
        }
        stage.EndFrame();
    }
    // kIsRate divides the total by the elapsed time: 200 frames in 2 s give 1,000,000 quads/s.
    state.counters["quads/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQuads, benchmark::Counter::kIsRate);
}

void OneDeviceCall(benchmark::State& state)
{
    Stage stage;
    if (!stage.device) {
        state.SkipWithError(stage.failure.c_str());
        return;
    }
    // The same sprites, lit by the same light and material, as one triangle list.
    static const float kCorners[6][4] = {{-0.5f, 0.5f, 0, 0}, {-0.5f, -0.5f, 0, 1}, {0.5f, 0.5f, 1, 0},
                                         {0.5f, 0.5f, 1, 0},  {-0.5f, -0.5f, 0, 1}, {0.5f, -0.5f, 1, 1}};
    // Six corners a sprite, 60,000 in all, allocated once outside the timed loop. The filling is
    // inside it, so the result covers building the vertices as well as drawing them.
    std::vector<ImmediateVertex> vertices(static_cast<std::size_t>(kQuads) * 6);
    Platform::Material material;
    // The same tint as the 0xFFFFC080 given to DrawQuad: C0 is 192 and 80 is 128. Change both
    // together.
    material.diffuse = {1.0f, 192.0f / 255.0f, 128.0f / 255.0f, 1.0f};
    material.ambient = material.diffuse;
    material.power = 1.0f;
    Platform::Light light;
    // Points straight against the vertex normals (0, 0, 1), so the diffuse light falls at full
    // strength.
    light.direction = {0, 0, -1};
    light.diffuse = {1, 1, 1, 1};
    light.ambient = {0, 0, 0, 1};
    for (auto _ : state) {
        stage.BeginFrame();
        for (int i = 0; i < kQuads; ++i) {
            float x = 0;
            float y = 0;
            Stage::Position(i, x, y);
            for (int c = 0; c < 6; ++c) {
                // Corner 3 of sprite 2 goes to index 15.
                ImmediateVertex& v = vertices[static_cast<std::size_t>(i) * 6 + static_cast<std::size_t>(c)];
                v = {kCorners[c][0] * kQuadSize + x,
                     kCorners[c][1] * kQuadSize + y,
                     0,
                     0,
                     0,
                     1,
                     0xFFFFFFFFu,
                     kCorners[c][2],
                     kCorners[c][3]};
            }
        }
        // The corners already hold their final places, so the world matrix must add nothing.
        MatrixManager::ResetStack(kWorldStack);
        MatrixManager::Apply(true);
        Platform::GraphicsDevice& device = *stage.device;
        // The vertices are white; the tint has to come from the material.
        device.SetRenderState(Platform::RenderState::DiffuseMaterialSource,
                              Platform::StateValue(Platform::MaterialSource::Material));
        device.SetMaterial(material);
        device.LightEnable(0, true);
        device.SetLight(0, light);
        device.SetRenderState(Platform::RenderState::CullMode, Platform::StateValue(Platform::CullMode::None));
        device.SetVertexFormat(kImmediateVertexFormat);
        // The count is in triangles, two a sprite, so 20,000 for the 60,000 vertices.
        device.DrawPrimitiveUP(Platform::PrimitiveType::TriangleList, kQuads * 2, vertices.data(),
                               kImmediateVertexStride);
        stage.EndFrame();
    }
    state.counters["quads/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQuads, benchmark::Counter::kIsRate);
}

// Wall-clock time includes the wait for the read-back, which CPU time could leave out.
BENCHMARK(ThroughDrawQuad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneDeviceCall)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
