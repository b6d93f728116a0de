#pragma once

#include <cstdint>
#include <vector>

// Small images drawn by code, as ARGB words with the top row first.
namespace Brimsel {

struct ProceduralImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t{y} * width + x]; }
};

// Squares of cellSize pixels, `first` at the top left.
ProceduralImage MakeCheckerboard(std::uint32_t width, std::uint32_t height, std::uint32_t cellSize, std::uint32_t first,
                                 std::uint32_t second);

// Each channel blended bilinearly between the four corner colours.
ProceduralImage MakeGradient(std::uint32_t width, std::uint32_t height, std::uint32_t topLeft, std::uint32_t topRight,
                             std::uint32_t bottomLeft, std::uint32_t bottomRight);

}  // namespace Brimsel
