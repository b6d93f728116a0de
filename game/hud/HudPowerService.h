#pragma once

#include "game/play/powerups/PowerHudService.h"

// The power-ups' view of the HUD: the game clock they add to and reset, the
// player's blade they hand back (through the progress service), and the board and time-bonus display of a
// power that withholds its rewards until it ends.
class HudPowerService final : public PowerHudService {
public:
    void AddModeTime(float seconds) override;
    void ResetModeTimer() override;
    bool ReequipBlade() override;
    HUDControl3d* CreateScoreBoard(PowerUp* owner) override;
    HUDControl3d* CreateTimeSinkDisplay(PowerUp* owner) override;
    void ShowWithheldPoints(HUDControl3d* board, int points) override;
    void ShowBonusTime(HUDControl3d* display, float seconds, bool doubled) override;
    void HandOverScoreBoard(HUDControl3d* board, int payout) override;
    void HandOverTimeSinkDisplay(HUDControl3d* display, bool keepTime) override;
};
