#pragma once

#include "engine/render/TextureInfo.h"

#include <cstddef>
#include <cstdint>

namespace Brimsel {

// A decoded image lent out by a texture source while it is locked: its
// description and the bytes of each level. Texture sources name it as their
// Data type.
class TextureSourceData {
public:
    virtual ~TextureSourceData() = default;

    // The bytes of one face (or depth slice) of one level and their length;
    // null with length 0 when the image holds no such level.
    virtual const std::uint8_t* GetLevel(std::uint32_t face, std::uint32_t level, std::size_t& length) const = 0;

    TextureInfo info;

protected:
    TextureSourceData() = default;
    TextureSourceData(const TextureSourceData&) = default;
    TextureSourceData& operator=(const TextureSourceData&) = default;
};

}  // namespace Brimsel
