#include "tools/zestrel-assets/HudTextureBuilder.h"

#include "engine/resources/ProceduralImage.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Brimsel::ProceduralImage;

// Coverage of a disc at a pixel centre, softened over one pixel.
float Disc(float x, float y, float cx, float cy, float radius)
{
    return std::clamp(radius - std::hypot(x - cx, y - cy), 0.0f, 1.0f);
}

std::uint32_t Shade(std::uint32_t rgb, float coverage)
{
    return static_cast<std::uint32_t>(std::lround(coverage * 255.0f)) << 24 | (rgb & 0xFFFFFFu);
}

// A red fruit with a highlight and a green leaf.
ProceduralImage FruitIcon()
{
    constexpr std::uint32_t kSide = 64;
    ProceduralImage image{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide, 0)};
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float body = Disc(px, py, 32.0f, 36.0f, 24.0f);
            const float leaf = Disc(px, py, 40.0f, 10.0f, 7.0f);
            const float shine = Disc(px, py, 24.0f, 28.0f, 6.0f);
            std::uint32_t pixel = 0;
            if (leaf > 0.0f)
                pixel = Shade(0x3C9A28u, leaf);
            if (body > 0.0f)
                pixel = Shade(shine > 0.0f ? 0xFF9A8Au : 0xD22A1Eu, body);
            image.pixels[std::size_t{y} * kSide + x] = pixel;
        }
    }
    return image;
}

// A rounded caption band with a row of light bars standing for its letters.
ProceduralImage Caption(std::uint32_t width, std::uint32_t height, std::uint32_t band, std::uint32_t bars)
{
    ProceduralImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height, 0)};
    const float radius = static_cast<float>(height) * 0.5f;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            const float cx = std::clamp(px, radius, static_cast<float>(width) - radius);
            const float coverage = Disc(px, py, cx, radius, radius - 1.0f);
            if (coverage <= 0.0f)
                continue;
            const std::uint32_t slot = x * (2 * bars + 1) / width;
            const bool letter = slot % 2 == 1 && y > height / 4 && y < height * 3 / 4;
            image.pixels[std::size_t{y} * width + x] = Shade(letter ? 0xFFF4D0u : band, coverage);
        }
    }
    return image;
}

}  // namespace

void AddHudTextures(ArchiveWriter& archive)
{
    archive.AddFile("fruit/textures/hud_fruit.tex", Tex2Of(FruitIcon()));
    archive.AddFile("fruit/textures/score.tex", Tex2Of(Caption(128, 32, 0x7A4A1Cu, 5)));
    archive.AddFile("fruit/textures/new_best_score.tex", Tex2Of(Caption(128, 64, 0xC8321Eu, 4)));
}
