#pragma once

#include "engine/core/Colour.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/Utf8StringProxy.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture.h"
#include "engine/text/BitmapFontData.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Brimsel {

struct BitmapTextDrawScratch;

// A bitmap font read from a ".fnt" file: glyph records, page texture paths
// and kerning pairs, and the measurements text layout needs. Every metric is
// in units of the font's line height, so one line at scale s is s units
// tall. Text comes as an iterator at the start of NUL-terminated UTF-8; each
// operation works on its own copy.
class BitmapFont {
public:
    BitmapFont();
    ~BitmapFont();
    BitmapFont(BitmapFont&&) noexcept;
    BitmapFont& operator=(BitmapFont&&) noexcept;

    // Reads the file through the mounted file systems and takes each page's
    // texture from the texture cache. False when it cannot be read or its
    // counts are out of range; the font is then empty.
    bool Load(const char* path);
    // The same from text already in memory.
    bool LoadFromText(std::string_view text);
    void Unload();

    // DrawTextEx with the packed colour and a line spacing of 1.
    void DrawText(Utf8Iterator text, Vector3 position, std::uint32_t argb, float scale, int flags, float wrapWidth,
                  float boxHeight, const float* clip, float rotation);
    // Draws text at scale s (one line s units tall), laid out as
    // LayOutBitmapText does, turned by rotation degrees about z through
    // position; one strip draw per page and 600 vertices. clip is left as
    // the caller gave it.
    void DrawTextEx(Utf8Iterator text, Vector3 position, Colour colour, float scale, int flags, float lineSpacing,
                    const float* clip, float rotation, float wrapWidth, float boxHeight);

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
    // A page's texture; null when it could not be loaded.
    const SmartPtr<Texture>& GetPageTexture(int page) const { return m_pageTextures[static_cast<std::size_t>(page)]; }

private:
    void LoadPageTextures();
    void IndexGlyphsByLowId();

    BitmapFontData m_data;
    // Low 16 bits of a glyph id -> index of the first glyph carrying them.
    std::unordered_map<std::uint32_t, std::int32_t> m_glyphsByLowId;
    std::vector<SmartPtr<Texture>> m_pageTextures;
    // Kept between draws so that drawing does not allocate once warm.
    std::unique_ptr<BitmapTextDrawScratch> m_scratch;
};

// Markup of bitmap text, compared without regard to case.
inline constexpr std::string_view kFontColourTag = "<font color=";
inline constexpr std::string_view kFontOpenTag = "<font ";
inline constexpr std::string_view kFontCloseTag = "</font";

// Whether text starts with prefix, ignoring ASCII case; never reads past the
// text's terminator.
bool StartsWithNoCase(const char* text, std::string_view prefix);

}  // namespace Brimsel
