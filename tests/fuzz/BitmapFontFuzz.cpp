// The text form of a ".fnt" font: read, then every glyph, page and kerning
// and the direct lookup table used.
#include "engine/text/BitmapFontReader.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Brimsel::BitmapFontData font;
    // The input has no terminating zero, so its length must travel with it in the view.
    if (!Brimsel::ReadBitmapFontText(std::string_view(reinterpret_cast<const char*>(data), size), font))
        return 0;
    for (const Brimsel::BitmapGlyph& glyph : font.glyphs) {
        Fuzz::Use(glyph.id + glyph.page);
        Fuzz::Use(glyph.u + glyph.v + glyph.width + glyph.height + glyph.xoffset + glyph.yoffset + glyph.xadvance);
    }
    // The table holds indices into glyphs, or kNoGlyph for an empty place. Access through at()
    // turns an index out of range into an exception, which nothing here catches, so the run stops
    // on it.
    for (const std::int32_t index : font.directGlyphs)
        if (index != Brimsel::BitmapFontData::kNoGlyph)
            Fuzz::Use(font.glyphs.at(static_cast<std::size_t>(index)).id);
    for (const Brimsel::FontPage& page : font.pages)
        Fuzz::Use(page.file);
    for (const Brimsel::BitmapKerning& kerning : font.kernings)
        Fuzz::Use(kerning.first + kerning.second + kerning.amount);
    Fuzz::Use(font.scaleW + font.scaleH + font.lineHeight);
    return 0;
}
