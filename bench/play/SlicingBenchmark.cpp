/*
 * Times two kinds of frame: slashes testing fruit and bombs while keeping their trails, and fruit
 * drawn with shadows. Each benchmark first builds a World, which resets the process-wide globals
 * and entity manager, points the display manager at its own null device and loads the fruit and
 * splat data; its destructor undoes this, so one run does not inherit the entities of another.
 * Entities are created through the entity manager and held here as bare pointers, to be used only
 * while the World lives. All creation happens before the timed loops.
 */
#include "engine/core/GameRandom.h"
#include "engine/render/DisplayManager.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/slicing/SlicingSetup.h"
#include "game/play/slicing/SlicingSlash.h"
#include "game/play/splats/SplatEntity.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "platform/gfx/NullGraphicsDevice.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The slash update at its busiest (16 slashes with trails, each testing 30
// fruit and 30 bombs every frame), and 30 fruit of the pack drawn with their
// shadows, per frame on the null device.
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSlashes = 16;
constexpr int kTargets = 30;

struct World {
    World()
    {
        Brimsel::DisplayManagerPC::Instance().SetDevice(&device);
        ClearGameGlobals();
        g_globals.frameTime = kDt;
        g_globals.score = 10;
        // A fixed seed makes whatever draws on GlobalRandom repeat from run to run.
        GlobalRandom.Seed(1);
        EntityManager& entities = EntityManager::GetInstance();
        entities.Shutdown();
        entities.Init();
        entities.SetFactory(EntityManager::Factory(&CreateEntityByType));
        SetUpSlicing();
        UnloadFruitResources();
        LoadFruitDefinitions();
        CreateSplatPool();
    }
    // The device is a member and is destroyed after this body, so the display manager must let go
    // of it here or it would keep a dangling pointer.
    ~World()
    {
        EntityManager::GetInstance().Shutdown();
        UnloadSplatResources();
        UnloadFruitResources();
        Brimsel::DisplayManagerPC::Instance().SetDevice(nullptr);
    }
    // Fruit spread over the screen, turning in place.
    std::vector<Fruit*> AddFruit()
    {
        std::vector<Fruit*> fruit;
        for (int i = 0; i < kTargets; ++i) {
            auto* f = static_cast<Fruit*>(EntityManager::GetInstance().Create(kEntityFruit));
            // The max keeps the modulo from dividing by zero when no definitions are loaded. With
            // 12 kinds, fruit 13 would be kind 1.
            f->Init(0, i % std::max(GetFruitCount(), 1), nullptr);
            // x runs from -200 to 206 in steps of 14; y steps down from 120 to 72 and starts again
            // at every seventh fruit.
            f->m_position = {-200.0f + 14.0f * static_cast<float>(i), 120.0f - 8.0f * static_cast<float>(i % 7), 0.0f};
            f->m_velocity = {};
            f->m_acceleration = {};
            fruit.push_back(f);
        }
        return fruit;
    }

    // Members are built in this order, so the scrambling scope is open before the pack is mounted
    // and ends after the pack is gone.
    ScopedXmlScrambling scrambled{true};
    MountedPack pack;
    Platform::NullGraphicsDevice device{Platform::PresentParameters{}};
};

void BM_SixteenSlashesAgainstThirtyFruitAndThirtyBombs(benchmark::State& state)
{
    World world;
    std::vector<Fruit*> fruit = world.AddFruit();
    for (int i = 0; i < kTargets; ++i) {
        auto* bomb = static_cast<Bomb*>(EntityManager::GetInstance().Create(kEntityBomb));
        bomb->Init(0, 0, nullptr);
        bomb->m_position = {-210.0f + 14.0f * static_cast<float>(i), -140.0f, 0.0f};
        // The loop below updates slashes only, so the shape is moved to the bomb's new position by
        // hand.
        bomb->m_shape->m_origin = bomb->m_position;
    }
    std::vector<SlicingSlash*> slashes;
    for (int i = 0; i < kSlashes; ++i) {
        auto* slash = static_cast<SlicingSlash*>(EntityManager::GetInstance().Create(kEntitySlash));
        slash->Init(0, 0, nullptr);
        slash->PostUpdate(kDt);
        slashes.push_back(slash);
    }
    float angle = 0.0f;
    for (auto _ : state) {
        // Each frame turns the circle by 0.08 radians: the innermost slash, at radius 30, moves
        // about 2.4 units and the outermost, at radius 120, about 9.6.
        angle += 0.08f;
        for (int i = 0; i < kSlashes; ++i) {
            SlicingSlash& slash = *slashes[static_cast<std::size_t>(i)];
            const float r = 30.0f + 6.0f * static_cast<float>(i);
            slash.m_position = {r * std::cos(angle + static_cast<float>(i)),
                                r * std::sin(angle + static_cast<float>(i)), 0.0f};
            slash.AddTrailPoint();
            slash.Update(kDt);
            slash.PostUpdate(kDt);
            slash.RenderTrail();
        }
        // What was cut is whole again, so every frame tests all of it.
        for (Fruit* f : fruit) {
            f->m_sliced = false;
            f->m_splitTimer = -1.0f;
        }
        benchmark::DoNotOptimize(g_globals.score);
    }
}
BENCHMARK(BM_SixteenSlashesAgainstThirtyFruitAndThirtyBombs);

void BM_ThirtyFruitWithShadowsDrawn(benchmark::State& state)
{
    World world;
    std::vector<Fruit*> fruit = world.AddFruit();
    // Steps of two mark indices 0 to 28, which is 15 of the 30.
    for (std::size_t i = 0; i < fruit.size(); i += 2) {
        fruit[i]->m_sliced = true;  // half of them in two halves
        fruit[i]->m_shadowBlend = 0.5f;
    }
    for (auto _ : state) {
        DrawFruitShadows();
        for (Fruit* f : fruit)
            f->Render();
    }
}
BENCHMARK(BM_ThirtyFruitWithShadowsDrawn);

}  // namespace
