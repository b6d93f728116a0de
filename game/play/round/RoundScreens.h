#pragma once

#include "engine/core/Vector.h"

#include <array>
#include <cstdint>

class HUDControl;

// What the game-over screen hands to a save.
struct GameOverSnapshot {
    std::int32_t state = -1;
    float stateTime = -1.0f;
    std::array<std::int32_t, 4> slots = {-1, -1, -1, -1};  // head, body, fruit, fact
    bool showHighScore = false;
    bool setScore = false;
};

// What the game state and the round flow need of the HUD, the control list
// and the title, pause and game-over screens. The interface and menu floors
// install the real one; the defaults stand for a game without them: no
// controls, no screens.
class RoundScreens {
public:
    virtual ~RoundScreens() = default;

    // The control list with the HUD, the title and pause screens and the
    // tutorial (set-up); everything destroyed again (exit).
    virtual void CreateControls() {}
    virtual void DestroyControls() {}
    virtual void AppendPendingControl() {}
    virtual void UpdateControls(float /*dt*/) {}
    virtual void PreRenderControls(float /*time*/) {}
    virtual void DrawLayer(std::uint32_t /*layerBit*/) {}
    virtual void ResetControls() {}
    virtual void ForcedPauseControls() {}
    virtual void BeforeSaveControls() {}
    virtual Vector3 GetHudTint() { return {1.0f, 1.0f, 1.0f}; }
    virtual void SetHudTint(const Vector3& /*tint*/) {}
    virtual Vector3 GetWorldTint() { return {1.0f, 1.0f, 1.0f}; }

    // The title screen: its state (17 while a round is played), state time
    // and moving it out of view.
    virtual bool HasMainScreen() { return false; }
    virtual std::int32_t GetMainScreenState() { return -1; }
    virtual void SetMainScreenState(std::int32_t /*state*/) {}
    virtual void SetMainScreenStateTime(float /*time*/) {}
    virtual void MoveMainScreenAway() {}

    // The pause overlay: open it (state 3, fully faded in), read it.
    virtual bool HasPauseScreen() { return false; }
    virtual void OpenPauseMenu() {}
    virtual std::int32_t GetPauseScreenState() { return -1; }
    virtual float GetPauseScreenFade() { return 0.0f; }

    // The results screen, made and shown by GameOver.
    virtual void ShowGameOver(std::int32_t /*reason*/, float /*delay*/, const std::array<std::int32_t, 4>& /*slots*/) {}
    virtual bool HasGameOverScreen() { return false; }
    virtual GameOverSnapshot GetGameOverSnapshot() { return {}; }

    // The mode timer's elapsed time back to 0 (a restored round).
    virtual void ResetElapsedTime() {}
    // The ARCADE meter bar.
    virtual HUDControl* CreateMeterControl() { return nullptr; }
    virtual void SetMeter(HUDControl* /*control*/, float /*value*/, float /*level*/) {}

    // A round is being played: no menu slides, no countdown, no menu up.
    virtual bool IsGameplayActive();
};

RoundScreens& GetRoundScreens();
// Null puts the default back.
void SetRoundScreens(RoundScreens* screens);
