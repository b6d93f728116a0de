/*
 * Builds and draws a stack of text layers that share one position. A draw first builds the layers
 * that need it, then goes through the slots in index order: for each layer with glyphs it sets the
 * world matrix from the alignment shift, scale, rotation and position, and issues one triangle
 * list per glyph page. The main layer's bounds drive the alignment of the unbent layers, so it
 * must exist before the rest can be drawn.
 */
#include "engine/text/FreeTypeText.h"

#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/text/FontManager.h"

namespace Brimsel {

GlyphBatch& FreeTypeText::EditLayer(Layer layer)
{
    auto& slot = m_layers[static_cast<std::size_t>(layer)];
    if (!slot)
        slot = std::make_unique<GlyphBatch>();
    return *slot;
}

void FreeTypeText::Clear()
{
    for (auto& layer : m_layers)
        layer.reset();
}

bool FreeTypeText::BuildLayers()
{
    if (!m_layers[kMainLayer])
        return false;
    for (auto& layer : m_layers) {
        // A built layer is left alone, so text or size set after that shows only once Build is
        // called on it.
        if (layer && !layer->IsBuilt())
            layer->Build();
    }
    return true;
}

Vector2 FreeTypeText::AlignmentShift(const GlyphBatch& reference, const GlyphBatch& layer, int flags)
{
    Vector2 shift;
    // A bent layer's vertices lie round the circle's centre at the origin, which a shift would
    // move.
    if (layer.IsBent())
        return shift;
    const int width = reference.GetMaxX() - reference.GetMinX();
    const int height = reference.GetMaxY() - reference.GetMinY();
    switch (flags & 3) {
    case 2: shift.x = static_cast<float>(-width); break;
    case 3: shift.x = static_cast<float>(-(width / 2)); break;
    default: break;
    }
    // With y bounds -4 to 16, the 0xC case gives 10 - 16 = -6, which brings the middle, 6, to 0.
    switch (flags & 0xC) {
    case 0x4: shift.y = static_cast<float>(reference.GetMaxY()); break;
    case 0xC: shift.y = static_cast<float>(height / 2 - reference.GetMaxY()); break;
    default: break;
    }
    return shift;
}

void FreeTypeText::Draw(const Vector3& position, float scale, float rotation, int flags)
{
    if (!BuildLayers())
        return;
    const GlyphBatch& reference = *GetLayer(kMainLayer);
    for (std::size_t index = 0; index < m_layers.size(); ++index) {
        const GlyphBatch* layer = m_layers[index].get();
        if (!layer)
            continue;
        const Vector3 at = index == kOffsetLayer
            ? Vector3{position.x + m_offset.x, position.y + m_offset.y, position.z + m_offset.z}
            : position;
        DrawLayer(reference, *layer, at, scale, rotation, flags);
    }
}

void FreeTypeText::DrawLayer(const GlyphBatch& reference, const GlyphBatch& layer, const Vector3& position, float scale,
                             float rotation, int flags)
{
    if (layer.GetGlyphs().empty())
        return;
    FontManager::GetInstance().FlushGlyphCache();
    MatrixManager::ResetStack(kViewStack);
    MatrixManager::ResetStack(kWorldStack);

    MatrixStack& world = MatrixManager::World();
    const Vector2 shift = AlignmentShift(reference, layer, flags);
    world.current.m[3][0] = shift.x;
    world.current.m[3][1] = shift.y;
    world.current.Scale(scale, scale, 1.0f);
    world.RotateZ(rotation);
    // The position is added to the translation row after the scale and rotation, so neither
    // changes it.
    world.current.m[3][0] += position.x;
    world.current.m[3][1] += position.y;
    world.current.m[3][2] += position.z;
    MatrixManager::Apply(true);

    for (const GlyphPageBatch& batch : layer.GetPageBatches()) {
        // The device reads the vertices as bytes; the layouts are checked equal.
        const auto* vertices = reinterpret_cast<const ImmediateVertex*>(batch.vertices.data());
        DrawTriangleList(vertices, static_cast<int>(batch.vertices.size()), batch.page);
    }
}

}  // namespace Brimsel
