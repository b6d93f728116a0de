#pragma once

#include "engine/render/PixelFormat.h"

#include <cstdint>

namespace Brimsel {

enum TextureKind : std::uint32_t {
    kTextureKind2D = 0,
    kTextureKindVolume = 1,
    kTextureKindCube = 2,
};

// The description of an image, shared by textures, decoded images and the
// glyph atlas. width and height are the stored size of level 0; the image
// size is the picture inside it that layout works with, which can be smaller
// when a file keeps a power-of-two canvas.
struct TextureInfo {
    PixelFormat pixelFormat{};
    std::uint32_t kind = kTextureKind2D;
    std::uint16_t width = 1;
    std::uint16_t height = 1;
    std::uint16_t depth = 1;
    std::uint16_t mipLevels = 1;
    std::uint32_t imageWidth = 1;
    std::uint32_t imageHeight = 1;
};

}  // namespace Brimsel
