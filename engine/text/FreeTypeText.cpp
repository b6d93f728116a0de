#include "engine/text/FreeTypeText.h"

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
        if (layer && !layer->IsBuilt())
            layer->Build();
    }
    return true;
}

Vector2 FreeTypeText::AlignmentShift(const GlyphBatch& reference, const GlyphBatch& layer, int flags)
{
    Vector2 shift;
    if (layer.IsBent())
        return shift;
    const int width = reference.GetMaxX() - reference.GetMinX();
    const int height = reference.GetMaxY() - reference.GetMinY();
    switch (flags & 3) {
    case 2:
        shift.x = static_cast<float>(-width);
        break;
    case 3:
        shift.x = static_cast<float>(-(width / 2));
        break;
    default:
        break;
    }
    switch (flags & 0xC) {
    case 0x4:
        shift.y = static_cast<float>(reference.GetMaxY());
        break;
    case 0xC:
        shift.y = static_cast<float>(height / 2 - reference.GetMaxY());
        break;
    default:
        break;
    }
    return shift;
}

} // namespace Brimsel
