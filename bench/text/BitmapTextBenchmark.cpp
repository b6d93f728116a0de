/*
 * Measures menu-sized text in two parts: LayOutScreen places the glyphs of eight blocks and draws
 * nothing, DrawScreen sends the same blocks through DrawTextEx within a full device frame. Both
 * build a Stage, which mounts the pack, opens the device, sets the render states and screen-space
 * matrices and loads the font. They share the text, positions, scale, wrap width and flags, so
 * their times can be set side by side.
 */
#include "engine/render/BrimselCamera.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapTextLayout.h"
#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"
#include "tests/support/MountedPack.h"
#include "tests/support/OffscreenDevice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A screen of menu and HUD text a frame: eight wrapped, justified blocks with
// colour markup, about 700 glyphs, drawn with the pack's text font through
// DrawTextEx on the offscreen GL device; beside it the layout alone.
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBlocks = 8;

// Three colour changes a block, in six-digit and eight-digit form, so reading the markup is part
// of what is timed.
const char* const kBlockText =
    "Slice the <font color=ff4040>red</font> fruit before it falls, and keep well clear of the "
    "<font color=80ffff00>bombs</font>: a chain of five gives <font color=40ff40>double points</font>.";

struct Stage {
    MountedPack pack;
    std::unique_ptr<Platform::Window> window;
    std::unique_ptr<Platform::GraphicsDevice> device;
    Brimsel::BitmapFont font;
    std::string failure;

    // Any failure, the font's included, ends with a null device and the reason in failure; the
    // benchmarks test the device alone.
    Stage()
    {
        if (!pack.opened) {
            failure = "no data pack";
            return;
        }
        OffscreenDevice gl = OpenOffscreenDevice(kWidth, kHeight, "bench");
        if (!gl.device) {
            failure = gl.failure;
            return;
        }
        window = std::move(gl.window);
        device = std::move(gl.device);
        Brimsel::DisplayManagerPC::Instance().SetDevice(device.get());
        // The vertical bounds come first, then the horizontal ones.
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, kHeight, 0, kWidth);
        device->SetRenderState(Platform::RenderState::ZEnable, 0);
        device->SetRenderState(Platform::RenderState::Lighting, 0);
        // Source alpha blending: a glyph pixel of alpha 0.25 gives a quarter of its own colour and
        // three quarters of what lies beneath.
        device->SetRenderState(Platform::RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(Platform::RenderState::SrcBlend, Platform::StateValue(Platform::BlendFactor::SrcAlpha));
        device->SetRenderState(Platform::RenderState::DestBlend,
                               Platform::StateValue(Platform::BlendFactor::InvSrcAlpha));
        MatrixManager::Reset();
        Brimsel::BrimselCamera camera;
        camera.ApplyScreenSpace();
        if (!font.Load("fonts/font_zestrel.fnt")) {
            failure = "no font";
            device.reset();
        }
    }
    ~Stage()
    {
        font.Unload();
        ReleaseImmediateDrawingResources();
        Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
    }

    // Block 0 starts at y 220 and block 7 at -172. From x -300 a wrap width of 600 ends at 300,
    // inside the window's half width of 320.
    static Vector3 BlockPosition(int block) { return {-300.0f, 220.0f - static_cast<float>(block) * 56.0f, 0.0f}; }
};

constexpr float kScale = 16.0f;
constexpr float kWrap = 600.0f;
constexpr int kFlags = 1 | Brimsel::kTextJustify;

void LayOutScreen(benchmark::State& state)
{
    Stage stage;
    // Nothing is drawn here, but a null device also stands for a missing pack or font.
    if (!stage.device) {
        state.SkipWithError(stage.failure.c_str());
        return;
    }
    // One layout serves all blocks and frames, so its storage can be reused instead of allocated
    // anew.
    Brimsel::BitmapTextLayout layout;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        // Set back each frame, so the counter shows the glyphs of one frame, not a sum that grows
        // with the iterations.
        glyphs = 0;
        for (int block = 0; block < kBlocks; ++block) {
            Brimsel::LayOutBitmapText(stage.font, Utf8Iterator(kBlockText), Stage::BlockPosition(block),
                                      Colour(0xFFFFFFFFu), kScale, kFlags, 1.0f, nullptr, kWrap, 0.0f, layout);
            glyphs += layout.quads.size();
        }
        benchmark::DoNotOptimize(layout.quads.data());
    }
    state.counters["glyphs/frame"] = static_cast<double>(glyphs);
}

void DrawScreen(benchmark::State& state)
{
    Stage stage;
    if (!stage.device) {
        state.SkipWithError(stage.failure.c_str());
        return;
    }
    for (auto _ : state) {
        stage.device->BeginScene();
        stage.device->Clear(Platform::ClearTarget | Platform::ClearDepth, 0xFF000000u, 1.0f, 0);
        for (int block = 0; block < kBlocks; ++block)
            stage.font.DrawTextEx(Utf8Iterator(kBlockText), Stage::BlockPosition(block), Colour(0xFFFFFFFFu), kScale,
                                  kFlags, 1.0f, nullptr, 0.0f, kWrap, 0.0f);
        stage.device->EndScene();
        // Waits for the frame's pixels, so that the whole frame is timed.
        std::vector<Platform::PackedColour> back;
        // The read-back vector is made anew each frame, so its allocation is part of the time.
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        stage.device->ReadBackBuffer(back, width, height);
        benchmark::DoNotOptimize(back.data());
        stage.device->Present();
    }
}

// The units differ: a layout of 250 microseconds compares with 0.25 in DrawScreen's milliseconds.
BENCHMARK(LayOutScreen)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DrawScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
