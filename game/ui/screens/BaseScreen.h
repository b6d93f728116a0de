#pragma once

#include "game/ui/controls/HUDControl3d.h"
#include "game/ui/screens/ScreenButton.h"

#include <list>

// The base of the menu screens that slide the shared title bar in from the
// top and bottom edges; it keeps the screen's child controls and its
// declared fruit buttons.
class BaseScreen : public HUDControl3d {
public:
    BaseScreen();
    ~BaseScreen() override;

    // Children are asked to close; while the list destroys everything, the
    // buttons' ties back to the records are cut first.
    void Release() override;
    void Render(const Vector3& tint) override = 0;
    void Update(float dt) override = 0;

    // Copies the record into the screen's list and returns the kept record.
    ScreenButton& AddScreenButton(const ScreenButton& record);
    void AddChild(HUDControl* control) { m_children.push_back(control); }
    void DetachScreenButtons();
    void UpdateScreenButtons(float dt);
    // The two strips and the logo at slide s (0 hidden, 1 shown), and the
    // screen's title rising with the bottom strip.
    static void DrawTitleBar(const TextureRef& title, float slide, const Vector3& titlePosition);

    static void LoadTextures();
    static void UnloadTextures();

    std::list<ScreenButton> m_screenButtons;
    std::list<HUDControl*> m_children;
    float m_slide = 0.0f;
    int m_state = 0;

    static TextureRef s_titleTexture;
    static TextureRef s_stripTexture;

private:
    void ShowButton(ScreenButton& record);
    void DismissButton(ScreenButton& record);
};
