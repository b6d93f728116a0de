#pragma once

#include "engine/core/Vector.h"
#include "engine/text/GlyphBatch.h"

#include <array>
#include <memory>

namespace Brimsel {

// A decorated single line of FreeType text: up to four layers of the same
// text drawn on top of each other, all aligned by the main layer.
class FreeTypeText {
public:
    enum Layer { kOffsetLayer = 0, kSecondLayer = 1, kMainLayer = 2, kTopLayer = 3, kLayerCount = 4 };

    void SetOffset(const Vector3& offset) { m_offset = offset; }
    const Vector3& GetOffset() const { return m_offset; }
    // The layer, made empty on first use.
    GlyphBatch& EditLayer(Layer layer);
    GlyphBatch* GetLayer(Layer layer) const { return m_layers[static_cast<std::size_t>(layer)].get(); }
    void Clear();

    // What a draw does before it draws: builds every layer that is not built.
    // False when there is no main layer, which draws nothing.
    bool BuildLayers();
    // The translation that places a layer for the alignment flags: bits 0-1
    // horizontal (2 right, 3 centre), bits 2-3 vertical (4, or 0xC centre),
    // taken from the reference layer's bounds; none for a bent layer.
    static Vector2 AlignmentShift(const GlyphBatch& reference, const GlyphBatch& layer, int flags);

    // Draws the layers in order (the offset layer at position + offset), all
    // aligned by the main layer; nothing without a main layer.
    void Draw(const Vector3& position, float scale, float rotation, int flags);

private:
    void DrawLayer(const GlyphBatch& reference, const GlyphBatch& layer, const Vector3& position, float scale,
                   float rotation, int flags);

    Vector3 m_offset;
    std::array<std::unique_ptr<GlyphBatch>, kLayerCount> m_layers;
};

}  // namespace Brimsel
