/*
 * Two touch widgets, a check box and a radio button, and the label drawing they share. Both act
 * when the touch follower reports a release that still holds inside their rectangle: the check box
 * flips its state, the radio button selects itself and clears the others in its group. The radio
 * button measures its touch area from the checked texture, so textures must be loaded before it
 * can be hit.
 */
#include "game/ui/widgets/CheckBox.h"

#include "engine/text/BitmapFont.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/QuadDrawing.h"

TextureRef CheckBox::s_checkedTexture;
TextureRef CheckBox::s_uncheckedTexture;
TextureRef RadioButton::s_checkedTexture;
TextureRef RadioButton::s_uncheckedTexture;

namespace {

// The check box answers in an area smaller than its 64 x 32 picture.
constexpr float kBoxHalfWidth = 18.0f;
constexpr float kBoxHalfHeight = 14.25f;

}  // namespace

void DrawWidgetLabel(const char* label, float x, float y, const Vector3& tint)
{
    if (!label || !g_globals.mainFont)
        return;
    g_globals.mainFont->DrawText(Utf8Iterator(label), Vector3{x, y, 0.0f},
                                 Colour::FromTintedARGB(tint, 0xFFFFFF00u).argb, 24.0f, 1, 0.0f, 0.0f, nullptr, 0.0f);
}

CheckBox::CheckBox(const Vector3& position, const Vector3& size, const char* label) : m_label(label)
{
    m_position = position;
    m_size = size;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

void CheckBox::Update(float)
{
    // A box at x 100 answers from 82 to 118, while its picture spans 68 to 132.
    const float minX = m_position.x - kBoxHalfWidth;
    const float maxX = m_position.x + kBoxHalfWidth;
    const float minY = m_position.y - kBoxHalfHeight;
    const float maxY = m_position.y + kBoxHalfHeight;
    // Follow runs on each update to keep track of the touch; Holds is asked only once a release
    // has been reported.
    if (m_touch.Follow(minX, maxX, minY, maxY) == TouchFollower::Step::Released &&
        m_touch.Holds(minX, maxX, minY, maxY))
        m_checked = !m_checked;
}

void CheckBox::Render(const Vector3& tint)
{
    DrawWidgetLabel(m_label, m_position.x + 42.0f, m_position.y + 10.0f, tint);
    DrawTexturedQuad(m_checked ? s_checkedTexture : s_uncheckedTexture, Vector3{64.0f, 32.0f, 1.0f}, 0.0f, m_position,
                     0xFFFFFFFFu);
}

void CheckBox::LoadTextures()
{
    s_checkedTexture = LoadLocalisedTexture("checked.tex");
    s_uncheckedTexture = LoadLocalisedTexture("unchecked.tex");
}

void CheckBox::UnloadTextures()
{
    s_checkedTexture.Reset();
    s_uncheckedTexture.Reset();
}

RadioButton::RadioButton(const Vector3& position, const Vector3& size, const char* label) : m_label(label)
{
    m_position = position;
    m_size = size;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
}

void RadioButton::Update(float)
{
    // Exactly the drawn quad: half the checked picture's pixel size.
    const float halfWidth = TextureWidth(s_checkedTexture) * 0.25f;
    // A 64 pixel high picture gives 16 here and is drawn 32 high. Both methods measure the checked
    // texture whatever the state, so the area does not change with it.
    const float halfHeight = TextureHeight(s_checkedTexture) * 0.25f;
    const float minX = m_position.x - halfWidth;
    const float maxX = m_position.x + halfWidth;
    const float minY = m_position.y - halfHeight;
    const float maxY = m_position.y + halfHeight;
    // A tap on the selected button does nothing, so a group cannot be left without a choice by
    // tapping.
    if (m_touch.Follow(minX, maxX, minY, maxY) != TouchFollower::Step::Released ||
        !m_touch.Holds(minX, maxX, minY, maxY) || m_selected)
        return;
    m_selected = true;
    // Links run one way, so each button needs the others added to it. It must not be in its own
    // group: this loop runs after the selection and would clear it again.
    for (RadioButton* other : m_group)
        other->m_selected = false;
}

void RadioButton::Render(const Vector3& tint)
{
    const float width = TextureWidth(s_checkedTexture) * 0.5f;
    const float height = TextureHeight(s_checkedTexture) * 0.5f;
    // The label starts 10 units right of the picture; a 128 pixel wide texture puts it at x + 42,
    // as in the check box.
    DrawWidgetLabel(m_label, m_position.x + 10.0f + width * 0.5f, m_position.y + 10.0f, tint);
    DrawTexturedQuad(m_selected ? s_checkedTexture : s_uncheckedTexture, Vector3{width, height, 1.0f}, 0.0f, m_position,
                     0xFFFFFFFFu);
}

void RadioButton::LoadTextures()
{
    // These are separate references from the check box's, so each class needs its own load and
    // unload.
    s_checkedTexture = LoadLocalisedTexture("checked.tex");
    s_uncheckedTexture = LoadLocalisedTexture("unchecked.tex");
}

void RadioButton::UnloadTextures()
{
    s_checkedTexture.Reset();
    s_uncheckedTexture.Reset();
}
