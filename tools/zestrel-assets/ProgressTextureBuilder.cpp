/*
 * Paints small round badges by arithmetic alone and stores each as a texture in the archive. Every
 * symbol is a yes-or-no test on a point, so Badge can walk the pixels, ask the test and pick the
 * symbol, rim or disc colour. The table in AddProgressTextures joins a file name and two colours
 * to a test. A new icon needs a row there and, for a new shape, one more test.
 */
#include "tools/zestrel-assets/ProgressTextureBuilder.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Brimsel::ProceduralImage;

// Badge derives its centre from this side, but the radii 30 and 26 and the measures in the symbols
// are fixed numbers that suit 64, so changing the side alone would not scale the picture.
constexpr std::uint32_t kSide = 64;

// Whether a point of the badge (centre origin, y down, radius 30) belongs to
// the symbol.
using Symbol = std::function<bool(float x, float y)>;

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

bool Star(float x, float y)
{
    const float angle = std::atan2(y, x) + std::numbers::pi_v<float> / 2.0f;
    // The quarter turn above puts angle 0 at the top, so one point stands upright: there spoke is
    // 1 and the radius 20. Halfway to the next point, 36 degrees on, the cosine is -1, spoke is 0
    // and the radius shrinks to 8.
    const float spoke = std::cos(5.0f * angle) * 0.5f + 0.5f;  // 1 at a point
    return Length(x, y) <= 8.0f + 12.0f * spoke;
}

bool Bars(float x, float y)
{
    const float bars[3][2] = {{-14.0f, 6.0f}, {-4.0f, -4.0f}, {6.0f, -14.0f}};  // left edge, top
    for (const auto& bar : bars) {
        if (x >= bar[0] && x < bar[0] + 8.0f && y >= bar[1] && y <= 14.0f)
            return true;
    }
    return false;
}

bool Coins(float x, float y)
{
    for (float cy : {10.0f, 2.0f, -6.0f}) {
        if (std::fabs(y - cy) <= 3.0f && std::fabs(x) <= 13.0f)
            return true;
    }
    return false;
}

bool Crosshair(float x, float y)
{
    const float r = Length(x, y);
    return (r >= 13.0f && r <= 17.0f) || ((std::fabs(x) <= 2.0f || std::fabs(y) <= 2.0f) && r <= 22.0f);
}

bool ThreeDots(float x, float y)
{
    return Length(x + 11.0f, y - 6.0f) <= 7.0f || Length(x - 11.0f, y - 6.0f) <= 7.0f || Length(x, y + 9.0f) <= 7.0f;
}

// An apple: two lobes, a stem and a leaf.
bool Fruit(float x, float y)
{
    const bool body = Length(x - 6.0f, y - 3.0f) <= 11.0f || Length(x + 6.0f, y - 3.0f) <= 11.0f;
    const bool stem = std::fabs(x) <= 1.5f && y >= -18.0f && y <= -6.0f;
    const bool leaf = Length((x - 7.0f) / 1.8f, y + 13.0f) <= 3.5f;
    return body || stem || leaf;
}

bool Calendar(float x, float y)
{
    if (std::fabs(x) > 16.0f || y < -14.0f || y > 16.0f)
        return false;
    // The band above y -8 is filled whole, as the calendar's header.
    const bool frame = std::fabs(x) > 13.0f || y < -8.0f || y > 13.0f;
    const bool grid = std::fmod(x + 16.0f, 8.0f) < 2.0f || std::fmod(y + 14.0f, 8.0f) < 2.0f;
    return frame || grid;
}

bool Bomb(float x, float y)
{
    const bool body = Length(x + 2.0f, y - 4.0f) <= 14.0f;
    const bool fuse = x >= 6.0f && x <= 14.0f && std::fabs((y + 12.0f) + (x - 6.0f)) <= 2.5f;
    return body || fuse;
}

bool Bolt(float x, float y)
{
    // Two slanted strokes meeting at the middle.
    const bool upper = y >= -18.0f && y <= 2.0f && std::fabs(x - (-y * 0.5f - 3.0f)) <= 4.0f;
    // Both strokes lean alike and lie 8 apart, twice their half width, so they join side by side
    // where they overlap: at y 0 they cover x -7 to 1 and 1 to 9.
    const bool lower = y >= -2.0f && y <= 18.0f && std::fabs(x - (-y * 0.5f + 5.0f)) <= 4.0f;
    return upper || lower;
}

ProceduralImage Badge(std::uint32_t disc, std::uint32_t rim, const Symbol& symbol)
{
    ProceduralImage image{kSide, kSide, std::vector<std::uint32_t>(kSide * kSide, 0)};
    const float centre = kSide / 2.0f;
    for (std::uint32_t py = 0; py < kSide; ++py) {
        for (std::uint32_t px = 0; px < kSide; ++px) {
            const float x = static_cast<float>(px) + 0.5f - centre;
            const float y = static_cast<float>(py) + 0.5f - centre;
            const float r = Length(x, y);
            // Fades the last unit before radius 30: r 29 is opaque, r 29.5 gives alpha 128, and
            // from 30 on the pixel keeps its clear 0.
            const float coverage = std::fmin(1.0f, std::fmax(0.0f, 30.0f - r));
            if (coverage <= 0.0f)
                continue;
            // The symbol wins over the rim. Colours must leave their top byte zero, since the
            // alpha is merged in there.
            const std::uint32_t rgb = symbol(x, y) ? 0xFFF6DCu : (r >= 26.0f ? rim : disc);
            const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0f));
            image.pixels[std::size_t{py} * kSide + px] = (alpha << 24) | rgb;
        }
    }
    return image;
}

struct Icon {
    const char* name;
    std::uint32_t disc;
    std::uint32_t rim;
    Symbol symbol;
};

}  // namespace

void AddProgressTextures(ArchiveWriter& archive)
{
    const Icon icons[] = {
        {"ach_games", 0x2E7D32u, 0x1B4D1Eu, Star},        {"ach_score", 0x1565C0u, 0x0D3C73u, Bars},
        {"ach_total", 0xC79100u, 0x7A5900u, Coins},       {"ach_critical", 0xC62828u, 0x7A1818u, Crosshair},
        {"ach_combo", 0x6A1B9Au, 0x3F105Cu, ThreeDots},   {"ach_fruit", 0xEF6C00u, 0x8F4100u, Fruit},
        {"ach_days", 0x00838Fu, 0x004F56u, Calendar},     {"ach_bomb", 0x37474Fu, 0x1C2428u, Bomb},
        {"bonus_combo", 0x8E24AAu, 0x551666u, ThreeDots}, {"bonus_bomb", 0x455A64u, 0x232D32u, Bomb},
        {"bonus_fruit", 0xF57C00u, 0x934A00u, Fruit},     {"bonus_blitz", 0x0277BDu, 0x014770u, Bolt},
        {"bonus_score", 0x2E7D32u, 0x1B4D1Eu, Bars},
    };
    for (const Icon& icon : icons)
        archive.AddFile("fruit/textures/" + std::string(icon.name) + ".tex",
                        Tex2Of(Badge(icon.disc, icon.rim, icon.symbol)));
}
