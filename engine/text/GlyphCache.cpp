/*
 * Spreads glyphs over a growing list of equal-sized pages. Lookups and insertions walk the pages
 * in creation order, so a small glyph can still fill a gap in an early page. AddGlyph does not
 * look for a key that is already stored, so call Find first.
 */
#include "engine/text/GlyphCache.h"

namespace Brimsel {

GlyphCache::GlyphCache(int pageWidth, int pageHeight, int padding)
    : m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_padding(padding)
{}

GlyphNode* GlyphCache::Find(std::uint32_t key1, std::uint32_t key2) const
{
    for (const auto& page : m_pages) {
        if (GlyphNode* node = page->Find(key1, key2))
            return node;
    }
    return nullptr;
}

GlyphNode* GlyphCache::AddGlyph(const std::uint32_t* pixels, int width, int height, std::uint32_t key1,
                                std::uint32_t key2)
{
    // The padding counts too: a glyph that only fits without it would open
    // a page that can never take it.
    if (width < 1 || height < 1 || width + 2 * m_padding > m_pageWidth || height + 2 * m_padding > m_pageHeight)
        return nullptr;
    // Both keys 0 is how a packing node says it is free, so such a glyph would leave its space
    // looking unused.
    if (key1 == 0 && key2 == 0)
        return nullptr;
    for (const auto& page : m_pages) {
        if (GlyphNode* node = page->AddGlyph(pixels, width, height, key1, key2))
            return node;
    }
    m_pages.push_back(std::make_unique<GlyphPage>(m_pageWidth, m_pageHeight, m_padding));
    return m_pages.back()->AddGlyph(pixels, width, height, key1, key2);
}

void GlyphCache::UploadDirtyPages()
{
    for (const auto& page : m_pages)
        page->UploadIfDirty();
}

// Destroys the pages and their nodes, so pointers from Find or AddGlyph are dead afterwards.
void GlyphCache::Clear() { m_pages.clear(); }

}  // namespace Brimsel
