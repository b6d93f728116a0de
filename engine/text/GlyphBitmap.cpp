/*
 * Copies 8-bit glyph coverage into 32-bit pixels and reshapes it into an outline, a glow or an
 * inner shade. Only the top byte, the alpha, carries the shape; the other bits come from
 * kClearWhite. The caller asks for the effect's margin, makes an image that much larger, copies
 * the coverage in and then applies the effect, which rewrites the image in place while reading
 * from a copy.
 */
#include "engine/text/GlyphBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Brimsel {

namespace {

std::uint32_t AlphaOf(std::uint32_t pixel) { return pixel >> 24; }
std::uint32_t WhiteWithAlpha(std::uint32_t alpha) { return (alpha << 24) | kClearWhite; }

std::size_t At(int x, int y, int width)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

// Reads all round the pixel without bounds checks, so x and y must be at least one pixel inside
// the image.
bool HasVisibleNeighbour(const std::vector<std::uint32_t>& image, int x, int y, int width)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx != 0 || dy != 0) && AlphaOf(image[At(x + dx, y + dy, width)]) != 0)
                return true;
        }
    }
    return false;
}

// The weights are squared and then divided by their sum, so an even area keeps its alpha. Radius 2
// gives 0.04, 0.49, 1, 0.49 and 0.04 before the division by 2.06. The radius must be at least 1.
std::vector<float> GlowKernel(int radius)
{
    std::vector<float> weights(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0.0f;
    for (int d = -radius; d <= radius; ++d) {
        const float w =
            std::clamp(1.0f - static_cast<float>(std::abs(d)) / static_cast<float>(radius) + 0.2f, 0.0f, 1.0f);
        weights[static_cast<std::size_t>(d + radius)] = w * w;
        sum += w * w;
    }
    for (float& w : weights)
        w /= sum;
    return weights;
}

// One pass of the separable blur along (stepX, stepY), alpha only.
void BlurPass(const std::vector<std::uint32_t>& from, std::uint32_t* to, int width, int height,
              const std::vector<float>& weights, int radius, bool vertical)
{
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int d = -radius; d <= radius; ++d) {
                const int sx = vertical ? x : x + d;
                const int sy = vertical ? y + d : y;
                // Pixels beyond the edge count as clear, and the weights are not raised to make up
                // for them, so alpha fades there.
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                sum += weights[static_cast<std::size_t>(d + radius)] *
                    static_cast<float>(AlphaOf(from[At(sx, sy, width)]));
            }
            to[At(x, y, width)] = WhiteWithAlpha(std::min(255u, static_cast<std::uint32_t>(sum)));
        }
    }
}

}  // namespace

GlyphMargin MarginForEffect(std::uint8_t effect, std::uint8_t effectSize)
{
    // The outline brush reaches effectSize + 1 pixels and the glow effectSize, so either fits in
    // the margin.
    if (effect == kGlyphOutline || effect == kGlyphGlow)
        return {effectSize + 1, effectSize + 2};
    // Inner shade stays inside the glyph; unknown effects draw plain.
    return {0, 1};
}

void CopyCoverage(const std::uint8_t* buffer, int width, int rows, int pitch, std::uint32_t* image, int imageWidth,
                  int marginX, int marginY)
{
    const std::ptrdiff_t step = pitch;
    // The pitch may be wider than the row, or negative. With pitch -8 and 3 rows, the top row
    // starts at buffer + 16 and each next one is 8 bytes earlier.
    const std::uint8_t* row = pitch >= 0 ? buffer : buffer - step * (rows - 1);
    for (int y = 0; y < rows; ++y, row += step) {
        std::uint32_t* out = image + At(marginX, marginY + y, imageWidth);
        for (int x = 0; x < width; ++x)
            out[x] = WhiteWithAlpha(row[x]);
    }
}

void ApplyOutline(std::uint32_t* image, int width, int height, int effectSize)
{
    const int r = effectSize + 1;
    const int side = 2 * r + 1;
    std::vector<std::uint8_t> brush(static_cast<std::size_t>(side * side));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float d = std::hypot(static_cast<float>(i - r), static_cast<float>(j - r)) / static_cast<float>(r);
            // Nearly solid in the middle with a steep fall at the rim: for effectSize 1, r is 2
            // and alpha is 255 at the centre, 239 one pixel out and 0 at two.
            brush[At(i, j, side)] = static_cast<std::uint8_t>(255.0f * std::clamp(1.0f - d * d * d * d, 0.0f, 1.0f));
        }
    }

    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<std::uint32_t> input(image, image + count);
    std::fill(image, image + count, kClearWhite);
    for (int y = 1; y <= height - 2; ++y) {
        for (int x = 1; x <= width - 2; ++x) {
            // Faint pixels and lone ones leave no stamp. The loops stay one pixel inside the
            // border for the neighbour test.
            if (AlphaOf(input[At(x, y, width)]) <= 0x40 || !HasVisibleNeighbour(input, x, y, width))
                continue;
            for (int j = 0; j < side; ++j) {
                const int oy = y + j - r;
                if (oy < 0 || oy >= height)
                    continue;
                for (int i = 0; i < side; ++i) {
                    const int ox = x + i - r;
                    if (ox < 0 || ox >= width)
                        continue;
                    std::uint32_t& out = image[At(ox, oy, width)];
                    // Stamps overlap, so the stronger alpha is kept rather than the sum.
                    out = WhiteWithAlpha(std::max<std::uint32_t>(AlphaOf(out), brush[At(i, j, side)]));
                }
            }
        }
    }
}

void ApplyGlow(std::uint32_t* image, int width, int height, int radius)
{
    if (radius < 1)
        return;
    const std::vector<float> weights = GlowKernel(radius);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint32_t> copy(image, image + count);
    BlurPass(copy, image, width, height, weights, radius, true);
    // The second pass must read the first one's result, so the copy is taken again.
    copy.assign(image, image + count);
    BlurPass(copy, image, width, height, weights, radius, false);
}

void ApplyInnerShade(std::uint32_t* image, int width, int height, int radius)
{
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::vector<std::uint32_t> coverage(image, image + count);
    for (std::size_t i = 0; i < count; ++i)
        image[i] = WhiteWithAlpha(255u - AlphaOf(image[i]));
    // Blurring the inverted alpha lets the outside spread into the glyph; multiplying by the saved
    // coverage then cuts it off at the shape, so coverage 0 gives alpha 0.
    ApplyGlow(image, width, height, radius);
    for (std::size_t i = 0; i < count; ++i) {
        const float shade = static_cast<float>(AlphaOf(image[i])) / 255.0f;
        const float cover = static_cast<float>(AlphaOf(coverage[i])) / 255.0f;
        image[i] = WhiteWithAlpha(static_cast<std::uint32_t>(shade * cover * 255.0f));
    }
}

void ApplyGlyphEffect(std::uint32_t* image, int width, int height, std::uint8_t effect, std::uint8_t effectSize)
{
    if (effectSize == 0)
        return;
    switch (effect) {
    case kGlyphOutline: ApplyOutline(image, width, height, effectSize); break;
    case kGlyphGlow: ApplyGlow(image, width, height, effectSize); break;
    case kGlyphInnerShade: ApplyInnerShade(image, width, height, effectSize); break;
    default: break;
    }
}

}  // namespace Brimsel
