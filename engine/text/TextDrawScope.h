#pragma once

#include "engine/core/Matrix.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Vector.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/MatrixManager.h"
#include "engine/render/Texture.h"

#include <vector>

namespace Brimsel {

// The world matrix of one block of text: on construction the caller's
// matrix is saved and the world starts from the identity; the caller then
// scales and turns it and calls Place; on destruction the caller's matrix is
// back. A full stack refuses the push; the matrix is then put back by hand.
class TextDrawScope {
public:
    TextDrawScope();
    ~TextDrawScope();
    TextDrawScope(const TextDrawScope&) = delete;
    TextDrawScope& operator=(const TextDrawScope&) = delete;

    MatrixStack& World() { return m_world; }
    // Moves the block to position and hands the matrix to the device.
    void Place(Vector3 position);

private:
    MatrixStack& m_world;
    Matrix44 m_callerWorld;
    bool m_pushed;
};

// One page's triangle strip, drawn with the page texture bound when there is one.
void DrawTextStrip(const SmartPtr<Texture>& texture, const std::vector<ImmediateVertex>& vertices);

}  // namespace Brimsel
