#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureInfo.h"
#include "engine/resources/TextureSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Brimsel {

class GlyphPage;

// A node of a page's binary packing tree; a leaf holds at most one glyph.
struct GlyphNode {
    int glyphWidth = 0;  // stored bitmap size, effect margins included
    int glyphHeight = 0;
    float uv0[2] = {0.0f, 0.0f};
    float uv1[2] = {0.0f, 0.0f};
    float metrics[2] = {0.0f, 0.0f};  // advance, baseline offset
    float margin[2] = {0.0f, 0.0f};
    std::uint32_t key1 = 0;  // both keys 0: a free node
    std::uint32_t key2 = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GlyphPage* page = nullptr;
    std::unique_ptr<GlyphNode> first;
    std::unique_ptr<GlyphNode> second;

    // Finds or makes a free leaf of exactly w x h; null when none fits.
    GlyphNode* Insert(int w, int h);
};

// One atlas page: a CPU image of A8R8G8B8 pixels (alpha in the top byte),
// white glyphs whose shape is in alpha. The device texture is made from it
// by UploadGlyphPage when the page is dirty.
class GlyphPage {
public:
    GlyphPage(int width, int height, int padding);
    GlyphPage(const GlyphPage&) = delete;
    GlyphPage& operator=(const GlyphPage&) = delete;

    // Copies the w x h pixels into free space and indexes them under the key;
    // null when the glyph is refused or the page is full.
    GlyphNode* AddGlyph(const std::uint32_t* pixels, int w, int h, std::uint32_t key1, std::uint32_t key2);
    GlyphNode* Find(std::uint32_t key1, std::uint32_t key2) const;
    void UploadIfDirty();

    // Unique among all pages made in this run, so a texture can be matched to its page.
    std::uint32_t GetId() const { return m_id; }
    bool IsDirty() const { return m_dirty; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPadding() const { return m_padding; }
    const TextureInfo& GetInfo() const { return m_info; }
    // Null until the first glyph arrives; width x height pixels, rows top down.
    const std::uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    std::size_t GetGlyphCount() const { return m_index.size(); }
    // The page as a texture; null until its first upload (or without a device).
    const SmartPtr<Texture>& GetTexture() const { return m_texture; }

private:
    friend void UploadGlyphPage(GlyphPage& page);

    void CreatePixelsOnFirstUse();

    std::uint32_t m_id;
    std::map<std::uint64_t, GlyphNode*> m_index;
    int m_width;
    int m_height;
    int m_padding;
    bool m_dirty = false;
    TextureInfo m_info;
    std::vector<std::uint32_t> m_pixels;
    GlyphNode m_root;
    SmartPtr<TextureSource> m_source;
    SmartPtr<Texture> m_texture;
};

// Makes the page's texture from its pixels the first time, and makes its
// device texture again from them afterwards.
void UploadGlyphPage(GlyphPage& page);

}  // namespace Brimsel
