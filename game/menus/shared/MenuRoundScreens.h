#pragma once

#include "game/hud/HudRoundScreens.h"

// The round's screens with the menus: the HUD's control list plus the
// persistent title screen, the pause overlay, the swipe hint and the
// game-over screen each round ends with.
class MenuRoundScreens : public HudRoundScreens {
public:
    void CreateControls() override;
    void DestroyControls() override;

    bool HasMainScreen() override;
    std::int32_t GetMainScreenState() override;
    void SetMainScreenState(std::int32_t state) override;
    void SetMainScreenStateTime(float time) override;
    void MoveMainScreenAway() override;

    bool HasPauseScreen() override;
    void OpenPauseMenu() override;
    std::int32_t GetPauseScreenState() override;
    float GetPauseScreenFade() override;

    void ShowGameOver(std::int32_t reason, float delay, const std::array<std::int32_t, 4>& slots) override;
    bool HasGameOverScreen() override;
    GameOverSnapshot GetGameOverSnapshot() override;
};

// Installs the HUD with the menu screens (or puts the defaults back).
void InstallMenuRoundScreens(bool install);
