#pragma once

#include "engine/resources/TextureSourceData.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Brimsel::TextureFileFormat {

// Offers a whole texture file to the readers in order, DDS, Tex2, Tex1, and
// returns the first decoded image; null when none accepts the bytes.
std::unique_ptr<TextureSourceData> ReadTextureFile(std::span<const std::uint8_t> file);

}  // namespace Brimsel::TextureFileFormat
