#include "platform/gfx/GraphicsDevice.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Frames per second of an empty frame (begin, clear, end, present) with vsync
// off, on SDL's offscreen driver unless the caller chose another.
void EmptyFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ZESTREL_VIDEO", "gl", 1);
    Platform::WindowDesc desc;
    desc.title = "bench";
    desc.clientWidth = static_cast<std::int32_t>(state.range(0));
    desc.clientHeight = static_cast<std::int32_t>(state.range(1));
    desc.visible = false;
    auto window = Platform::CreateAppWindow(desc);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    Platform::PresentParameters parameters;
    parameters.backBufferWidth = static_cast<std::uint32_t>(desc.clientWidth);
    parameters.backBufferHeight = static_cast<std::uint32_t>(desc.clientHeight);
    parameters.vsync = false;
    std::string failure;
    auto device = Platform::CreateGraphicsDevice(*window, parameters, &failure);
    if (!device) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state) {
        device->BeginScene();
        device->Clear(Platform::ClearTarget | Platform::ClearDepth, 0xFF000000u, 1.0f, 0);
        device->EndScene();
        benchmark::DoNotOptimize(device->Present());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(EmptyFrame)->Args({640, 480})->Args({1024, 768})->UseRealTime();

}  // namespace
