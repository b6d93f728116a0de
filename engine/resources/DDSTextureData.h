#pragma once

#include "engine/resources/TextureSourceData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Brimsel::TextureFileFormat {

// A decoded DDS file: one buffer per mip level, each holding the level's
// depth slices one after the other.
class DDSTextureData final : public TextureSourceData {
public:
    struct Level {
        std::vector<std::uint8_t> bytes;
        std::size_t sliceBytes = 0;
        std::uint32_t slices = 0;
    };

    DDSTextureData(const TextureInfo& description, std::vector<Level> levels);

    // Slice `face` of the level; null when the file held no such slice.
    const std::uint8_t* GetLevel(std::uint32_t face, std::uint32_t level, std::size_t& length) const override;

    std::size_t LevelCount() const { return m_levels.size(); }

private:
    std::vector<Level> m_levels;
};

// Reads a DDS file (uncompressed with channel masks, or DXT1 to DXT5). Null
// when the file is not one or holds no complete level. A file cut short keeps
// the levels, or the depth slices of its last level, that are complete.
std::unique_ptr<DDSTextureData> ReadDDS(std::span<const std::uint8_t> file);

}  // namespace Brimsel::TextureFileFormat
