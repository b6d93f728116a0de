#pragma once

#include "engine/core/Colour.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Utf8StringProxy.h"
#include "engine/core/Vector.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/Texture.h"

#include <vector>

namespace Brimsel {

class BitmapFont;

// A line of bitmap text turned once into geometry: per used font page its
// texture and one triangle strip, six vertices a glyph (left-top,
// left-bottom, right-top, right-bottom, right-bottom again, and a join to the
// next glyph's first corner). The line starts at x 0 and hangs below y 0;
// sizes are in units of the font's line height.
class TextMesh {
public:
    struct Page {
        SmartPtr<Texture> texture;  // null when the page could not be loaded
        std::vector<ImmediateVertex> vertices;
    };

    // Replaces the mesh with text (no markup, no wrapping; characters
    // without a glyph, or on a page the font lacks, are skipped). Pages
    // come in order of first use.
    TextMesh& Build(BitmapFont* font, Utf8Iterator text, Colour colour);
    void Clear();

    // Stands the glyphs on a circle of radius, each turned clockwise by the
    // angle its width subtends; width and height become 2 x radius.
    void BendAroundCircle(float radius);
    // Colours the vertices from left to right through count colours.
    void ApplyGradient(const Colour* colours, int count);

    // flags & 3: 2 ends the line at position, 3 centres it; flags & 0xC: 8
    // puts the bottom of the line at position, 0xC its middle, anything else
    // its top.
    void Draw(int flags, Vector3 position, float scale, float rotation) const;

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    const Page& GetPage(int page) const { return m_pages[static_cast<std::size_t>(page)]; }
    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }

private:
    std::vector<Page> m_pages;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

}  // namespace Brimsel
