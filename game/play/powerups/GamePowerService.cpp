/*
 * Forwards the calls of the play services to the single PowerUpManager and keeps no state of its
 * own. The getters read the manager's fields at the moment of the call, so a caller that needs the
 * current value must ask again rather than hold on to an earlier answer.
 */
#include "game/play/powerups/GamePowerService.h"

#include "game/play/powerups/PowerUpManager.h"

void GamePowerService::Activate(std::uint32_t powerNameHash, const Vector3& position)
{
    // The last argument is null because this interface has no parameter for it.
    PowerUpManager::GetInstance().Activate(powerNameHash, position, nullptr);
}

void GamePowerService::CancelTimedPowers() { PowerUpManager::GetInstance().CancelTimedPowers(); }

int GamePowerService::GainMultiplier() { return PowerUpManager::GetInstance().m_gainMultiplier; }

int GamePowerService::GainFactor() { return PowerUpManager::GetInstance().m_gainFactor; }

int GamePowerService::LossMultiplier() { return PowerUpManager::GetInstance().m_lossMultiplier; }

int GamePowerService::LossFactor() { return PowerUpManager::GetInstance().m_lossFactor; }

float GamePowerService::TimeFactor() { return PowerUpManager::GetInstance().m_gameSpeed; }

float GamePowerService::ClockStopTime() { return PowerUpManager::GetInstance().m_clockStop; }

float GamePowerService::ClockSpeed() { return PowerUpManager::GetInstance().m_clockRate; }

bool GamePowerService::IsSingleActive(std::uint32_t powerNameHash)
{
    return PowerUpManager::GetInstance().IsSingleActive(powerNameHash);
}
