#include "platform/gfx/GraphicsDevice.h"
#include "tests/support/OffscreenDevice.h"

#include <benchmark/benchmark.h>

namespace {

// Frames per second of an empty frame (begin, clear, end, present) with vsync
// off, on SDL's offscreen driver unless the caller chose another.
void EmptyFrame(benchmark::State& state)
{
    OffscreenDevice gl =
        OpenOffscreenDevice(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), "bench");
    if (!gl.device) {
        state.SkipWithError(gl.failure.c_str());
        return;
    }
    Platform::GraphicsDevice& device = *gl.device;
    for (auto _ : state) {
        device.BeginScene();
        device.Clear(Platform::ClearTarget | Platform::ClearDepth, 0xFF000000u, 1.0f, 0);
        device.EndScene();
        benchmark::DoNotOptimize(device.Present());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(EmptyFrame)->Args({640, 480})->Args({1024, 768})->UseRealTime();

}  // namespace
