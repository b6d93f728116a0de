#pragma once

#include "game/ui/controls/HUDControl3d.h"

#include <string>

// The banner that drops in from the top edge when an achievement is earned
// (style 1, with a number) or an item unlocked (style 2, with confetti),
// or with a title alone (style 0); it rests 2.5 s, leaves and removes itself.
class NotificationControl : public HUDControl3d {
public:
    NotificationControl(const char* title, int number, const TextureRef& icon, int style);
    ~NotificationControl() override;

    void Init() override { Reset(); }
    void Release() override { m_texture.Reset(); }
    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_NOTIFICATION; }

    // The achievement manager loads and clears the two backings.
    static void LoadTextures();
    static void UnloadTextures();

    float m_textScale = 12.0f;
    float m_bannerTime = 0.0f;
    int m_number = 0;
    std::string m_title;  // upper-cased a..z
    std::string m_numberText;  // empty unless an achievement banner with a number
    int m_style = 0;

    static TextureRef s_bannerTexture;
    static TextureRef s_unlockTexture;
};
