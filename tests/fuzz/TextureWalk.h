#pragma once

#include "engine/resources/TextureSourceData.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>

namespace Fuzz {

// Reads every byte of every face (or depth slice) of every level a decoded
// image offers, and its description. The walk stops at the first face, and
// the first level, that the image does not hold, so sizes the header claims
// and the file does not fill cost nothing.
inline void WalkTextureLevels(const Brimsel::TextureSourceData& image)
{
    const Brimsel::TextureInfo& info = image.info;
    Use(info);
    const std::uint32_t faces = info.kind == Brimsel::kTextureKindCube ? 6u : std::max<std::uint32_t>(1u, info.depth);
    for (std::uint32_t level = 0; level <= info.mipLevels; ++level) {
        std::uint32_t face = 0;
        for (; face <= faces; ++face) {
            std::size_t length = 0;
            const std::uint8_t* bytes = image.GetLevel(face, level, length);
            if (!bytes)
                break;
            UseBytes(bytes, length);
        }
        if (face == 0)
            break;
    }
}

}  // namespace Fuzz
