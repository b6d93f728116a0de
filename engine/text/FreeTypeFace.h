#pragma once

#include "engine/text/GlyphInstance.h"
#include "engine/text/GlyphPage.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Brimsel {

class FontManager;

// A scalable font face. It renders glyphs into the manager's shared cache
// and measures kerning. The font bytes stay with the face for its life.
class FreeTypeFace {
public:
    // Null when the manager has no library or the bytes are not a font.
    static std::unique_ptr<FreeTypeFace> OpenMemory(std::vector<std::uint8_t> bytes, std::uint8_t faceId);
    // Reads the font through the mounted file systems.
    static std::unique_ptr<FreeTypeFace> OpenFile(const char* path, std::uint8_t faceId);
    ~FreeTypeFace();
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    void SetCharSize(float size);
    // A new glyph record, or null without a library or when the glyph cannot
    // be rendered or stored.
    std::unique_ptr<GlyphInstance> GetGlyph(std::uint32_t codePoint, float size, std::uint8_t effectSize,
                                            std::uint8_t effect);
    float GetKerning(std::uint32_t left, std::uint32_t right, float size);

    std::uint8_t GetFaceId() const { return m_faceId; }

    static std::uint32_t GlyphKey1(std::uint32_t codePoint, std::uint8_t faceId);
    static std::uint32_t GlyphKey2(float size, std::uint8_t effect, std::uint8_t effectSize);

private:
    FreeTypeFace(FontManager& manager, FT_Face face, std::vector<std::uint8_t> bytes, std::uint8_t faceId);
    // False once the library this face was opened with has been shut down.
    bool HasLibrary() const;
    GlyphNode* RenderGlyph(std::uint32_t codePoint, float size, std::uint8_t effectSize, std::uint8_t effect,
                           std::uint32_t key1, std::uint32_t key2);

    FontManager& m_manager;
    FT_Face m_face;
    float m_currentSize = 0.0f;
    int m_currentDpi = 0;
    std::uint8_t m_faceId;
    std::uint32_t m_libraryGeneration;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace Brimsel
