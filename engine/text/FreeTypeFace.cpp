/*
 * Turns a font held in memory into cached glyph images and per-glyph records for text layout. A
 * request is looked up in the manager's shared cache under two packed keys; on a miss the glyph is
 * rendered, padded for its effect and stored, and its measurements are then scaled back to text
 * units. Library, scratch buffer, cache and lock belong to the manager, and the face handle counts
 * only under the library generation it was opened with. GetGlyph and GetKerning take the lock;
 * SetCharSize and RenderGlyph leave that to the caller.
 */
#include "engine/text/FreeTypeFace.h"

#include "engine/files/FileBytes.h"
#include "engine/text/FontManager.h"
#include "engine/text/GlyphBitmap.h"

#include <algorithm>
#include <mutex>

namespace Brimsel {

std::unique_ptr<FreeTypeFace> FreeTypeFace::OpenMemory(std::vector<std::uint8_t> bytes, std::uint8_t faceId)
{
    FontManager& manager = FontManager::GetInstance();
    std::lock_guard guard(manager.GetLock());
    if (manager.GetLibrary() == nullptr || bytes.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(manager.GetLibrary(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return nullptr;
    // The face reads its bytes for as long as it lives; moving the vector
    // keeps the buffer where FreeType saw it.
    return std::unique_ptr<FreeTypeFace>(new FreeTypeFace(manager, face, std::move(bytes), faceId));
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::OpenFile(const char* path, std::uint8_t faceId)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    if (!bytes)
        return nullptr;
    return OpenMemory(std::move(*bytes), faceId);
}

FreeTypeFace::FreeTypeFace(FontManager& manager, FT_Face face, std::vector<std::uint8_t> bytes, std::uint8_t faceId)
    : m_manager(manager),
      m_face(face),
      m_faceId(faceId),
      m_libraryGeneration(manager.GetLibraryGeneration()),
      m_bytes(std::move(bytes))
{}

// The body runs before the members are destroyed, so FreeType lets go of the face while m_bytes
// still exists.
FreeTypeFace::~FreeTypeFace()
{
    std::lock_guard guard(m_manager.GetLock());
    // Stopping the library already released every face it had.
    if (HasLibrary())
        FT_Done_Face(m_face);
}

bool FreeTypeFace::HasLibrary() const
{
    return m_manager.GetLibrary() != nullptr && m_manager.GetLibraryGeneration() == m_libraryGeneration;
}

// The face id fills the low byte and the code point the 24 bits above it: 0x41 with face 2 gives
// 0x4102.
std::uint32_t FreeTypeFace::GlyphKey1(std::uint32_t codePoint, std::uint8_t faceId)
{
    return (codePoint << 8) | faceId;
}

// The size goes in the high 16 bits in steps of 1/64, then one byte each for effect and effect
// size: 12.5, 1 and 2 give 800, or 0x320, and so 0x03200102. Sizes closer than a step can share a
// key, and only sizes below 1024 fit the field.
std::uint32_t FreeTypeFace::GlyphKey2(float size, std::uint8_t effect, std::uint8_t effectSize)
{
    const auto size64 = static_cast<std::uint32_t>(static_cast<std::int32_t>(size * 64.0f));
    return (size64 << 16) | (static_cast<std::uint32_t>(effect) << 8) | effectSize;
}

void FreeTypeFace::SetCharSize(float size)
{
    if (!HasLibrary())
        return;
    if (size == m_currentSize && m_manager.GetDpi() == m_currentDpi)
        return;
    m_currentSize = size;
    m_currentDpi = m_manager.GetDpi();
    // The height is in 26.6 fixed point, so size 12 at scale 2 becomes 1536. Zero for the width or
    // the horizontal resolution means the same as the vertical value.
    const auto height = static_cast<FT_F26Dot6>(size * m_manager.GetScale() * 64.0f);
    FT_Set_Char_Size(m_face, 0, height, 0, static_cast<FT_UInt>(m_currentDpi));
}

GlyphNode* FreeTypeFace::RenderGlyph(std::uint32_t codePoint, float size, std::uint8_t effectSize, std::uint8_t effect,
                                     std::uint32_t key1, std::uint32_t key2)
{
    SetCharSize(size);
    const GlyphMargin margin = MarginForEffect(effect, effectSize);

    FT_Set_Transform(m_face, nullptr, nullptr);
    // A character the font lacks gives index 0, so its missing-glyph shape is rendered instead of
    // the call failing.
    const FT_UInt index = FT_Get_Char_Index(m_face, codePoint);
    if (FT_Load_Glyph(m_face, index, FT_LOAD_RENDER) != 0)
        return nullptr;
    const FT_GlyphSlot slot = m_face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Height of the bitmap's bottom edge above the baseline, from 26.6 values: a bearing of 640
    // and a height of 832 give -3.
    const float baselineOffset = static_cast<float>(slot->metrics.horiBearingY - slot->metrics.height) / 64.0f;
    GlyphCache* cache = m_manager.GetGlyphCache();
    if (cache == nullptr)
        return nullptr;

    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    if (w > 0 && h > 0) {
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr)
            return nullptr;
        // The margin goes on both sides: a 10 x 12 bitmap with outline size 2 has margins 3 and 4
        // and becomes 16 x 20.
        const int imageWidth = w + 2 * margin.x;
        const int imageHeight = h + 2 * margin.y;
        const std::size_t count = static_cast<std::size_t>(imageWidth) * static_cast<std::size_t>(imageHeight);
        auto* image = reinterpret_cast<std::uint32_t*>(m_manager.GetScratch(count * 4));
        std::fill(image, image + count, kClearWhite);
        CopyCoverage(bitmap.buffer, w, h, bitmap.pitch, image, imageWidth, margin.x, margin.y);
        ApplyGlyphEffect(image, imageWidth, imageHeight, effect, effectSize);
        GlyphNode* node = cache->AddGlyph(image, imageWidth, imageHeight, key1, key2);
        if (node != nullptr) {
            node->metrics[0] = static_cast<float>(w);
            node->metrics[1] = baselineOffset;
            node->margin[0] = static_cast<float>(margin.x);
            node->margin[1] = static_cast<float>(margin.y);
        }
        return node;
    }

    // Glyphs without pixels, such as a space, are stored as a clear strip one pixel high and as
    // wide as the advance, so later requests can find them in the cache. An advance under one
    // pixel gives no glyph.
    const int blankWidth = static_cast<int>(slot->advance.x / 64);
    if (blankWidth < 1)
        return nullptr;
    auto* blank = reinterpret_cast<std::uint32_t*>(m_manager.GetScratch(static_cast<std::size_t>(blankWidth) * 4));
    std::fill(blank, blank + blankWidth, 0u);
    GlyphNode* node = cache->AddGlyph(blank, blankWidth, 1, key1, key2);
    if (node != nullptr) {
        node->metrics[0] = static_cast<float>(blankWidth);
        node->metrics[1] = baselineOffset;
        node->margin[0] = 0.0f;
        node->margin[1] = 0.0f;
    }
    return node;
}

// The caller owns the record, but it points back at this face, which must outlive it. Position and
// angle are left for the layout to set.
std::unique_ptr<GlyphInstance> FreeTypeFace::GetGlyph(std::uint32_t codePoint, float size, std::uint8_t effectSize,
                                                      std::uint8_t effect)
{
    std::lock_guard guard(m_manager.GetLock());
    GlyphCache* cache = m_manager.GetGlyphCache();
    if (!HasLibrary() || cache == nullptr)
        return nullptr;
    const std::uint32_t key1 = GlyphKey1(codePoint, m_faceId);
    const std::uint32_t key2 = GlyphKey2(size, effect, effectSize);
    GlyphNode* node = cache->Find(key1, key2);
    if (node == nullptr)
        node = RenderGlyph(codePoint, size, effectSize, effect, key1, key2);
    if (node == nullptr)
        return nullptr;

    const float inverse = m_manager.GetInverseScale();
    auto glyph = std::make_unique<GlyphInstance>();
    glyph->codePoint = codePoint;
    glyph->size = size;
    glyph->advance = node->metrics[0] * inverse;
    glyph->baselineOffset = node->metrics[1] * inverse;
    glyph->page = node->page;
    glyph->uv0[0] = node->uv0[0];
    glyph->uv0[1] = node->uv0[1];
    glyph->uv1[0] = node->uv1[0];
    glyph->uv1[1] = node->uv1[1];
    glyph->margin[0] = node->margin[0] * inverse;
    glyph->margin[1] = node->margin[1] * inverse;
    glyph->quadSize[0] = static_cast<float>(node->glyphWidth) * inverse;
    glyph->quadSize[1] = static_cast<float>(node->glyphHeight) * inverse;
    glyph->face = this;
    return glyph;
}

// The 26.6 result is turned into pixels and then text units: -64 at scale 2 gives -0.5. A missing
// library or a failed lookup counts as no kerning.
float FreeTypeFace::GetKerning(std::uint32_t left, std::uint32_t right, float size)
{
    std::lock_guard guard(m_manager.GetLock());
    if (!HasLibrary())
        return 0.0f;
    SetCharSize(size);
    FT_Vector kerning{};
    if (FT_Get_Kerning(m_face, FT_Get_Char_Index(m_face, left), FT_Get_Char_Index(m_face, right), FT_KERNING_DEFAULT,
                       &kerning) != 0)
        return 0.0f;
    return static_cast<float>(kerning.x) / 64.0f * m_manager.GetInverseScale();
}

}  // namespace Brimsel
