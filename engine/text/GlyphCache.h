#pragma once

#include "engine/text/GlyphPage.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Brimsel {

// The glyph atlas: pages searched in order, a new one appended when no page
// has room. Used only under the font manager's lock.
class GlyphCache {
public:
    GlyphCache(int pageWidth, int pageHeight, int padding = 1);

    GlyphNode* Find(std::uint32_t key1, std::uint32_t key2) const;
    // Null when the glyph cannot fit even an empty page (padding included),
    // or when both keys are 0.
    GlyphNode* AddGlyph(const std::uint32_t* pixels, int width, int height, std::uint32_t key1, std::uint32_t key2);
    void UploadDirtyPages();
    void Clear();

    std::size_t GetPageCount() const { return m_pages.size(); }
    GlyphPage& GetPage(std::size_t i) const { return *m_pages[i]; }

private:
    std::vector<std::unique_ptr<GlyphPage>> m_pages;
    int m_pageWidth;
    int m_pageHeight;
    int m_padding;
};

}  // namespace Brimsel
