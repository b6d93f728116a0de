#pragma once

#include "game/play/services/PlayServices.h"

// The fruit's and the slashes' view of the power-up manager.
class GamePowerService final : public PowerService {
public:
    void Activate(std::uint32_t powerNameHash, const Vector3& position) override;
    void CancelTimedPowers() override;
    int GainMultiplier() override;
    int GainFactor() override;
    int LossMultiplier() override;
    int LossFactor() override;
    // The game speed the running powers set.
    float TimeFactor() override;
    float ClockStopTime() override;
    float ClockSpeed() override;
    bool IsSingleActive(std::uint32_t powerNameHash) override;
};
