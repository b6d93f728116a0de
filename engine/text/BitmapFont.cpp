/*
 * Loads a bitmap font and measures text with it. Load reads the file and passes its contents to
 * LoadFromText, which parses them, builds the glyph index and fetches the page textures. The
 * measuring methods walk their own copy of the iterator and add up the advances of the glyphs
 * FindGlyph returns; code points without a glyph add no width. When wrapping, they ask
 * FindLineBreak ahead of each character whether the line ends there.
 */
#include "engine/text/BitmapFont.h"

#include "engine/files/FileHandle.h"
#include "engine/resources/TextureCache.h"
#include "engine/text/BitmapFontReader.h"
#include "engine/text/BitmapTextDrawScratch.h"
#include "engine/text/LineBreak.h"

#include <cstring>

namespace Brimsel {
namespace {

constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kLineFeed = 0x0A;

// The shares a character takes of the extra space when a line is justified.
float Units(std::uint32_t codePoint) { return codePoint == kSpace ? 3.0f : 1.0f; }

// The position just behind the next '>', or the text's end.
Utf8Iterator SkipPastTag(const char* tag)
{
    // An unclosed tag swallows the rest of the text.
    const char* close = std::strchr(tag, '>');
    return Utf8Iterator(close ? close + 1 : tag + std::strlen(tag));
}

}  // namespace

// Only the text is lowered, so prefix must already be in lower case or it never matches.
bool StartsWithNoCase(const char* text, std::string_view prefix)
{
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if (c == '\0')
            return false;
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i])
            return false;
    }
    return true;
}

// These are defaulted here because the header only forward-declares BitmapTextDrawScratch, and the
// unique_ptr member needs the complete type to destroy it.
BitmapFont::BitmapFont() = default;
BitmapFont::~BitmapFont() = default;
BitmapFont::BitmapFont(BitmapFont&&) noexcept = default;
BitmapFont& BitmapFont::operator=(BitmapFont&&) noexcept = default;

bool BitmapFont::Load(const char* path)
{
    Unload();
    FileHandle file(path);
    if (!file.ReadAll() || !file.GetData())
        return false;
    return LoadFromText(std::string_view(reinterpret_cast<const char*>(file.GetData()), file.GetLength()));
}

bool BitmapFont::LoadFromText(std::string_view text)
{
    m_pageTextures.clear();
    const bool read = ReadBitmapFontText(text, m_data);
    // The index is rebuilt even when reading failed, so it never refers to glyphs of the previous
    // font.
    IndexGlyphsByLowId();
    if (!read)
        return false;
    LoadPageTextures();
    return true;
}

void BitmapFont::IndexGlyphsByLowId()
{
    m_glyphsByLowId.clear();
    // emplace does not overwrite, so of several glyphs with equal low 16 bits the first wins: ids
    // 0x41 and 0x10041 both map to key 0x41.
    for (std::size_t i = 0; i < m_data.glyphs.size(); ++i)
        m_glyphsByLowId.emplace(static_cast<std::uint32_t>(m_data.glyphs[i].id) & 0xFFFFu,
                                static_cast<std::int32_t>(i));
}

void BitmapFont::LoadPageTextures()
{
    // Sized to all pages, including those without a file name, so that a page number indexes both
    // vectors alike.
    m_pageTextures.resize(m_data.pages.size());
    for (std::size_t page = 0; page < m_data.pages.size(); ++page) {
        if (!m_data.pages[page].file.empty())
            m_pageTextures[page] = TextureCache::Instance().GetTexture(m_data.pages[page].file.c_str());
    }
}

void BitmapFont::Unload()
{
    m_data = BitmapFontData{};
    m_glyphsByLowId.clear();
    m_pageTextures.clear();
}

const BitmapGlyph* BitmapFont::FindGlyph(std::uint32_t codePoint) const
{
    if (codePoint < m_data.directGlyphs.size()) {
        const std::int32_t index = m_data.directGlyphs[codePoint];
        if (index != BitmapFontData::kNoGlyph)
            return &m_data.glyphs[static_cast<std::size_t>(index)];
    }
    // The code point is looked up unmasked while the keys are at most 0xFFFF, so a larger one
    // finds nothing here.
    const auto found = m_glyphsByLowId.find(codePoint);
    if (found == m_glyphsByLowId.end())
        return nullptr;
    return &m_data.glyphs[static_cast<std::size_t>(found->second)];
}

float BitmapFont::MeasureWidth(Utf8Iterator text) const { return MeasureLine(text, 0.0f, nullptr); }

float BitmapFont::MeasureLine(Utf8Iterator text, float wrapWidth, float* extra) const
{
    if (extra)
        *extra = 0.0f;
    float sum = 0.0f;
    float units = 0.0f;
    for (std::uint32_t cp = text.GetCodePoint(); cp != 0 && cp != kLineFeed; cp = text.Advance()) {
        if (wrapWidth > 0.0f && FindLineBreak(text, sum, wrapWidth, 1.0f, 0.0f) == text.GetCurrent()) {
            // With wrapWidth 10, sum 8 and units 6, the line is over 7.5 wide, so extra becomes
            // (10 - 8) / 6 = 0.33 and the result is 10. At sum 7 the line keeps its width and
            // extra stays 0.
            if (extra && units > 0.0f && sum > 0.75f * wrapWidth) {
                *extra = (wrapWidth - sum) / units;
                return wrapWidth;
            }
            return sum;
        }
        if (const BitmapGlyph* glyph = FindGlyph(cp)) {
            sum += glyph->xadvance;
            units += Units(cp);
        }
    }
    return sum;
}

float BitmapFont::MeasureHeight(Utf8Iterator text, float scale, float wrapWidth) const
{
    int lines = 1;
    if (wrapWidth <= 0.0f) {
        // Counting bytes is enough, since in UTF-8 a line feed byte never occurs inside a longer
        // sequence. Empty text still counts as one line.
        for (const char* at = text.GetCurrent(); at && *at; ++at)
            lines += *at == '\n' ? 1 : 0;
        return scale * static_cast<float>(lines);
    }
    float sum = 0.0f;
    while (const std::uint32_t cp = text.GetCodePoint()) {
        if (cp == kLineFeed) {
            ++lines;
            sum = 0.0f;
            text.Advance();
            continue;
        }
        if (FindLineBreak(text, sum, wrapWidth, scale, 0.0f) == text.GetCurrent()) {
            // Asking again at the same place with an empty line never breaks,
            // so the character is measured on the new line.
            ++lines;
            sum = 0.0f;
            // The space at which the line broke is dropped, so it does not indent the new line.
            if (cp == kSpace)
                text.Advance();
            continue;
        }
        if (const BitmapGlyph* glyph = FindGlyph(cp))
            sum += scale * glyph->xadvance;
        text.Advance();
    }
    return scale * static_cast<float>(lines);
}

// Adds up the word ahead from penX without moving the caller's iterator; font tags take no width.
const char* BitmapFont::FindLineBreak(Utf8Iterator at, float penX, float wrapWidth, float scale, float spacing) const
{
    if (wrapWidth <= 0.0f || !at.GetCurrent())
        return nullptr;
    const char* start = at.GetCurrent();
    float x = penX;
    while (const std::uint32_t cp = at.GetCodePoint()) {
        const char* current = at.GetCurrent();
        // A line feed ends the word as well: what follows it is on the next
        // line whatever happens here.
        if (current != start && (cp == kLineFeed || CanBreakBefore(current, cp, start)))
            break;
        if (cp == '<' && (StartsWithNoCase(current, kFontOpenTag) || StartsWithNoCase(current, kFontCloseTag))) {
            at = SkipPastTag(current);
            continue;
        }
        if (const BitmapGlyph* glyph = FindGlyph(cp))
            x += scale * (glyph->xadvance + spacing * Units(cp));
        at.Advance();
    }
    if (x <= wrapWidth)
        return nullptr;
    // With wrapWidth 10 and penX 7, a word 4 wide ends at 11 but fits a line of its own, so the
    // line breaks. A word 12 wide gets null, as a new line would not hold it either. Callers ask
    // again at each character, so such a word breaks once its remainder fits. At penX 0 both tests
    // compare the same width, so the result is always null.
    return x - penX <= wrapWidth ? start : nullptr;
}

}  // namespace Brimsel
