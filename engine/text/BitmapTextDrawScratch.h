#pragma once

#include "engine/render/ImmediateVertex.h"
#include "engine/text/BitmapTextLayout.h"

#include <cstdint>
#include <vector>

namespace Brimsel {

// What one font reuses from draw to draw: the layout, and per page the strip
// corners, the colour of each glyph and the vertices handed to the device.
struct BitmapTextDrawScratch {
    struct Page {
        std::vector<GlyphStripCorner> corners;
        std::vector<std::uint32_t> glyphColours;
        std::vector<ImmediateVertex> vertices;
    };

    BitmapTextLayout layout;
    std::vector<Page> pages;
};

// The strip vertices of one page: the corners, each glyph's six in its
// colour, z 0 and facing +z.
void BuildGlyphStripVertices(BitmapTextDrawScratch::Page& page);

}  // namespace Brimsel
