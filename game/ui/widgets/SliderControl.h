#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/controls/HUDControl3d.h"
#include "game/ui/widgets/TouchFollower.h"

// A horizontal slider of whole values with a label right of its bar; while
// a finger pressed on the bar is held, the value follows it horizontally.
class SliderControl : public HUDControl3d {
public:
    // The textures must be loaded first: the sizes come from their pixels.
    SliderControl(const Vector3& position, const Vector3& size, const char* label, int minValue, int maxValue, int step,
                  int value);
    ~SliderControl() override;

    void Render(const Vector3& tint) override;
    void Update(float dt) override;
    ControlKind GetKind() const override { return ControlKind::CONTROL_WIDGET; }

    static void LoadTextures();
    static void UnloadTextures();

    int m_minValue;
    int m_maxValue;
    int m_step;
    int m_value;
    float m_barWidth;
    float m_barHeight;
    float m_knobWidth;
    float m_knobHeight;
    const char* m_label;
    TouchFollower m_touch;
    Brimsel::Delegate0<void> m_onChanged;

    static TextureRef s_barTexture;
    static TextureRef s_knobTexture;

private:
    void SetValueFromTouch();
    // 0 at the minimum, 1 at the maximum.
    float Fraction() const;
};
