#pragma once

#include "game/ui/controls/HUDControl3d.h"

class MenuButton;

// The in-game pause control: the small pause button while a round runs
// and, when paused, the dimmed overlay with play, retry and quit. One lives
// for the whole run.
class PauseScreen : public HUDControl3d {
public:
    enum PauseState : int {
        PAUSE_IDLE = 0,
        PAUSE_QUIT_FLASH = 1,
        PAUSE_SLIDE_IN = 2,
        PAUSE_PAUSED = 3,
        PAUSE_RESUMING = 4,
        PAUSE_RETRYING = 5,
        PAUSE_QUITTING = 6,
    };

    PauseScreen();
    ~PauseScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    void Reset() override;
    void PreRender(float dt) override;
    void RenderBack(const Vector3& tint) override;
    void Draw(const Vector3& tint, int layerBit) override;
    void Update(float dt) override;
    bool RequestClose() override;

    void TogglePause();
    void Retry();
    void QuitToMenu();

    // The one overlay of the run, or null.
    static PauseScreen* GetInstance() { return s_instance; }

    float m_presence = 0.0f;
    Vector3 m_pauseButtonBaseSize{1.0f, 1.0f, 1.0f};
    MenuButton* m_pauseButton = nullptr;
    MenuButton* m_quitButton = nullptr;
    MenuButton* m_retryButton = nullptr;
    float m_buttonHidden = 1.0f;
    TextureRef m_pauseLabel;
    TextureRef m_playLabel;
    TextureRef m_quitLabel;
    TextureRef m_retryLabel;
    int m_flashButton = -1;
    float m_pauseCooldown = 0.0f;
    int m_state = PAUSE_IDLE;

private:
    MenuButton* MakeButton(const TextureRef& label, const Vector3& position, void (PauseScreen::*handler)());
    void CreateButtons();
    void FinishFadeOut();
    void LayOut(float presence, float hidden);

    static PauseScreen* s_instance;
};

// Play runs: the menus are away, no round-end countdown runs and the menus
// do not own the screen.
bool IsGameplayActive();
// How far the pause overlay is in, 0..1 (1 while quitting); 0 without one.
float GetPauseMenuFade();
