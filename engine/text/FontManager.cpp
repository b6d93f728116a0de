/*
 * Manages the FreeType library handle, the glyph cache and a reusable scratch buffer, with one
 * lock around changes to them. The cache exists from construction on, the library only between a
 * successful Init and Shutdown; Init may then start it again.
 */
#include "engine/text/FontManager.h"

#include <cstring>

namespace Brimsel {

FontManager& FontManager::GetInstance()
{
    static FontManager instance;
    return instance;
}

FontManager::FontManager() { CreateGlyphCache(); }

FontManager::~FontManager() { Shutdown(); }

bool FontManager::Init(float scale, float second) { return InitWith(scale, second, &FT_Init_FreeType); }

bool FontManager::InitWith(float scale, float second, LibraryStarter starter)
{
    std::lock_guard guard(m_lock);
    // A repeated call succeeds but ignores its new arguments.
    if (m_initialised)
        return true;
    FT_Library library = nullptr;
    if (starter(&library) != 0 || library == nullptr) {
        std::strncpy(m_errorText, "Freetype failed to initialize", sizeof m_errorText - 1);
        return false;
    }
    m_library = library;
    ++m_generation;
    m_scale = scale;
    m_inverseScale = 1.0f / scale;
    m_second = second;
    m_initialised = true;
    // Shutdown dropped the cache; a restarted manager needs one again.
    if (!m_glyphCache)
        CreateGlyphCache();
    return true;
}

void FontManager::Shutdown()
{
    std::lock_guard guard(m_lock);
    // Released before the check because the constructor creates the cache even if Init never ran,
    // and before the library is closed.
    m_glyphCache.reset();
    if (!m_initialised)
        return;
    FT_Done_FreeType(m_library);
    m_library = nullptr;
    ++m_generation;
    m_initialised = false;
    m_scratch.reset();
    m_scratchCapacity = 0;
}

// The pointer holds until a larger request or Shutdown; growing discards the contents. Sizes round
// up to whole words: 5 bytes reserve 8.
std::uint8_t* FontManager::GetScratch(std::size_t bytes)
{
    std::lock_guard guard(m_lock);
    if (bytes > m_scratchCapacity || !m_scratch) {
        const std::size_t words = (bytes + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t);
        m_scratch = std::make_unique<std::uint32_t[]>(words == 0 ? 1 : words);
        m_scratchCapacity = words * sizeof(std::uint32_t);
    }
    return reinterpret_cast<std::uint8_t*>(m_scratch.get());
}

void FontManager::FlushGlyphCache()
{
    std::lock_guard guard(m_lock);
    if (m_glyphCache)
        m_glyphCache->UploadDirtyPages();
}

void FontManager::CreateGlyphCache()
{
    // InitWith calls this while holding m_lock, so the lock must let its owner take it again.
    std::lock_guard guard(m_lock);
    m_glyphCache = std::make_unique<GlyphCache>(m_pageWidth, m_pageHeight, 1);
}

}  // namespace Brimsel
