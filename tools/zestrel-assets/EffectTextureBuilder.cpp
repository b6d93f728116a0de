#include "tools/zestrel-assets/EffectTextureBuilder.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace {

using Brimsel::ProceduralImage;

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

std::uint32_t Pack(float alpha, float red, float green, float blue)
{
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
    return (byte(alpha) << 24) | (byte(red) << 16) | (byte(green) << 8) | byte(blue);
}

// Each pixel from its centre in units of the half size: x right, y down,
// both -1..1 across the picture.
struct Shade {
    float alpha;
    float light;  // grey level of the white
};

ProceduralImage Draw(std::uint32_t width, std::uint32_t height, const std::function<Shade(float, float)>& shade)
{
    ProceduralImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height, 0)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) * 2.0f - 1.0f;
            const float py = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) * 2.0f - 1.0f;
            const Shade s = shade(px, py);
            image.pixels[std::size_t{y} * width + x] = s.alpha > 0.0f ? Pack(s.alpha, s.light, s.light, s.light) : 0;
        }
    }
    return image;
}

// Smooth value noise on a lattice, our own hash; period 8 cells.
float LatticeValue(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x & 7) * 374761393u + static_cast<std::uint32_t>(y & 7) * 668265263u +
        seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float ValueNoise(float x, float y, std::uint32_t seed)
{
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = SmoothStep(0.0f, 1.0f, x - static_cast<float>(ix));
    const float fy = SmoothStep(0.0f, 1.0f, y - static_cast<float>(iy));
    const float top = LatticeValue(ix, iy, seed) + (LatticeValue(ix + 1, iy, seed) - LatticeValue(ix, iy, seed)) * fx;
    const float bottom =
        LatticeValue(ix, iy + 1, seed) + (LatticeValue(ix + 1, iy + 1, seed) - LatticeValue(ix, iy + 1, seed)) * fx;
    return top + (bottom - top) * fy;
}

// A bead of juice: round below, drawn to a point above, lit from the top left.
Shade Droplet(float x, float y)
{
    const float cy = 0.25f;
    const float radius = 0.55f;
    float inside = radius - std::hypot(x, y - cy);
    if (y < cy) {
        const float t = Clamp01((y + 0.9f) / (cy + 0.9f));  // 0 at the tip, 1 at the bulge
        inside = std::max(inside, radius * std::pow(t, 0.9f) - std::fabs(x));
        if (y < -0.9f)
            inside = -1.0f;
    }
    const float coverage = Clamp01(inside * 16.0f + 0.5f);
    const float highlight = std::exp(-(std::pow(x + 0.2f, 2.0f) + std::pow(y - 0.05f, 2.0f)) * 40.0f);
    const float rim = Clamp01(inside / radius);
    return {coverage * (0.7f + 0.3f * rim + 0.3f * highlight), 0.72f + 0.28f * rim + highlight};
}

// A splash of juice: a ragged blob with flung drops around it.
Shade Splash(float x, float y)
{
    const float r = std::hypot(x, y);
    const float angle = std::atan2(y, x);
    const float edge = 0.52f + 0.1f * std::sin(3.0f * angle + 1.0f) + 0.07f * std::sin(5.0f * angle + 2.3f) +
        0.04f * std::sin(11.0f * angle + 0.4f);
    float inside = edge - r;
    const float drops[4][3] = {
        {0.72f, -0.35f, 0.09f}, {-0.6f, 0.62f, 0.07f}, {-0.75f, -0.5f, 0.06f}, {0.35f, 0.8f, 0.08f}};
    for (const auto& d : drops)
        inside = std::max(inside, d[2] - std::hypot(x - d[0], y - d[1]));
    const float coverage = Clamp01(inside * 24.0f + 0.5f);
    const float depth = SmoothStep(0.0f, 0.2f, inside);
    const float highlight = std::exp(-(std::pow(x + 0.15f, 2.0f) + std::pow(y + 0.15f, 2.0f)) * 12.0f);
    return {coverage * (0.7f + 0.3f * depth), 0.78f + 0.12f * depth + 0.2f * highlight};
}

// A streak of light whose bright head points up (the way a particle flies).
Shade Spark(float x, float y)
{
    const float along = Clamp01((1.0f - y) * 0.5f);  // 0 at the bottom, 1 at the top
    const float width = 0.3f + 0.35f * along;
    const float across = std::exp(-std::pow(x / width, 2.0f) * 3.0f);
    const float head = std::pow(along, 1.5f) * SmoothStep(1.0f, 0.85f, -y);
    return {across * head, 0.85f + 0.15f * across};
}

// A puff of smoke: a soft round cloud broken up by noise.
Shade Smoke(float x, float y)
{
    const float r = std::hypot(x, y);
    const float cloud = 0.55f * ValueNoise(x * 2.0f + 4.0f, y * 2.0f + 4.0f, 3) +
        0.3f * ValueNoise(x * 4.0f + 4.0f, y * 4.0f + 4.0f, 7) + 0.15f * ValueNoise(x * 8.0f, y * 8.0f, 11);
    const float falloff = SmoothStep(1.0f, 0.15f, r + (cloud - 0.5f) * 0.5f);
    return {falloff * (0.45f + 0.55f * cloud), 0.7f + 0.3f * cloud};
}

// A five-pointed star with one point up and a faint halo.
Shade Star(float x, float y)
{
    const float r = std::hypot(x, y);
    const float sector = 2.0f * kPi / 5.0f;
    float angle = std::atan2(x, -y);  // 0 straight up
    angle = std::fmod(angle + 10.0f * kPi, sector) - sector * 0.5f;
    const float t = std::fabs(angle) / (sector * 0.5f);  // 1 at a point, 0 between
    const float edge = 0.38f + (0.92f - 0.38f) * std::pow(t, 2.2f);
    const float coverage = Clamp01((edge - r) * 20.0f + 0.5f);
    const float halo = 0.35f * std::exp(-r * r * 6.0f);
    return {std::max(coverage, halo), coverage > 0.0f ? 1.0f : 0.9f};
}

// A four-pointed twinkle.
Shade Glint(float x, float y)
{
    const float horizontal = std::exp(-std::fabs(y) * 18.0f) * std::exp(-x * x * 3.0f);
    const float vertical = std::exp(-std::fabs(x) * 18.0f) * std::exp(-y * y * 3.0f);
    const float core = std::exp(-(x * x + y * y) * 25.0f);
    return {Clamp01(horizontal + vertical + core), 1.0f};
}

// A soft round light.
Shade Glow(float x, float y)
{
    const float r = std::hypot(x, y);
    return {std::exp(-r * r * 4.5f) * SmoothStep(1.0f, 0.8f, r), 1.0f};
}

// A bright ring, for shock waves and impacts.
Shade Ring(float x, float y)
{
    const float r = std::hypot(x, y);
    return {std::exp(-std::pow((r - 0.72f) / 0.12f, 2.0f)), 1.0f};
}

// A scrap of paper, lighter along one edge.
Shade Confetti(float x, float y)
{
    const float coverage = Clamp01((0.92f - std::max(std::fabs(x), std::fabs(y))) * 12.0f);
    return {coverage, 0.85f + 0.15f * (1.0f - y) * 0.5f};
}

// Across the blade: v from 0 to 1 over the picture's height.
ProceduralImage DrawAcross(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(float)>& pixel)
{
    ProceduralImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height, 0)};
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t value = pixel((static_cast<float>(y) + 0.5f) / static_cast<float>(height));
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels[std::size_t{y} * width + x] = value;
    }
    return image;
}

}  // namespace

std::vector<std::pair<std::string, ProceduralImage>> DrawParticleTextures()
{
    return {
        {"droplet", Draw(32, 32, Droplet)}, {"splash", Draw(64, 64, Splash)}, {"spark", Draw(32, 64, Spark)},
        {"smoke", Draw(64, 64, Smoke)},     {"star", Draw(32, 32, Star)},     {"glint", Draw(32, 32, Glint)},
        {"glow", Draw(64, 64, Glow)},       {"ring", Draw(64, 64, Ring)},     {"confetti", Draw(16, 8, Confetti)},
    };
}

ProceduralImage DrawBladeTexture()
{
    // A white-hot core in a cool glow; nothing at the outer edges.
    return DrawAcross(64, 32, [](float v) {
        const float d = std::fabs(v - 0.5f) * 2.0f;  // 0 on the path, 1 at an edge
        const float core = std::exp(-d * d * 18.0f);
        const float glow = 0.6f * std::exp(-d * d * 3.0f) * SmoothStep(1.0f, 0.7f, d);
        const float alpha = Clamp01(core + glow);
        return Pack(alpha, 0.82f + 0.18f * core, 0.9f + 0.1f * core, 1.0f);
    });
}

ProceduralImage DrawBladeGlowTexture()
{
    return DrawAcross(64, 32, [](float v) {
        const float d = std::fabs(v - 0.5f) * 2.0f;
        const float alpha = std::exp(-d * d * 4.0f) * SmoothStep(1.0f, 0.75f, d);
        return Pack(alpha, 0.7f + 0.3f * (1.0f - d), 0.92f, 1.0f);
    });
}

void AddEffectTextures(ArchiveWriter& archive)
{
    for (const auto& [name, image] : DrawParticleTextures())
        archive.AddFile("fruit/particles/" + name + ".tex", Tex2Of(image));
    archive.AddFile("fruit/textures/blade.tex", Tex2Of(DrawBladeTexture()));
    archive.AddFile("fruit/textures/rave_blade_glow.tex", Tex2Of(DrawBladeGlowTexture()));
}
