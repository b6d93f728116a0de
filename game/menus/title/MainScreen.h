#pragma once

#include "game/ui/controls/HUDControl3d.h"

class MenuButton;

// The title screen: the two title words that drop in, the new-game, dojo
// and quit fruit, the slice hint and the sound and music toggles. It lives
// for the whole run and drives the menu slide between the menus and play;
// the other screens talk to it by writing its state.
class MainScreen : public HUDControl3d {
public:
    enum State : int {
        kEntering = 0,
        kShown = 1,
        kToDojo = 4,
        kComingBack = 8,
        kToModeChoice = 14,
        kInPlay = 17,
        kQuitting = 21,
        kQuitFlash = 22,
    };

    MainScreen();
    ~MainScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    virtual void UpdateTitle(float dt, float presence);

    void OnNewGame();
    void OnDojo();
    void OnQuit();
    void ToggleSound();
    void ToggleMusic();
    void OnButtonRemoved(HUDControl* control);
    static void HideNews();

    static void LoadTextures();
    static void UnloadTextures();

    MenuButton* m_newGameButton = nullptr;
    MenuButton* m_dojoButton = nullptr;
    MenuButton* m_quitButton = nullptr;
    MenuButton* m_soundToggle = nullptr;
    MenuButton* m_musicToggle = nullptr;
    int m_state = kEntering;
    float m_holdTimer = 0.0f;
    float m_titlePresence = 0.0f;
    Vector3 m_firstWordPosition;
    Vector3 m_secondWordPosition;
    float m_secondWordVelocity = 0.0f;
    float m_settle = 1.0f;
    Vector3 m_sliceHintPosition;
    Vector3 m_hdBadgePosition;
    Vector3 m_hdBadgeSize;
    Colour m_hdBadgeColour{0u};
    float m_hdBadgeTimer = 0.0f;

    static TextureRef s_backingTexture;
    static TextureRef s_firstWordTexture;
    static TextureRef s_secondWordTexture;

private:
    void UpdateToggles();
    void LayOutToggles(float presence);
    void PlaceTitle(float presence);
    void CreateMenuButtons();
    void CreateQuitButton();
    MenuButton* MakeToggle(const TextureRef& label, float x, void (MainScreen::*handler)());

    TextureRef m_sliceHintTexture;
    TextureRef m_hdBadgeTexture;
    TextureRef m_soundTexture;
    TextureRef m_soundCrossTexture;
    TextureRef m_musicTexture;
    TextureRef m_musicCrossTexture;
    TextureRef m_comingSoonTexture;
    Vector3 m_hdBadgeFullSize;
    bool m_hdBadgeFullSizeKnown = false;
};
