#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Utf8StringProxy.h"
#include "engine/core/Vector.h"
#include "engine/text/BitmapFont.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Brimsel {

// Alignment flags of bitmap text.
inline constexpr int kTextAlignMask = 0x3;  // 0, 1 left; 2 right; 3 centred in the wrap width
inline constexpr int kTextAlignRight = 0x2;
inline constexpr int kTextAlignCentre = 0x3;
inline constexpr int kTextVerticalCentre = 0x4;  // with or without 0x8
inline constexpr int kTextVerticalBottom = 0x8;
inline constexpr int kTextJustify = 0x10;  // wrapped lines, with alignments 1 to 3

// One glyph image placed in the text's local units (before the block's
// scale, rotation and position; y grows upwards, so top > bottom), already
// cut to the clip rectangle together with its texture range.
struct BitmapGlyphQuad {
    std::int32_t page = 0;  // an existing page of the font
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 0.0f;
    float vBottom = 0.0f;
    std::uint32_t argb = 0;
};

// glyph's quad with the top-left corner of its box at (left, top), its
// height stretched by lineSpacing, and its texture range; page and colour
// are left to the caller.
BitmapGlyphQuad GlyphQuadAt(const BitmapFontData& data, const BitmapGlyph& glyph, float left, float top,
                            float lineSpacing);

struct BitmapTextLayout {
    // In text order; draw them page by page to keep one draw per page.
    std::vector<BitmapGlyphQuad> quads;
    // Translation along the text's own y axis that the vertical alignment
    // asks for; it applies before scale and rotation.
    float verticalOffset = 0.0f;
};

// Places the glyphs of text as bitmap-font drawing does: wrapping to
// wrapWidth (<= 0: only line feeds break), justification and alignment by
// flags, "<font color=...>" and "</font>" markup, clipping to clip ({left,
// top, right, bottom} in the units of position, y up; null for none) and the
// vertical alignment within boxHeight below position. Characters without a
// glyph are skipped; glyphs on a page the font lacks, or clipped away
// entirely, are not placed but still move the pen. layout.quads is reused.
void LayOutBitmapText(const BitmapFont& font, Utf8Iterator text, Vector3 position, Colour colour, float scale,
                      int flags, float lineSpacing, const float* clip, float wrapWidth, float boxHeight,
                      BitmapTextLayout& layout);

// A corner of a glyph's strip: local position and texture coordinates.
struct GlyphStripCorner {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// Appends the six strip corners of quad to one page's list: left-bottom,
// left-top, right-bottom, right-top, right-top again, and a slot that the
// next glyph of the page overwrites with its own first corner, so one
// triangle strip with degenerate joins carries every glyph of a page. On
// the last glyph the slot repeats right-top.
void AppendGlyphStrip(std::vector<GlyphStripCorner>& page, const BitmapGlyphQuad& quad);

}  // namespace Brimsel
