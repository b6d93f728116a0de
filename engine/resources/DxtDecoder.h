#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Decodes DXT1, DXT3 and DXT5 (BC1 to BC3) to 32-bit ARGB words, for devices
// without S3TC support and for checking uploads. The words' bytes in memory
// are the A8R8G8B8 layout.
namespace Brimsel {

// Bytes of one 4x4 block: 8 for DXT1, 16 for DXT3 and DXT5, 0 otherwise.
std::uint32_t DxtBlockBytes(std::uint8_t variant);

// Bytes of a level of the given size: whole blocks, partial ones included.
std::uint64_t DxtLevelBytes(std::uint8_t variant, std::uint32_t width, std::uint32_t height);

// Decodes one block into 16 pixels, row by row from the top left.
void DecodeDxtBlock(std::uint8_t variant, const std::uint8_t* block, std::uint32_t pixels[16]);

// Decodes a level into width x height pixels, top row first. Empty when the
// variant is not 1, 3 or 5 or when the bytes are fewer than the blocks need.
std::vector<std::uint32_t> DecodeDxt(std::uint8_t variant, std::uint32_t width, std::uint32_t height,
                                     std::span<const std::uint8_t> blocks);

}  // namespace Brimsel
