#pragma once

#include "engine/text/BitmapFontData.h"

#include <string_view>

namespace Brimsel {

// The largest page table a file may ask for: glyphs address their page with
// eight bits, so further pages could never be drawn.
inline constexpr std::int32_t kMaxBitmapFontPages = 256;

// Reads the text form of a ".fnt" file: "page", "chars", "char", "kernings"
// and "kerning" lines, and of every other line the keys "pages", "scaleW",
// "scaleH" and "lineHeight". Lines end with CR LF or a bare LF. Glyphs are
// normalised with the sizes read before them, so a glyph met while any size
// is still missing or not positive is skipped. Counts only limit how many
// records are kept; storage follows the lines actually present.
// False, with data left empty, when a count is negative or the page count
// exceeds kMaxBitmapFontPages.
bool ReadBitmapFontText(std::string_view text, BitmapFontData& data);

}  // namespace Brimsel
