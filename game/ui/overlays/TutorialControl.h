#pragma once

#include "game/ui/controls/HUDControl3d.h"

class MenuButton;

// The swipe hint: every so often a finger comes down on the current menu
// fruit, presses, strokes across it and lifts, showing that menu fruit are
// sliced, not tapped. One lives for the whole run.
class TutorialControl : public HUDControl3d {
public:
    static constexpr float kWaiting = -10.0f;
    static constexpr float kAnimationEnd = 2.75f;

    TutorialControl();
    ~TutorialControl() override;

    void Init() override;
    void Reset() override { m_hintTimer = kWaiting; }
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    bool RequestClose() override { return false; }

    void AttachToButton(const MenuButton* button);
    // Brings a waiting hint on within half a second; a playing one is left alone.
    void ShowSwipeHint(const MenuButton* button);

    float m_hintTimer = kWaiting;
    Vector3 m_fingerPosition;
    TextureRef m_pressTexture;
    Colour m_fingerColour{0xFF000000u};
    int m_fingerFrame = 0;
    float m_swipeLength = 0.0f;
    bool m_mirrored = false;

private:
    void TakeStroke(const MenuButton* button);
};
