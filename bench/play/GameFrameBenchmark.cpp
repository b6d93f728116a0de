/*
 * Sets up a game state by hand, fills it to its peak load and times whole frames of
 * GameState::Update and GameState::Draw. The order matters: the device comes first, then the
 * globals, the mounted pack and the fruit definitions, then GameState::Init, and after that the
 * entities, particles and slashes. HoldTheField and moveSlashes run before each update, so that
 * the load stays the same from frame to frame. The benchmark library may call the function several
 * times, and the state lives in globals and singletons, so the end of the function takes it all
 * down again.
 */
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/FileSystem_Zip.h"
#include "engine/files/ScrambleTable.h"
#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/input/GameInputActions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/round/GameState.h"
#include "game/play/splats/SplatEntity.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/OffscreenDevice.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <vector>

// One frame of the game state, update and draw, at the peak load: 30 fruit,
// 30 bombs and 30 blasts in play, 16 slashes with full trails and a full
// pool of 1023 particles, with the shipped pack; on the null device
// (argument 0) and on OpenGL on SDL's offscreen driver (argument 1).
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kEach = 30;

// Particle definitions with one emitter, "flood", that releases 255 particles at once. Their life
// is so long that the pool, once full, stays full through the timed frames.
ParticleDefinitions FloodDefinitions()
{
    const char* text = "<particle_file><body>"
                       "<particleTemplate name='drop' useDepth='0'><life>100000000</life>"
                       "<size startMin='6' startMax='12' endMin='2' endMax='4' />"
                       "<color startMin='20 0 0 31' startMax='31 8 8 31' endMin='20 0 0 0' endMax='31 8 8 0' />"
                       "</particleTemplate>"
                       "<emitter name='flood'><life>1</life>"
                       "<particleSet name='drop'><time start='0' stop='0' /><particleNumber init='255' />"
                       "<velocity min='-1 -1 0' max='1 1 0' /></particleSet>"
                       "</emitter></body></particle_file>";
    TiXmlDocument document;
    document.Parse(text);
    ParticleDefinitions definitions;
    definitions.Read(document);
    return definitions;
}

// Fruit and bombs hang in a band across the top of the screen, the blasts
// stay young and the slashes circle below, so nothing is cut.
void HoldTheField(std::vector<Brimsel::Entity*>& held)
{
    for (std::size_t i = 0; i < held.size(); ++i) {
        Brimsel::Entity* entity = held[i];
        // The index within a kind sets x and the kind sets the row. Entry 45, the sixteenth bomb,
        // gets x = -220 + 440 * 15 / 30 = 0 and y = 110 + 20 = 130; the last column is at about
        // 205.
        const float x = -220.0f + 440.0f * static_cast<float>(i % kEach) / kEach;
        entity->m_position = {x, 110.0f + 20.0f * static_cast<float>(i / kEach), 0.0f};
        // The velocity is cleared in each frame as well, so whatever an update adds does not build
        // up.
        entity->m_velocity = {};
        // Without this the blasts would age from frame to frame and the count would not hold. The
        // type test also makes the cast below valid.
        if (entity->m_type == kEntityBlast)
            static_cast<BombBlast*>(entity)->m_time = 0.5f;
    }
}

void BM_PeakFrame(benchmark::State& state)
{
    const bool gl = state.range(0) != 0;
    // Both devices are locals of the function, so they outlive the set-up below and must be taken
    // out of the display manager before it returns.
    Platform::NullGraphicsDevice nullDevice{Platform::PresentParameters{}};
    OffscreenDevice offscreen;
    if (gl) {
        offscreen = OpenOffscreenDevice(480, 360, "bench");
        if (!offscreen.device) {
            state.SkipWithError(offscreen.failure.c_str());
            return;
        }
        Brimsel::DisplayManagerPC::Instance().SetDevice(offscreen.device.get());
    } else {
        Brimsel::DisplayManagerPC::Instance().SetDevice(&nullDevice);
    }
    Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, 360, 0, 480);

    // The globals are emptied first and then pointed at two locals, save and cues; they are
    // emptied again at the end, before those locals go.
    ClearGameGlobals();
    SaveData save;
    SoundEffectPool cues;
    g_globals.saveData = &save;
    g_globals.soundEffectPool = &cues;
    // Must be set before any XML is read from the pack.
    SetXmlScrambling(true);
    auto* loose = new Brimsel::FileSystem_Direct;
    loose->SetRoot(ZESTREL_GAMEDATA_DIR, true);
    FileSystemList::Mount(loose, 0, 0);
    auto* archive = new Brimsel::FileSystem_Zip;
    archive->OpenArchive(ZESTREL_GAMEDATA_DIR "/fruit.bin", Brimsel::ArchivePassword());
    FileSystemList::Mount(archive, 0, 0);
    // A fixed seed makes the random choices of the set-up the same in each run.
    GlobalRandom.Seed(1);
    LoadFruitDefinitions();
    GameState::Init(0);
    g_gameState.logoTimer = 0.0f;
    g_globals.menuSlide = 0.0f;
    g_globals.menuMode = true;

    EntityManager& entities = EntityManager::GetInstance();
    entities.Update(0.0f);
    std::vector<Brimsel::Entity*> held;
    for (std::int32_t type : {kEntityFruit, kEntityBomb, kEntityBlast}) {
        for (int i = 0; i < kEach; ++i) {
            Brimsel::Entity* entity = entities.Create(type);
            entity->Init(0, i % 8, nullptr);
            held.push_back(entity);
        }
    }
    // Done after Init, so that nothing it set remains. HoldTheField resets position and velocity
    // but not acceleration, which would otherwise keep pulling on the fruit and bombs.
    for (Brimsel::Entity* entity : held) {
        if (entity->m_type == kEntityFruit)
            static_cast<Fruit*>(entity)->m_acceleration = {};
        else if (entity->m_type == kEntityBomb)
            static_cast<Bomb*>(entity)->m_acceleration = {};
    }
    HoldTheField(held);

    ParticleManager& particles = ParticleManager::GetInstance();
    particles.SetDefinitions(FloodDefinitions());
    // The emitters release their particles in UpdateEmitters, so it must run between the checks or
    // the count would not rise. At 255 a burst, four emitters make 1020 and a fifth is needed to
    // reach 1023.
    while (particles.CountLiveParticles() < 1023) {
        particles.CreateEmitter(HashNameLower("flood"));
        particles.UpdateEmitters(kDt, false);
    }

    float angle = 0.0f;
    // Moves each slash along its own circle around (0, -90) and adds a trail point there. The
    // radii go from 10 to 10 + 4 * 15 = 70 for 16 slashes, so the highest point is y = -20, well
    // below the lowest row of HoldTheField at 110.
    const auto moveSlashes = [&angle] {
        angle += 0.08f;
        int i = 0;
        for (SlashEntity* slash : GetTouchSlashes()) {
            // The radius reads i before the next line steps it, so both use the same slash number.
            const float r = 10.0f + 4.0f * static_cast<float>(i);
            const float a = angle + static_cast<float>(i++);
            slash->m_position = {r * std::cos(a), -90.0f + r * std::sin(a), 0.0f};
            slash->AddTrailPoint();
        }
    };
    // A hundred frames with a point each fill the trails before timing starts.
    for (int warm = 0; warm < 100; ++warm) {
        moveSlashes();
        HoldTheField(held);
        GameState::Update(kDt, true);
    }

    float time = 0.0f;
    for (auto _ : state) {
        // The slashes and the field are placed before the update, so that its cutting and ageing
        // see the held positions.
        moveSlashes();
        HoldTheField(held);
        g_globals.frameTime = kDt;
        GameState::Update(kDt, true);
        GameState::Draw(time, true);
        time += kDt;
    }
    // Counted after the last frame, these figures show whether the load held to the end.
    state.counters["fruit"] = static_cast<double>(entities.CountOfType(kEntityFruit));
    state.counters["bombs"] = static_cast<double>(entities.CountOfType(kEntityBomb));
    state.counters["blasts"] = static_cast<double>(entities.CountOfType(kEntityBlast));
    state.counters["particles"] = static_cast<double>(particles.CountLiveParticles());
    // Index 15 is the last of the 16 slashes, the one on the widest circle.
    state.counters["trail_vertices"] = static_cast<double>(GetTouchSlashes()[15]->GetVertexCount());

    g_gameState.saveInProgress = true;
    GameState::Exit();
    delete g_globals.camera;
    // Nothing made on this device may be drawn on the next one.
    particles.Shutdown();
    UnloadSplatResources();
    UnloadSlashResources();
    UnloadBombResources();
    DestroySliceEffectPool();
    UnloadFruitResources();
    FileSystemList::UnmountAll();
    ClearGameGlobals();
    // Puts the state variables back to their defaults, so the next call does not start from this
    // one's values.
    g_gameState = GameStateVariables();
    // Last, as the releases above may still need the device, and before the local device is
    // destroyed.
    Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
}
BENCHMARK(BM_PeakFrame)->Name("PeakFrame")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
