#pragma once

#include "engine/text/GlyphCache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Brimsel {

// The FreeType library, the render settings, a scratch buffer for glyph
// rendering and the shared glyph cache. One instance, made on first use.
class FontManager {
public:
    using LibraryStarter = FT_Error (*)(FT_Library*);

    static FontManager& GetInstance();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // scale: glyphs are rendered at size x scale and measured back at 1 / scale.
    // The second value is kept for callers that pass it and is not used.
    bool Init(float scale, float second);
    // Init with another way to start the library; lets a failed start be shown.
    bool InitWith(float scale, float second, LibraryStarter starter);
    void Shutdown();

    // At least bytes of scratch, contents undefined; aligned for 32-bit pixels.
    std::uint8_t* GetScratch(std::size_t bytes);
    void FlushGlyphCache();
    void CreateGlyphCache();

    FT_Library GetLibrary() const { return m_library; }
    // Changes whenever the library is started or stopped, so that a face
    // opened under an earlier library knows its handle is gone.
    std::uint32_t GetLibraryGeneration() const { return m_generation; }
    int GetDpi() const { return m_dpi; }
    float GetScale() const { return m_scale; }
    float GetInverseScale() const { return m_inverseScale; }
    const char* GetErrorText() const { return m_errorText; }
    bool IsInitialised() const { return m_initialised; }
    GlyphCache* GetGlyphCache() const { return m_glyphCache.get(); }
    // Every FreeType call and every change of the cache runs under this lock.
    std::recursive_mutex& GetLock() { return m_lock; }

private:
    FontManager();

    FT_Library m_library = nullptr;
    int m_dpi = 100;
    float m_scale = 1.0f;
    float m_inverseScale = 1.0f;
    char m_errorText[256] = {};
    bool m_initialised = false;
    float m_second = 1.0f;
    std::uint32_t m_generation = 0;
    std::unique_ptr<std::uint32_t[]> m_scratch;
    std::size_t m_scratchCapacity = 0;
    std::unique_ptr<GlyphCache> m_glyphCache;
    int m_pageWidth = 256;
    int m_pageHeight = 256;
    // One thread uses the manager; one recursive lock keeps the nesting of
    // rendering (library, then scratch, then cache) trivially safe.
    std::recursive_mutex m_lock;
};

}  // namespace Brimsel
