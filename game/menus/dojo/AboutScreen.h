#pragma once

#include "game/ui/controls/HUDControl3d.h"

class MenuButton;

// The about page: the haikus with the version line, the credits and the
// mentor slide in together; the back bomb returns to the dojo.
class AboutScreen : public HUDControl3d {
public:
    enum AboutState : int { ABOUT_SLIDE_IN = 0, ABOUT_SHOWN = 1, ABOUT_BACK = 2 };

    explicit AboutScreen(HUDControl* parent);
    ~AboutScreen() override;

    void Init() override { Reset(); }
    void Release() override;
    void Render(const Vector3& tint) override;
    void Update(float dt) override;

    void OnBack();

    static void LoadTextures();
    static void UnloadTextures();

    HUDControl* m_parent;
    MenuButton* m_backButton = nullptr;
    float m_slide = 0.0f;
    int m_state = ABOUT_SLIDE_IN;
};
