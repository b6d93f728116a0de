#pragma once

#include "game/ui/screens/BaseScreen.h"

class MenuButton;

// The hub between the title screen and the shop, about, options and
// achievements screens: a fruit to slice for each, a bomb back.
class DojoScreen final : public BaseScreen {
public:
    enum DojoState {
        DOJO_SLIDE_IN = 0,
        DOJO_SHOWN = 1,
        DOJO_OPEN_SHOP = 2,
        DOJO_OPEN_ABOUT = 3,
        DOJO_BACK = 6,
        DOJO_OPEN_OPTIONS = 7,
        DOJO_OPEN_ACHIEVEMENTS = 8,
    };

    DojoScreen();
    ~DojoScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    // Slides in again with fresh buttons (the about and options screens'
    // way back).
    void Reset() override { m_state = DOJO_SLIDE_IN; }
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_SPRITE; }

    void OnShop() { OpenSubScreen(DOJO_OPEN_SHOP); }
    void OnAbout() { OpenSubScreen(DOJO_OPEN_ABOUT); }
    void OnOptions() { OpenSubScreen(DOJO_OPEN_OPTIONS); }
    void OnAchievements() { OpenSubScreen(DOJO_OPEN_ACHIEVEMENTS); }
    void OnBack();
    // A button the hub still points at has left the list.
    void OnButtonRemoved(HUDControl* control);

    static void LoadTextures();
    static void UnloadTextures();

    MenuButton* m_backButton = nullptr;
    MenuButton* m_shopButton = nullptr;
    MenuButton* m_aboutButton = nullptr;
    MenuButton* m_optionsButton = nullptr;
    MenuButton* m_achievementsButton = nullptr;

    static TextureRef s_dojoTitleTexture;
    static TextureRef s_mentorTexture;
    static TextureRef s_shopLabel;
    static TextureRef s_aboutLabel;
    static TextureRef s_optionsLabel;
    static TextureRef s_achievementsLabel;
    static TextureRef s_loadingTexture;

private:
    void OpenSubScreen(int state);
    void CreateButtons();
    // Lets go of the buttons, closing them when asked.
    void ForgetButtons(bool close);
    void MakeSubScreen();
    MenuButton* MakeButton(const TextureRef& label, const Vector3& position, void (DojoScreen::*handler)(),
                           int fruitType);
};
