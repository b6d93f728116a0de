#pragma once

#include "engine/resources/EngineTextureFormats.h"
#include "engine/resources/TextureSourceData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Brimsel::TextureFileFormat {

// A decoded Tex2 file: a copy of the pixel data behind the header.
class Tex2Data final : public TextureSourceData {
public:
    Tex2Data(const TextureInfo& description, const Tex2Header& header, std::span<const std::uint8_t> payload);

    // The stored level of that index, whatever the face. Each level is handed
    // out on its own: offering the whole payload as level 0 would have the
    // rows of a multi-level file copied with the wrong stride.
    const std::uint8_t* GetLevel(std::uint32_t face, std::uint32_t level, std::size_t& length) const override;

private:
    std::vector<std::uint8_t> m_payload;
    std::vector<std::size_t> m_levelOffsets;
    std::vector<std::size_t> m_levelBytes;
};

// Reads a Tex2 file; null when its header is implausible or its length is not
// exactly what the header implies.
std::unique_ptr<Tex2Data> ReadTex2(std::span<const std::uint8_t> file);

}  // namespace Brimsel::TextureFileFormat
