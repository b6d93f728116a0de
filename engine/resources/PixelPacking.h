#pragma once

#include "engine/render/PixelFormat.h"

#include <cstdint>
#include <span>
#include <vector>

// Converts between 32-bit ARGB words and the bytes of an uncompressed pixel
// format: each pixel is a little-endian word of the format's bit count, its
// channels placed from the most significant bits down.
namespace Brimsel {

// True for uncompressed formats of 8 to 64 bits in whole bytes.
bool CanPackPixels(const PixelFormat& format);

// Empty when the format cannot be packed.
std::vector<std::uint8_t> PackPixels(const PixelFormat& format, std::span<const std::uint32_t> argb);

// One pixel back to ARGB: narrow channels are widened by repeating their
// bits; a format without alpha reads as opaque, a missing colour as 0.
std::uint32_t UnpackPixel(const PixelFormat& format, const std::uint8_t* pixel);
std::vector<std::uint32_t> UnpackPixels(const PixelFormat& format, std::span<const std::uint8_t> bytes);

}  // namespace Brimsel
