#pragma once

class HUDControl3d;
class PowerUp;

// What the power-ups ask of the HUD and the player's items: the mode clock,
// the equipped blade and the two displays of withheld rewards. The HUD
// installs its answer; until then the defaults below stand in: no clock to
// change, no blade, and plain pictures that close with their power.
class PowerHudService {
public:
    virtual ~PowerHudService() = default;
    // Seconds added to the mode clock's seconds left.
    virtual void AddModeTime(float /*seconds*/) {}
    // The mode clock back to its start (a new game).
    virtual void ResetModeTimer() {}
    // The equipped blade is unequipped and equipped again, the blade-change
    // count lowered and the blade marked seen; false when none is equipped.
    virtual bool ReequipBlade() { return false; }
    // The board of withheld points and the time-bonus display of a power;
    // both outlive the power's effect once handed over.
    virtual HUDControl3d* CreateScoreBoard(PowerUp* owner);
    virtual HUDControl3d* CreateTimeSinkDisplay(PowerUp* owner);
    // Every frame while the power runs: the points its board shows, and the
    // time its display shows (doubled: it will count twice once paid).
    virtual void ShowWithheldPoints(HUDControl3d* /*board*/, int /*points*/) {}
    virtual void ShowBonusTime(HUDControl3d* /*display*/, float /*seconds*/, bool /*doubled*/) {}
    // The power's effect ends: the board pays payout points (0 for none).
    virtual void HandOverScoreBoard(HUDControl3d* board, int payout);
    // keepTime false: the power was cut short and its bonus time is lost.
    virtual void HandOverTimeSinkDisplay(HUDControl3d* display, bool keepTime);
};

// The service in use; never null. Setting null puts the default back.
PowerHudService& GetPowerHudService();
void SetPowerHudService(PowerHudService* service);
