// The program's start to the first frame that draws the title screen, on
// OpenGL on SDL's offscreen driver: the set-up from the built pack (with
// its files already in the disk cache from an untimed start), then frames
// until one has drawn the title screen and been presented. The shut-down
// is not timed. With SDL's sound on its dummy driver (argument 1: the sound
// banks are decoded at the start) and with the null audio engine (0).
#include "game/app/FrameStateDriver.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/game/app/GameDriver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kFrameLimit = 600;

bool TitleDrawn() { return g_globals.mainScreen != nullptr && g_frameStateDriver.updated; }

void BM_StartUpToFirstTitleFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ZESTREL_VIDEO", "gl", 1);
    setenv("ZESTREL_AUDIO", state.range(0) != 0 ? "sdl" : "null", 1);
    std::filesystem::remove_all(ZESTREL_BENCH_SAVES);
    std::filesystem::create_directories(ZESTREL_BENCH_SAVES);
    GameDriver driver(ZESTREL_BENCH_SAVES, ZESTREL_GAMEDATA_DIR);

    // Frames as the main loop runs them, each put on the window.
    int frames = 0;
    const auto startToTitle = [&driver, &frames] {
        if (!driver.Start())
            return false;
        for (frames = 1; frames <= kFrameLimit; ++frames) {
            driver.Frame();
            Brimsel::DisplayManagerPC::Instance().Present();
            if (TitleDrawn())
                return true;
        }
        return false;
    };
    // Warms the disk cache and makes the save files a player has after a first run.
    const bool warmed = startToTitle();
    const bool gl =
        dynamic_cast<Platform::NullGraphicsDevice*>(Brimsel::DisplayManagerPC::Instance().GetDevice()) == nullptr;
    driver.Stop();
    if (!warmed || !gl) {
        state.SkipWithError(warmed ? "no OpenGL device on the offscreen driver" : "the title screen never came");
        return;
    }

    for (auto _ : state) {
        if (!startToTitle()) {
            state.SkipWithError("the title screen never came");
            break;
        }
        state.PauseTiming();
        driver.Stop();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(BM_StartUpToFirstTitleFrame)
    ->ArgName("sdl_audio")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
