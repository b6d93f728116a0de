/*
 * Computes images pixel by pixel, appending in row order so that ProceduralImage::At finds each
 * pixel at y * width + x. A width or height of 0 gives an image without pixels.
 */
#include "engine/resources/ProceduralImage.h"

#include <algorithm>

namespace Brimsel {

ProceduralImage MakeCheckerboard(std::uint32_t width, std::uint32_t height, std::uint32_t cellSize, std::uint32_t first,
                                 std::uint32_t second)
{
    // A cell size of 0 counts as 1, since the loop divides by it.
    const std::uint32_t cell = std::max<std::uint32_t>(1, cellSize);
    ProceduralImage image{width, height, {}};
    image.pixels.reserve(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels.push_back((x / cell + y / cell) % 2 == 0 ? first : second);
    }
    return image;
}

ProceduralImage MakeGradient(std::uint32_t width, std::uint32_t height, std::uint32_t topLeft, std::uint32_t topRight,
                             std::uint32_t bottomLeft, std::uint32_t bottomRight)
{
    ProceduralImage image{width, height, {}};
    image.pixels.reserve(std::size_t{width} * height);
    // Counts the steps between the first and last pixel, so the last column gets exactly the
    // right-hand colours. The minimum of 1 avoids dividing by 0 when a side is one pixel long.
    const std::uint64_t spanX = std::max<std::uint32_t>(1, width - 1);
    const std::uint64_t spanY = std::max<std::uint32_t>(1, height - 1);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint32_t colour = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint64_t tl = topLeft >> shift & 0xff;
                const std::uint64_t tr = topRight >> shift & 0xff;
                const std::uint64_t bl = bottomLeft >> shift & 0xff;
                const std::uint64_t br = bottomRight >> shift & 0xff;
                const std::uint64_t top = tl * (spanX - x) + tr * x;
                const std::uint64_t bottom = bl * (spanX - x) + br * x;
                // The four weights add up to spanX * spanY, so the result stays within 8 bits;
                // adding half of that rounds to nearest. Midway between 0 and 255 in a 3x1 image
                // gives (255 + 1) / 2 = 128.
                const std::uint64_t value = (top * (spanY - y) + bottom * y + spanX * spanY / 2) / (spanX * spanY);
                colour |= static_cast<std::uint32_t>(value) << shift;
            }
            image.pixels.push_back(colour);
        }
    }
    return image;
}

}  // namespace Brimsel
