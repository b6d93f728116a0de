#pragma once

#include "engine/resources/TextureSourceData.h"

#include <cstddef>
#include <cstdint>

namespace Brimsel {

// Pixels that the program keeps in memory itself (the glyph atlas): every
// face and level is the whole block. The block is the caller's and is never
// freed here.
class MemoryBlockTextureData final : public TextureSourceData {
public:
    MemoryBlockTextureData() = default;
    MemoryBlockTextureData(const std::uint8_t* pixels, const TextureInfo& description, std::size_t length);

    const std::uint8_t* GetLevel(std::uint32_t face, std::uint32_t level, std::size_t& length) const override;

private:
    const std::uint8_t* m_pixels = nullptr;
    std::size_t m_length = 0;
};

}  // namespace Brimsel
