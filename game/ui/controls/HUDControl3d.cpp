/*
 * Draws the control's texture as one quad, tinted and placed from the base class's fields at the
 * moment of drawing.
 */
#include "game/ui/controls/HUDControl3d.h"

#include "engine/render/ImmediateDrawing.h"
#include "game/ui/controls/QuadDrawing.h"

HUDControl3d::HUDControl3d() { m_angle = 0.0f; }

HUDControl3d::~HUDControl3d()
{
    m_secondTexture.Reset();
    m_texture.Reset();
}

void HUDControl3d::Render(const Vector3& tint)
{
    // Leaves before any texture or matrix state is touched.
    if (!m_texture || m_colour.GetAlpha() == 0)
        return;
    m_texture->Bind();
    SetQuadWorld(m_size, m_angle, GetScreenPosition());
    DrawQuadUV(Colour::FromTintedARGB(tint, m_colour.argb), m_uvMin.x, m_uvMax.x, m_uvMin.y, m_uvMax.y);
    m_texture->Unbind();
}
