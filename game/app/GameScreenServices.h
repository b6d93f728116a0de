#pragma once

#include "game/menus/shared/ScreenServices.h"

// The screens' view of the running game: the fruit table, the entities and
// splats, the coins, the camera, the round flow and the application.
class GameScreenServices : public ScreenServices {
public:
    int FindFruitIndex(const char* name) override;
    const char* GetFruitName(int fruit) override;
    const char* GetFruitFactTexture(int fruit) override;
    const char* GetFruitFact(int* fruit, int* fact) override;
    Colour GetFruitFactColour(int fruit) override;
    int ClassifyCombo(const std::int32_t* types, int count, int* fruit) override;
    Brimsel::SmartPtr<Brimsel::Texture> LoadComboAwardTexture(int award) override;

    int CountOfType(int type) override;
    int ActiveSplatCount() override;
    void ClearAllSplats() override;
    void MoveSplatsApart(float splitX, float rightBy, float leftBy) override;
    void SpawnCoins(const char* flyParticle, const Vector3& target, std::int32_t total, std::int32_t valuePerCoin,
                    const Vector3& centre, float baseAngle, float spread, float delayPerCoin, float delayCap,
                    const char* landingParticle, const CoinLandedDelegate& onLanded) override;
    void ShakeCamera(const Vector3& at, float duration, float strength) override;
    void AddScore(std::int32_t points) override;

    void ResetWaves(bool full) override;
    void ResetWavesForRetry() override;
    void StartRound() override;
    void ResetRound() override;
    void StartBombFlash(const Vector3& at) override;
    bool IsBombFlashInSecondHalf() override;
    void SaveGame(bool withSession) override;
    void ClearPowerUps(bool newGame) override;
    void SetResumeRequested(bool requested) override;

    void Quit() override;
    const char* GetVersionText() override;
};

// Installs the game's services for the screens (or puts the inert ones back).
void InstallScreenServices(bool install);
