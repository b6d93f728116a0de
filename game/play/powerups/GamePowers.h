#pragma once

#include "game/play/round/GameWaveWorld.h"

// The game's waves with the power-ups in them: the wave manager drives the
// power-up manager through these.
class PoweredGameWaveWorld final : public GameWaveWorld {
public:
    void UpdatePowerUps(float dt) override;
    float GetPowerGameSpeed() override;
    void ResetPowerFactors() override;
    void PreloadPowerTextures() override;
    void ClearPowerUps(bool newGame) override;
    void StartPowerEffect(std::uint32_t nameHash) override;
    float GetPlainPowerFraction(float at) override;
    std::int32_t CountPlainTimedPowers() override;
};

// Puts the power-ups into the game's waves and the play services (after
// InstallGameWaves); false stops the running powers and takes them out.
void InstallGamePowers(bool install);

// The powers of the game in progress that the live save record holds come
// back (the record keeps none afterwards). Run after the waves restored the
// session, which drops them when the session does not fit.
void RestoreSavedPowers();
