#pragma once

#include <cstdint>

namespace Brimsel {

// One full-screen mode of the display; equal when all four fields are.
struct DisplayMode {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint16_t refreshRate = 0;  // Hz

    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

}  // namespace Brimsel
