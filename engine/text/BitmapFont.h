#pragma once

#include "engine/core/Utf8StringProxy.h"
#include "engine/text/BitmapFontData.h"

#include <string_view>

namespace Brimsel {

// A bitmap font read from a ".fnt" file: glyph records, page texture paths
// and kerning pairs, and the measurements text layout needs. Every metric is
// in units of the font's line height, so one line at scale s is s units
// tall. Text comes as an iterator at the start of NUL-terminated UTF-8; each
// operation works on its own copy.
class BitmapFont {
public:
    // Reads the file through the mounted file systems. False when it cannot
    // be read or its counts are out of range; the font is then empty.
    bool Load(const char* path);
    // The same from text already in memory.
    bool LoadFromText(std::string_view text);
    void Unload();

    // The glyph of a code point: the direct table for 0..255, else the first
    // glyph whose id matches on its low 16 bits; null when there is none.
    const BitmapGlyph* FindGlyph(std::uint32_t codePoint) const;

    // The unscaled width of the first line.
    float MeasureWidth(Utf8Iterator text) const;
    // The unscaled width of the line starting at text, broken to wrapWidth
    // (<= 0: only a line feed ends it). When extra is given and the line was
    // wrapped while filling more than three quarters of wrapWidth, *extra is
    // the space per unit (a space counts 3, other glyphs 1) that justifies it
    // and the result is wrapWidth.
    float MeasureLine(Utf8Iterator text, float wrapWidth, float* extra) const;
    // scale x the number of lines.
    float MeasureHeight(Utf8Iterator text, float scale, float wrapWidth) const;
    // The iterator's position when the line must break before it because the
    // word ahead no longer fits but would fit a line of its own; else null.
    const char* FindLineBreak(Utf8Iterator at, float penX, float wrapWidth, float scale, float spacing) const;

    const BitmapFontData& GetData() const { return m_data; }
    int GetGlyphCount() const { return static_cast<int>(m_data.glyphs.size()); }
    int GetPageCount() const { return static_cast<int>(m_data.pages.size()); }
    // The texture path of a page; empty when the file named none.
    const std::string& GetPageFile(int page) const { return m_data.pages[static_cast<std::size_t>(page)].file; }
    // Whether a glyph's page exists; glyphs on other pages draw nothing.
    bool HasPage(const BitmapGlyph& glyph) const { return (glyph.page & 0xFF) < GetPageCount(); }

private:
    BitmapFontData m_data;
};

// Markup of bitmap text, compared without regard to case.
inline constexpr std::string_view kFontColourTag = "<font color=";
inline constexpr std::string_view kFontOpenTag = "<font ";
inline constexpr std::string_view kFontCloseTag = "</font";

// Whether text starts with prefix, ignoring ASCII case; never reads past the
// text's terminator.
bool StartsWithNoCase(const char* text, std::string_view prefix);

}  // namespace Brimsel
