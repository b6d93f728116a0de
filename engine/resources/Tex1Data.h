#pragma once

#include "engine/resources/EngineTextureFormats.h"
#include "engine/resources/TextureSourceData.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Brimsel::TextureFileFormat {

// A decoded Tex1 file: a copy of the pixel data behind the header, offered
// whole for every face and level.
class Tex1Data final : public TextureSourceData {
public:
    Tex1Data(const TextureInfo& description, std::span<const std::uint8_t> payload);

    const std::uint8_t* GetLevel(std::uint32_t face, std::uint32_t level, std::size_t& length) const override;

private:
    std::vector<std::uint8_t> m_payload;
};

// Reads a Tex1 file; null when its header is implausible or, for the types
// with a fixed size, its length is not exactly what the header implies.
std::unique_ptr<Tex1Data> ReadTex1(std::span<const std::uint8_t> file);

}  // namespace Brimsel::TextureFileFormat
