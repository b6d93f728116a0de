#pragma once

#include "game/play/services/PlayServices.h"
#include "game/play/waves/WaveWorld.h"

class RoundScreens;

// The waves in the game's own world: throws become fruit and bombs of the
// entity manager, scoring goes through the game's scoring, the HUD and the
// round flow through the round's screens. The power-ups are not there yet,
// so their calls keep the neutral answers of WaveWorld.
class GameWaveWorld : public WaveWorld {
public:
    bool AnyFruitOrBombListed() override;
    bool AnyThrowPending() override;
    void DropPendingThrows() override;
    void MarkLeftOvers() override;
    void* LaunchFruit(const ThrowLaunch& launch) override;
    void LaunchBomb(const ThrowLaunch& launch, float scale, bool arcade) override;
    void WatchFruitDrop(void* fruit, GlobalProbabilityOveride* probability) override;
    bool RestoreEntity(const EntitySnapshot& entity, bool arcade) override;
    void UpdateEntities(float dt) override;

    std::int32_t FruitCount() override;
    std::int32_t FindFruitIndex(const char* name) override;
    std::int32_t PickRandomFruit(bool any) override;
    bool IsFruitPowerActive(std::int32_t fruit, bool& hasPowers) override;
    bool IsFruitScoreless(std::int32_t fruit) override;
    bool IsFirstFruitPowerFreeze(std::int32_t fruit) override;
    std::int32_t PowerFruitInPlay() override;

    void ResetScoring() override;
    void RestoreScoring(const SaveData& record) override;
    void AddScore(std::int32_t points) override;
    void CheckWaveAchievements() override;

    HUDControl* CreateMeterControl() override;
    void SetMeter(HUDControl* control, float value, float level) override;
    void ResetControls() override;
    void ResetCamera() override;
    void RestoreCameraShake(float time, float duration) override;
    float GetArcadeTimeLeft() override;

    void PauseGame(bool force) override;
    void RestoreRoundState(std::int32_t state, float time, float slide, float countdown) override;

    void PlayCue(const char* name) override;
};

// What the fruit, bombs and slashes ask of the waves, answered by the wave
// manager.
class GameWaveService : public WaveService {
public:
    float GetCriticalFactor() override;
    float GetFruitFactor() override;
    float GetBombFactor() override;
    void SpawnFruit(int count, const Spawn& spawn) override;
    void SpawnBombs(int count) override;
    void RaiseSpeedLevel(float amount) override;
    void AddBlitz(float amount) override;
    void ResetBlitz() override;
};

// Installs both on the wave manager and the play services (null puts the
// neutral ones back).
void InstallGameWaves(bool install);
