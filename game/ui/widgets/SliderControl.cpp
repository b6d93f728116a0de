/*
 * Draws a slider as a bar, a knob and a label, and turns a held touch into a whole number in its
 * range. Each Update passes the bar's area to m_touch and moves the value only on a Held step, so
 * at the earliest in the Update after the press. Render works out the knob's place from m_value
 * each time, so no knob position is stored.
 */
#include "game/ui/widgets/SliderControl.h"

#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/QuadDrawing.h"
#include "game/ui/widgets/CheckBox.h"

#include <algorithm>
#include <cmath>

TextureRef SliderControl::s_barTexture;
TextureRef SliderControl::s_knobTexture;

namespace {

// The part of the knob picture that may not pass the bar's ends.
constexpr float kKnobStop = 74.0f / 128.0f;

}  // namespace

SliderControl::SliderControl(const Vector3& position, const Vector3& size, const char* label, int minValue,
                             int maxValue, int step, int value)
    : m_minValue(minValue),
      m_maxValue(maxValue),
      m_step(step),
      m_value(value),
      m_barWidth(TextureWidth(s_barTexture) * size.x * 0.5f),
      m_barHeight(TextureHeight(s_barTexture) * size.y * 0.5f),
      m_knobWidth(TextureWidth(s_knobTexture) * size.x * 0.5f),
      m_knobHeight(TextureHeight(s_knobTexture) * size.y * 0.5f),
      m_label(label)
{
    m_position = position;
    m_size = size;
    m_layerMask = LayerBit(HUDLayer::LAYER_OVER_TRANSITION);
}

SliderControl::~SliderControl() { m_onChanged.Clear(); }

void SliderControl::Update(float)
{
    const float halfWidth = m_barWidth * 0.5f;
    // The touch area reaches this far above and below the centre, whatever the height of the bar's
    // picture.
    const float halfHeight = 15.0f * m_size.y;
    // The press frame only takes the touch; once held its height no longer matters.
    if (m_touch.Follow(m_position.x - halfWidth, m_position.x + halfWidth, m_position.y - halfHeight,
                       m_position.y + halfHeight) == TouchFollower::Step::Held)
        SetValueFromTouch();
}

float SliderControl::Fraction() const
{
    // A range of a single value would divide by zero below.
    if (m_maxValue == m_minValue)
        return 0.0f;
    return static_cast<float>(m_value - m_minValue) / static_cast<float>(m_maxValue - m_minValue);
}

void SliderControl::SetValueFromTouch()
{
    const int old = m_value;
    const float halfWidth = m_barWidth * 0.5f;
    // Positive when the finger is left of the centre, so beyond halfWidth it means the minimum,
    // and beyond it the other way the maximum.
    const float d = m_position.x - m_touch.point.x;
    if (d > halfWidth) {
        m_value = m_minValue;
    } else if (std::fabs(d) > halfWidth) {
        m_value = m_maxValue;
    } else {
        // Counted from the minimum, so a range from 0 maps as it always has.
        const float t = (m_touch.point.x - (m_position.x - halfWidth)) / m_barWidth;
        // Adding 0.5 before the cast rounds to the nearest value: in a range of 0 to 10, t = 0.26
        // gives 2.6 + 0.5 = 3.1, so 3.
        m_value = m_minValue + static_cast<int>(t * static_cast<float>(m_maxValue - m_minValue) + 0.5f);
        m_value = std::clamp(m_value, m_minValue, m_maxValue);
    }
    if (m_value != old)
        m_onChanged.Invoke();
}

void SliderControl::Render(const Vector3& tint)
{
    DrawWidgetLabel(m_label, m_position.x + 15.0f + m_barWidth * 0.5f, m_position.y + 14.0f, tint);
    DrawTexturedQuad(s_barTexture, Vector3{m_barWidth, m_barHeight, 1.0f}, 0.0f, m_position, 0xFFFFFFFFu);
    const float stop = m_knobWidth * kKnobStop;
    // The knob's centre stays stop / 2 inside each end. With a bar 256 wide and a knob 128 wide,
    // stop is 74 and the centre runs from 37 to 37 + 182 = 219, again 37 from the end.
    const float knobX = m_position.x - m_barWidth * 0.5f + stop * 0.5f + (m_barWidth - stop) * Fraction();
    DrawTexturedQuad(s_knobTexture, Vector3{m_knobWidth, m_knobHeight, 1.0f}, 0.0f,
                     Vector3{knobX, m_position.y, m_position.z}, 0xFFFFFFFFu);
}

void SliderControl::LoadTextures()
{
    s_barTexture = LoadLocalisedTexture("sliderbar.tex");
    s_knobTexture = LoadLocalisedTexture("slidero.tex");
}

void SliderControl::UnloadTextures()
{
    s_barTexture.Reset();
    s_knobTexture.Reset();
}
