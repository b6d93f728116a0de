#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

class HUDControl;
struct GlobalProbabilityOveride;
class SaveData;
struct EntitySnapshot;
struct Spawn;

// One fruit or bomb the spawning throws: where it starts, how it flies and
// how long it waits before it is thrown.
struct ThrowLaunch {
    std::int32_t id = -1;  // a fruit index or -1 for a random fruit; unused for bombs
    Vector3 position;
    Vector3 velocity;
    // A fruit only: it is moved by its scale x 100 along this, off screen.
    Vector3 offScreenDirection = {0.0f, -1.0f, 0.0f};
    float timeScale = 1.0f;
    // A fruit's gravity, scaled by the fall its Init gives; null keeps that.
    const Vector3* gravity = nullptr;
    float sidewaysNudge = 0.0f;  // added to a fruit's acceleration x
    // The throw delay is max(delay, 0) + 0.21 when delay is above -10.
    float delay = 0.0f;
};

// What the waves and the spawning need of the entity world, the scoring, the
// power-ups, the HUD and the sounds. The game installs the real one; the
// defaults do nothing, so the waves run on their own in tests.
class WaveWorld {
public:
    virtual ~WaveWorld() = default;

    // Entities.
    virtual bool AnyFruitOrBombListed() { return false; }
    virtual bool AnyThrowPending() { return false; }
    // Fruit still waiting to be thrown drop without penalty; bombs waiting
    // are removed.
    virtual void DropPendingThrows() {}
    virtual void MarkLeftOvers() {}
    virtual void ResetEntityIds() {}
    // Throws one fruit; returns the fruit (opaque here) or null.
    virtual void* LaunchFruit(const ThrowLaunch&) { return nullptr; }
    virtual void LaunchBomb(const ThrowLaunch&, float /*scale*/, bool /*arcade*/) {}
    // Lets a global probability hear that the fruit was dropped unthrown.
    // (GlobalProbabilityOveride::OnFruitDropped with the fruit's throw delay).
    virtual void WatchFruitDrop(void* /*fruit*/, GlobalProbabilityOveride* /*probability*/) {}
    // Rebuilds a saved entity; false when it could not be made.
    virtual bool RestoreEntity(const EntitySnapshot&, bool /*arcade*/) { return false; }
    virtual void UpdateEntities(float /*dt*/) {}

    // Fruit definitions.
    virtual std::int32_t FruitCount() { return 0; }
    virtual std::int32_t FindFruitIndex(const char* /*name*/) { return -1; }
    virtual std::int32_t PickRandomFruit(bool /*any*/) { return -1; }
    // Whether a power of the fruit's table runs; false for a fruit without
    // powers (hasPowers then false).
    virtual bool IsFruitPowerActive(std::int32_t /*fruit*/, bool& hasPowers)
    {
        hasPowers = false;
        return false;
    }
    virtual bool IsFruitScoreless(std::int32_t /*fruit*/) { return false; }
    virtual bool IsFirstFruitPowerFreeze(std::int32_t /*fruit*/) { return false; }
    virtual std::int32_t PowerFruitInPlay() { return 0; }

    // Scoring: score, misses, missed flag and the same-fruit streak.
    virtual void ResetScoring() {}
    virtual void RestoreScoring(const SaveData&) {}
    virtual void AddScore(std::int32_t /*points*/) {}
    virtual void CheckWaveAchievements() {}

    // Power-ups (ARCADE).
    virtual void UpdatePowerUps(float /*dt*/) {}
    virtual float GetPowerGameSpeed() { return 1.0f; }
    virtual void ResetPowerFactors() {}
    virtual void PreloadPowerTextures() {}
    virtual void ClearPowerUps(bool /*newGame*/) {}
    virtual void StartPowerEffect(std::uint32_t /*nameHash*/) {}
    // 2 while no plain timed power runs.
    virtual float GetPlainPowerFraction(float /*at*/) { return 2.0f; }
    virtual std::int32_t CountPlainTimedPowers() { return 0; }

    // HUD and camera.
    virtual HUDControl* CreateMeterControl() { return nullptr; }
    virtual void SetMeter(HUDControl* /*control*/, float /*value*/, float /*level*/) {}
    virtual void ResetControls() {}
    virtual void ResetCamera() {}
    virtual void RestoreCameraShake(float /*time*/, float /*duration*/) {}
    // The remaining seconds of the ARCADE clock.
    virtual float GetArcadeTimeLeft();

    // Round flow.
    virtual void PauseGame(bool /*force*/) {}
    virtual void RestoreRoundState(std::int32_t /*state*/, float /*time*/, float /*slide*/, float /*countdown*/) {}

    virtual void PlayCue(const char* /*name*/) {}
};
