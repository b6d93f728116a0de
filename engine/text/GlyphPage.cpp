/*
 * Packs glyph bitmaps into a CPU image and keeps a texture in step with it. AddGlyph asks the tree
 * of nodes for a free rectangle, fills in the node it gets, copies the pixels inside the padding
 * and indexes the node by key. Each stored glyph marks the page dirty, and the next UploadIfDirty
 * hands the image to UploadGlyphPage. The tree owns the nodes, so they live as long as the page.
 */
#include "engine/text/GlyphPage.h"

#include "engine/resources/MemoryBlockTextureSource.h"
#include "engine/resources/TextureFactory.h"

#include <algorithm>
#include <atomic>

namespace Brimsel {

namespace {

std::uint64_t CombineKey(std::uint32_t key1, std::uint32_t key2)
{
    // key1 fills the high half: keys 1 and 2 give 0x0000000100000002, so swapped keys stay
    // distinct.
    return (static_cast<std::uint64_t>(key1) << 32) | key2;
}

std::uint32_t NextPageId()
{
    // Atomic, so pages made on different threads still get different ids; the first is 1.
    static std::atomic<std::uint32_t> counter{0};
    return ++counter;
}

}  // namespace

GlyphNode* GlyphNode::Insert(int w, int h)
{
    // A split node holds no glyph itself and its keys stay 0, so its children must be tried before
    // the free test below.
    if (first) {
        if (GlyphNode* node = first->Insert(w, h))
            return node;
        return second->Insert(w, h);
    }
    if (key1 != 0 || key2 != 0 || right - left < w || bottom - top < h)
        return nullptr;
    const int dw = (right - left) - w;
    const int dh = (bottom - top) - h;
    // An exact fit is still free until the caller sets its keys.
    if (dw == 0 && dh == 0)
        return this;

    first = std::make_unique<GlyphNode>();
    second = std::make_unique<GlyphNode>();
    // The larger leftover decides the direction of the cut, and first gets one exact side. A 12 x
    // 12 request in an empty 256 x 256 page leaves 244 both ways, so a 256 x 12 strip is cut off
    // the top; the recursion then cuts 12 x 12 from that strip.
    if (dh < dw) {
        first->left = left, first->top = top, first->right = left + w, first->bottom = bottom;
        second->left = left + w, second->top = top, second->right = right, second->bottom = bottom;
    } else {
        first->left = left, first->top = top, first->right = right, first->bottom = top + h;
        second->left = left, second->top = top + h, second->right = right, second->bottom = bottom;
    }
    first->page = second->page = page;
    return first->Insert(w, h);
}

GlyphPage::GlyphPage(int width, int height, int padding)
    : m_id(NextPageId()), m_width(width), m_height(height), m_padding(padding)
{
    m_root.right = width;
    m_root.bottom = height;
    // Insert hands this pointer down to the children, so a page must stay at its address.
    m_root.page = this;
}

void GlyphPage::CreatePixelsOnFirstUse()
{
    if (!m_pixels.empty())
        return;
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0u);
    m_info.pixelFormat = MakePixelFormat(kFamilyUncompressed, 0, {8, kChannelAlpha}, {8, kChannelRed},
                                         {8, kChannelGreen}, {8, kChannelBlue});
    m_info.kind = kTextureKind2D;
    m_info.width = static_cast<std::uint16_t>(m_width);
    m_info.height = static_cast<std::uint16_t>(m_height);
    m_info.depth = 1;
    m_info.mipLevels = 1;
    m_info.imageWidth = static_cast<std::uint32_t>(m_width);
    m_info.imageHeight = static_cast<std::uint32_t>(m_height);
    m_dirty = true;
}

GlyphNode* GlyphPage::AddGlyph(const std::uint32_t* pixels, int w, int h, std::uint32_t key1, std::uint32_t key2)
{
    if (pixels == nullptr || w < 1 || h < 1 || w > m_width || h > m_height || (key1 == 0 && key2 == 0))
        return nullptr;
    if (w + 2 * m_padding > m_width || h + 2 * m_padding > m_height)
        return nullptr;

    CreatePixelsOnFirstUse();
    GlyphNode* node = m_root.Insert(w + 2 * m_padding, h + 2 * m_padding);
    // A full page that turns a glyph away keeps its pixels, so it need not
    // be uploaded again.
    if (node == nullptr)
        return nullptr;
    m_dirty = true;

    // A nonzero key marks the leaf as taken; without it Insert would hand out the same space
    // again.
    node->key1 = key1;
    node->key2 = key2;
    node->glyphWidth = w;
    node->glyphHeight = h;
    const float width = static_cast<float>(m_width);
    const float height = static_cast<float>(m_height);
    node->uv0[0] = static_cast<float>(node->left + m_padding) / width;
    node->uv0[1] = static_cast<float>(node->top + m_padding) / height;
    node->uv1[0] = node->uv0[0] + static_cast<float>(w + 1) / width;
    node->uv1[1] = node->uv0[1] + static_cast<float>(h + 1) / height;

    const int x = node->left + m_padding;
    for (int row = 0; row < h; ++row) {
        const std::uint32_t* from = pixels + static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
        const std::size_t y = static_cast<std::size_t>(node->top + m_padding + row);
        std::copy(from, from + w,
                  m_pixels.begin() + static_cast<std::ptrdiff_t>(y * static_cast<std::size_t>(m_width)) + x);
    }
    // A repeated key points the index at the new node, while the old node keeps its space.
    m_index[CombineKey(key1, key2)] = node;
    return node;
}

GlyphNode* GlyphPage::Find(std::uint32_t key1, std::uint32_t key2) const
{
    const auto found = m_index.find(CombineKey(key1, key2));
    return found == m_index.end() ? nullptr : found->second;
}

void GlyphPage::UploadIfDirty()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    UploadGlyphPage(*this);
}

void UploadGlyphPage(GlyphPage& page)
{
    const std::uint32_t* pixels = page.GetPixels();
    if (!pixels)
        return;
    if (!page.m_texture) {
        // The source reads the page's own pixels, which never move once made.
        const std::size_t length = page.m_pixels.size() * sizeof(std::uint32_t);
        // The source is kept as a member because later uploads go through it rather than making a
        // new texture.
        page.m_source =
            new MemoryBlockTextureSource(reinterpret_cast<const std::uint8_t*>(pixels), page.m_info, length);
        page.m_texture = CreateTextureFromSource(page.m_source);
        return;
    }
    // The page's texture listens to its source and uploads the pixels again.
    page.m_source->NotifyChanged();
}

}  // namespace Brimsel
