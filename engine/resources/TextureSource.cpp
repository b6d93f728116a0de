/*
 * Passes change notices on to the delegates in two separate lists, whole image or region, and
 * supplies a placeholder name for sources without their own.
 */
#include "engine/resources/TextureSource.h"

namespace Brimsel {

TextureSource::~TextureSource() = default;

void TextureSource::NotifyChanged() { m_changed.Invoke(); }

void TextureSource::NotifyRegionChanged(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    m_regionChanged.Invoke(TextureRegion{x, y, width, height});
}

HashedString TextureSource::GetName() const { return "Base TextureSource class (not overriden!)"; }

}  // namespace Brimsel
