#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brimsel {

// One character of a bitmap font. Sizes and offsets are in units of the
// font's line height; u, v locate the top-left corner in the page texture.
struct BitmapGlyph {
    std::int32_t id = 0;  // code point; lookups compare the low 16 bits
    float u = 0.0f;
    float v = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float xoffset = 0.0f;  // where the image starts right of the pen
    float yoffset = 0.0f;  // and below it
    float xadvance = 0.0f;
    std::int32_t page = 0;
};

// Kept as read (amount unscaled); nothing measured or drawn applies them.
struct BitmapKerning {
    std::int32_t first = 0;
    std::int32_t second = 0;
    float amount = 0.0f;
};

// The page texture's path, as the file names it with ".tex" in place of
// the image extension; an empty path when the file named none.
struct FontPage {
    std::string file;
};

// Everything a ".fnt" file describes.
struct BitmapFontData {
    static constexpr std::int32_t kNoGlyph = -1;

    std::vector<BitmapGlyph> glyphs;
    // Index into glyphs for code points 0..255, kNoGlyph where none.
    std::array<std::int32_t, 256> directGlyphs{};
    std::vector<FontPage> pages;
    std::vector<BitmapKerning> kernings;
    std::int32_t scaleW = 0;
    std::int32_t scaleH = 0;
    float lineHeight = 0.0f;

    BitmapFontData() { directGlyphs.fill(kNoGlyph); }
};

}  // namespace Brimsel
