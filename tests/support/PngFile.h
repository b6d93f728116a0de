/*
 * Builds a whole PNG in memory and writes it out in one go: the pixels become filtered rows, zlib
 * packs them, and a small helper wraps header, data and end marker as chunks. The caller must pass
 * at least width x height pixels. False comes back when packing fails or the stream reports an
 * error.
 */
#pragma once

#include "platform/gfx/GfxTypes.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Pictures that pixel tests keep in the build folder, to be looked at.

// An 8-bit RGB PNG of top-first ARGB pixels.
inline bool WritePng(const std::string& path, const std::vector<Platform::PackedColour>& pixels, std::uint32_t width,
                     std::uint32_t height)
{
    std::vector<std::uint8_t> raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Each row starts with its filter type, 0 for none, so a row takes 1 + 3 * width bytes: 7
        // for two pixels.
        raw.push_back(0);
        for (std::uint32_t x = 0; x < width; ++x) {
            // Widening y first keeps the product from wrapping at 32 bits.
            const Platform::PackedColour c = pixels[std::size_t{y} * width + x];
            raw.insert(
                raw.end(),
                {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
        }
    }
    // This is the worst case; compress then stores the real size in packedSize, and the buffer is
    // cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the data alone, while the CRC covers type and data together. Both go out
    // high byte first, so a length of 13 is written 0, 0, 0, 13.
    auto chunk = [&file](const char* type, const std::vector<std::uint8_t>& data) {
        const auto length = static_cast<std::uint32_t>(data.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(length >> shift));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        file.insert(file.end(), body.begin(), body.end());
        const auto crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<std::uint8_t>(crc >> shift));
    };
    std::vector<std::uint8_t> header;
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    // Bit depth 8 and colour type 2 (RGB), then the default compression, filter and no
    // interlacing; with the two sizes that makes 13 bytes.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}
