/*
 * Brackets the drawing of a block of text with a saved and restored world matrix, and draws the
 * strips.
 */
#include "engine/text/TextDrawScope.h"

#include "engine/render/ImmediateDrawing.h"

namespace Brimsel {

// Members initialise in declaration order, so the caller's matrix is copied before Push can touch
// the stack.
TextDrawScope::TextDrawScope()
    : m_world(MatrixManager::World()), m_callerWorld(m_world.current), m_pushed(m_world.Push())
{
    m_world.LoadIdentity();
}

TextDrawScope::~TextDrawScope()
{
    if (m_pushed)
        m_world.Pop();
    else
        m_world.current = m_callerWorld;
}

void TextDrawScope::Place(Vector3 position)
{
    // Added straight to the translation row, so position is not affected by the scale and rotation
    // set before.
    m_world.current.m[3][0] += position.x;
    m_world.current.m[3][1] += position.y;
    m_world.current.m[3][2] += position.z;
    MatrixManager::Apply(true);
}

void DrawTextStrip(const SmartPtr<Texture>& texture, const std::vector<ImmediateVertex>& vertices)
{
    if (texture)
        texture->Bind();
    DrawTriangleStrip(static_cast<int>(vertices.size()), vertices.data());
    if (texture)
        texture->Unbind();
}

}  // namespace Brimsel
