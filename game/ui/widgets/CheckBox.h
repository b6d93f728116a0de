#pragma once

#include "game/ui/controls/HUDControl3d.h"
#include "game/ui/widgets/TouchFollower.h"

#include <vector>

// A tickable box with a label; owners read and set m_checked.
class CheckBox : public HUDControl3d {
public:
    CheckBox(const Vector3& position, const Vector3& size, const char* label);

    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }

    static void LoadTextures();
    static void UnloadTextures();

    bool m_checked = true;
    const char* m_label;  // the caller's text
    TouchFollower m_touch;

    static TextureRef s_checkedTexture;
    static TextureRef s_uncheckedTexture;
};

// An option button of a group of which one is chosen.
class RadioButton : public HUDControl3d {
public:
    RadioButton(const Vector3& position, const Vector3& size, const char* label);

    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }

    void AddToGroup(RadioButton* other) { m_group.push_back(other); }

    static void LoadTextures();
    static void UnloadTextures();

    bool m_selected = true;
    const char* m_label;
    TouchFollower m_touch;
    std::vector<RadioButton*> m_group;  // the others, not owned

    static TextureRef s_checkedTexture;
    static TextureRef s_uncheckedTexture;
};

// The label of a widget: yellow, scale 24, starting at (x, y).
void DrawWidgetLabel(const char* label, float x, float y, const Vector3& tint);
