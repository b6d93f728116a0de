#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Delegate.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"

#include <cstdint>

class MenuButton;
class MissControl;
class Fruit;
class Bomb;
struct Spawn;

// What the fruit, bombs, coins and slashes ask of the parts of the game
// around them: the round flow, the HUD popups, the player's progress, the
// waves and the power-ups. Each part installs its own answer when it is set
// up; until then the defaults below do nothing and answer as a game without
// that part would (factors of 1, no popup, no sound).

class RoundFlowService {
public:
    virtual ~RoundFlowService() = default;
    // The round ends: reason -1 for the third miss, with the game-over screen's
    // own delay when delay is negative.
    virtual void GameOver(int /*reason*/, float /*delay*/) {}
    // A bomb that ends the round was cut at this point.
    virtual void BombHit(float /*x*/, float /*y*/, float /*z*/) {}
    // The flash of an ARCADE bomb, which ends nothing.
    virtual void StartBombFlash(float /*x*/, float /*y*/, float /*z*/) {}
    virtual void StartScreenFlash(const Vector3& /*position*/, Colour /*colour*/) {}
    // Every fruit and bomb flies off the screen (a menu bomb was cut).
    virtual void ScatterFruitAndBombs() {}
};

// The pool of score popups of the HUD; a popup stays owned by the HUD.
class PopupService {
public:
    virtual ~PopupService() = default;
    virtual MissControl* AcquirePopup() { return nullptr; }
    // With a texture it shows the texture; without one the miss cross.
    virtual void ShowPopupAt(MissControl* /*popup*/, const Vector3& /*position*/, int /*value*/,
                             Brimsel::SmartPtr<Brimsel::Texture> /*texture*/)
    {}
    virtual void ShowComboPopup(MissControl* /*popup*/, float /*x*/, float /*y*/, float /*z*/, int /*count*/) {}
    virtual void ShowCriticalPopup(MissControl* /*popup*/, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void ShowUltraRarePopup(MissControl* /*popup*/, float /*x*/, float /*y*/, float /*z*/) {}
    virtual void SetLayerMask(MissControl* /*popup*/, std::uint32_t /*mask*/) {}
    virtual Vector3 GetPosition(const MissControl* /*popup*/) { return {}; }
    // Run once with the popup when the HUD removes it.
    virtual void SetOnRemoved(MissControl* /*popup*/, Brimsel::Delegate1<void, MissControl*> /*handler*/) {}
};

// Achievements, bonus awards and the equipped blade's sounds.
class ProgressService {
public:
    virtual ~ProgressService() = default;
    virtual void CheckSpecificOrder(std::uint32_t /*fruitNameHash*/) {}
    virtual void CheckConsecutive(std::uint32_t /*fruitNameHash*/) {}
    virtual void CheckScoreUnsullied(int /*score*/) {}
    virtual void CheckCombo(int /*count*/, const int* /*kinds*/) {}
    virtual void AddComboBonus(int /*count*/) {}
    // False when the blade has no sound of its own (the default sound plays).
    virtual bool PlaySwipeSound(float /*volume*/, float /*pitch*/) { return false; }
    // True when the blade's impact sound replaces the fruit's own.
    virtual bool PlayImpactSound(float /*volume*/, float /*pitch*/) { return false; }
    // The equipped blade is taken off and put on again (a power's blade look
    // ended), the blade-change count lowered and the blade marked seen;
    // false when none is equipped.
    virtual bool ReequipBlade() { return false; }
};

// The wave manager's factors and its extra throws.
class WaveService {
public:
    virtual ~WaveService() = default;
    virtual float GetCriticalFactor() { return 1.0f; }
    virtual float GetFruitFactor() { return 1.0f; }
    virtual float GetBombFactor() { return 1.0f; }
    virtual void SpawnFruit(int /*count*/, const Spawn& /*spawn*/) {}
    virtual void SpawnBombs(int /*count*/) {}
    virtual void RaiseSpeedLevel(float /*amount*/) {}
    virtual void AddBlitz(float /*amount*/) {}
    virtual void ResetBlitz() {}
};

// The power-ups: the factors they put on points and time, and power fruit.
class PowerService {
public:
    virtual ~PowerService() = default;
    virtual void Activate(std::uint32_t /*powerNameHash*/, const Vector3& /*position*/) {}
    virtual void CancelTimedPowers() {}
    // Points x multiplier x factor in ARCADE, for gains and losses.
    virtual int GainMultiplier() { return 1; }
    virtual int GainFactor() { return 1; }
    virtual int LossMultiplier() { return 1; }
    virtual int LossFactor() { return 1; }
    // The factor on the combo clock while a power slows time.
    virtual float TimeFactor() { return 1.0f; }
    // The ARCADE game clock: seconds it stands still, and its speed.
    virtual float ClockStopTime() { return 0.0f; }
    virtual float ClockSpeed() { return 1.0f; }
    // A power of that name runs as a single instance.
    virtual bool IsSingleActive(std::uint32_t /*powerNameHash*/) { return false; }
};

// The services in use; never null. Setting null puts the default back.
RoundFlowService& GetRoundFlowService();
PopupService& GetPopupService();
ProgressService& GetProgressService();
WaveService& GetWaveService();
PowerService& GetPowerService();
void SetRoundFlowService(RoundFlowService* service);
void SetPopupService(PopupService* service);
void SetProgressService(ProgressService* service);
void SetWaveService(WaveService* service);
void SetPowerService(PowerService* service);
