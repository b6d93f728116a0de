/*
 * Times slashes and particles on their own, without the game state around them: the benchmark owns
 * the slashes and calls their updates and drawing itself. It first fills the particle pool and the
 * trails, then repeats one frame of moving, updating and drawing. The blade style, the globals,
 * the particle manager and the display manager are shared with other code, so the function sets
 * them before use and resets them at the end.
 */
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/render/DisplayManager.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/particles/ParticleManager.h"
#include "game/shared/GameGlobals.h"
#include "platform/gfx/NullGraphicsDevice.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <array>
#include <cmath>
#include <memory>

// One frame of the busiest play: 16 slashes each with a full trail (79
// points, kept full by a point every frame and a blade that does not taper),
// and a full pool of 1023 particles, updated and drawn on the null device.
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSlashes = 16;

// The particles use gravity, friction, spin, rotation, size and colour, so an update has all of
// these to work out. Their long life keeps the pool full while frames are timed.
ParticleDefinitions FloodDefinitions()
{
    const char* text = "<particle_file><body>"
                       "<particleTemplate name='drop' useDepth='0'><life>100000</life>"
                       "<gravity>0 -10 0</gravity><friction start='0.99 0.99 1' end='0.99 0.99 1' />"
                       "<size startMin='6' startMax='12' endMin='2' endMax='4' />"
                       "<spin startMin='-1' startMax='1' /><rotateCycle start='10' speedStart='1' />"
                       "<color startMin='20 0 0 31' startMax='31 8 8 31' endMin='20 0 0 0' endMax='31 8 8 0' />"
                       "</particleTemplate>"
                       "<emitter name='flood'><life>1</life>"
                       "<particleSet name='drop'><time start='0' stop='0' /><particleNumber init='255' />"
                       "<velocity min='-20 -20 0' max='20 20 0' /></particleSet>"
                       "</emitter></body></particle_file>";
    TiXmlDocument document;
    document.Parse(text);
    ParticleDefinitions definitions;
    definitions.Read(document);
    return definitions;
}

void BM_SixteenSlashesAndAFullParticlePool(benchmark::State& state)
{
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
    Brimsel::DisplayManagerPC::Instance().SetDevice(&device);
    ClearGameGlobals();
    g_globals.frameTime = kDt;
    GlobalRandom.Seed(1);
    // This is the blade that does not taper. The fifth value is 1 here and is put back to 0 at the
    // end.
    SetBladeShape(false, false, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f);

    ParticleManager& particles = ParticleManager::GetInstance();
    particles.SetDefinitions(FloodDefinitions());
    // Each round adds an emitter and lets it release its burst of 255; the fifth burst takes the
    // count from 1020 to the full 1023.
    while (particles.CountLiveParticles() < 1023) {
        particles.CreateEmitter(HashNameLower("flood"));
        particles.UpdateEmitters(kDt, false);
    }

    std::array<std::unique_ptr<SlashEntity>, kSlashes> slashes;
    float angle = 0.0f;
    // One frame for all slashes: move, add a point at the new place, then update. It dereferences
    // each pointer, so the slashes must have been made before the first call.
    const auto stepSlashes = [&slashes, &angle] {
        angle += 0.08f;
        for (int i = 0; i < kSlashes; ++i) {
            SlashEntity& slash = *slashes[static_cast<std::size_t>(i)];
            // The radii run from 40 to 160. At 0.08 radians a frame a slash moves about 3.2 units
            // on the innermost circle and 12.8 on the outermost, so successive trail points stay
            // apart.
            const float r = 40.0f + 8.0f * static_cast<float>(i);
            slash.m_position = {r * std::cos(angle + static_cast<float>(i)),
                                r * std::sin(angle + static_cast<float>(i)), 0.0f};
            slash.AddTrailPoint();
            slash.Update(kDt);
            slash.PostUpdate(kDt);
        }
    };
    for (auto& slash : slashes) {
        slash = std::make_unique<SlashEntity>();
        slash->Init(0, 0, nullptr);
        slash->PostUpdate(kDt);
    }
    // A trail holds 79 points, so 100 steps fill it with some to spare.
    for (int warm = 0; warm < 100; ++warm)
        stepSlashes();

    for (auto _ : state) {
        stepSlashes();
        // The state shared by the slashes is stepped once a frame, after all of them and before
        // any is drawn.
        UpdateSlashShared(kDt);
        particles.UpdateEmitters(kDt, false);
        for (auto& slash : slashes)
            slash->RenderTrail();
        // Drawing all three passes, -1, 0 and 1, covers the particles whichever of these they
        // belong to.
        for (int pass = -1; pass <= 1; ++pass)
            particles.Render(kDt, false, pass);
        benchmark::DoNotOptimize(particles.GetDrawnCount());
    }
    state.counters["trail_vertices"] = static_cast<double>(slashes[0]->GetVertexCount());
    state.counters["particles"] = static_cast<double>(particles.CountLiveParticles());

    // The slashes are destroyed while the device and the globals are still in place.
    for (auto& slash : slashes)
        slash.reset();
    particles.Shutdown();
    ResetBladeStyle();
    SetBladeShape(false, false, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    ClearGameGlobals();
    // The device is a local, so the display manager must let go of it before the function returns.
    Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
}
BENCHMARK(BM_SixteenSlashesAndAFullParticlePool)->Unit(benchmark::kMicrosecond);

}  // namespace
