/*
 * Ties the power-up manager to the wave manager and the play services by handing out two objects
 * that forward to it. It also brings saved powers back from the save record.
 */
#include "game/play/powerups/GamePowers.h"

#include "game/play/powerups/GamePowerService.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace {

// Both are passed on by address, so they live as long as the program.
PoweredGameWaveWorld g_poweredWorld;
GamePowerService g_powerService;

PowerUpManager& Powers() { return PowerUpManager::GetInstance(); }

}  // namespace

void PoweredGameWaveWorld::UpdatePowerUps(float dt) { Powers().Update(dt); }

float PoweredGameWaveWorld::GetPowerGameSpeed() { return Powers().m_gameSpeed; }

void PoweredGameWaveWorld::ResetPowerFactors() { Powers().ResetFactors(); }

void PoweredGameWaveWorld::PreloadPowerTextures() { Powers().PreloadTextures(); }

void PoweredGameWaveWorld::ClearPowerUps(bool newGame) { Powers().Clear(newGame); }

void PoweredGameWaveWorld::StartPowerEffect(std::uint32_t nameHash) { Powers().StartEffect(nameHash); }

float PoweredGameWaveWorld::GetPlainPowerFraction(float at) { return Powers().GetPlainPowerFraction(at); }

std::int32_t PoweredGameWaveWorld::CountPlainTimedPowers() { return Powers().CountPlainTimed(); }

void InstallGamePowers(bool install)
{
    if (install)
        WaveManager::GetInstance().SetWorld(&g_poweredWorld);
    else
        // The running modifiers listen to fruit and slashes that the game
        // state's exit is about to free: they stop first.
        Powers().Clear(false);
    SetPowerService(install ? &g_powerService : nullptr);
}

void RestoreSavedPowers()
{
    SaveData* save = g_globals.saveData;
    if (save == nullptr)
        return;
    // A mode outside the range drops the saved powers instead of loading them.
    if (save->mode >= 0 && save->mode < kSaveModeCount)
        Powers().LoadActivePowers(save->savedPowers, save->mode);
    // Cleared in either case, so the same powers cannot be restored twice.
    save->savedPowers.clear();
}
