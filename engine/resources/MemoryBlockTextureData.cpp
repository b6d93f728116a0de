/*
 * Keeps a borrowed pointer and its length as a pair, forcing the length to 0 for a null pointer so
 * that GetLevel never reports bytes behind null.
 */
#include "engine/resources/MemoryBlockTextureData.h"

namespace Brimsel {

MemoryBlockTextureData::MemoryBlockTextureData(const std::uint8_t* pixels, const TextureInfo& description,
                                               std::size_t length)
    : m_pixels(pixels), m_length(pixels != nullptr ? length : 0)
{
    info = description;
}

const std::uint8_t* MemoryBlockTextureData::GetLevel(std::uint32_t, std::uint32_t, std::size_t& length) const
{
    length = m_length;
    return m_pixels;
}

}  // namespace Brimsel
