#pragma once

#include "game/play/round/RoundScreens.h"
#include "game/play/services/PlayServices.h"

// The control list and the in-game HUD as the game state sees them: the
// set-up builds the list with the miss crosses, the popup pool, the score
// display and the game clock; the frame updates and draws it by layers.
// The title, pause and game-over screens keep the defaults until the menus
// derive from this.
class HudRoundScreens : public RoundScreens {
public:
    void CreateControls() override;
    void DestroyControls() override;
    void UpdateControls(float dt) override;
    void PreRenderControls(float time) override;
    void DrawLayer(std::uint32_t layerBit) override;
    void ResetControls() override;
    void ForcedPauseControls() override;
    void BeforeSaveControls() override;
    Vector3 GetHudTint() override;
    void SetHudTint(const Vector3& tint) override;
    Vector3 GetWorldTint() override;
    HUDControl* CreateMeterControl() override;
    void SetMeter(HUDControl* control, float value, float level) override;
};

// Game play's popups shown through the HUD's pool.
class HudPopupService : public PopupService {
public:
    MissControl* AcquirePopup() override;
    void ShowPopupAt(MissControl* popup, const Vector3& position, int value,
                     Brimsel::SmartPtr<Brimsel::Texture> texture) override;
    void ShowComboPopup(MissControl* popup, float x, float y, float z, int count) override;
    void ShowCriticalPopup(MissControl* popup, float x, float y, float z) override;
    void ShowUltraRarePopup(MissControl* popup, float x, float y, float z) override;
    void SetLayerMask(MissControl* popup, std::uint32_t mask) override;
    Vector3 GetPosition(const MissControl* popup) override;
    void SetOnRemoved(MissControl* popup, Brimsel::Delegate1<void, MissControl*> handler) override;
};

// Installs both, with the power-ups' view of the HUD (or puts the defaults
// back).
void InstallHud(bool install);
