#include "tools/zestrel-assets/PowerTextureBuilder.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/Canvas.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr std::uint32_t kInk = 0xFF1C1430u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

std::uint32_t WithAlpha(std::uint32_t rgb, float alpha)
{
    return static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)) << 24 | (rgb & 0xFFFFFFu);
}

// What each power looks like: its colour, the word of its popup and the
// sign on its bar.
struct PowerLook {
    const char* name;
    std::uint32_t colour;
    std::uint32_t shade;
    const char* word;
    const char* sign;
};

constexpr PowerLook kLooks[] = {
    {"freeze", 0xFF8CD8FFu, 0xFF2A6EA8u, "FREEZE!", "*"},
    {"overtime", 0xFFFFC83Cu, 0xFFA86A10u, "OVERTIME!", "+"},
    {"frenzy", 0xFFFF6A2Au, 0xFFA82A10u, "FRENZY!", "!"},
    {"double", 0xFF9AE650u, 0xFF3C8A1Eu, "DOUBLE!", "x2"},
};

// The timer bar: a rounded band of the power's colours with its sign at
// the left end.
Canvas Bar(const PowerLook& look)
{
    Canvas canvas(128, 24);
    canvas.Fill(RoundedBox(64, 12, 62, 10, 9), kInk);
    canvas.Fill(RoundedBox(64, 12, 60, 8, 7),
                [&look](float, float y) { return MixColour(look.colour, look.shade, (y - 4.0f) / 16.0f); });
    canvas.Fill(Circle(12, 12, 9), kWhite);
    canvas.Text(look.sign, 12, 12, 12, look.shade);
    return canvas;
}

// The word that pops up where the power fruit was cut.
Canvas Popup(const PowerLook& look)
{
    Canvas canvas(160, 64);
    canvas.Fill(RoundedBox(80, 32, 76, 24, 14), WithAlpha(look.shade, 0.85f));
    canvas.Text(look.word, 80, 32, 26, kWhite, kInk, 2);
    return canvas;
}

// Frost growing in from the screen's edges, clear in the middle.
Canvas FrostFrame()
{
    Canvas canvas(128, 96);
    canvas.Fill([](float, float) { return -10.0f; },
                [](float x, float y) {
                    const float edge = std::min(std::min(x, 128.0f - x) / 64.0f, std::min(y, 96.0f - y) / 48.0f);
                    const float crystals = 0.8f + 0.2f * std::sin(x * 0.9f + y * 0.4f) * std::sin(y * 0.7f - x * 0.3f);
                    return WithAlpha(0xDDF4FFu, (1.0f - edge * 2.2f) * crystals * 0.8f);
                });
    return canvas;
}

// A clock face with its hands at a quarter past.
Canvas Clock()
{
    Canvas canvas(64, 64);
    canvas.Fill(Circle(32, 32, 30), kInk);
    canvas.Fill(Circle(32, 32, 27), 0xFFFFF4D6u);
    for (int hour = 0; hour < 12; ++hour) {
        const float a = static_cast<float>(hour) * 0.5236f;
        canvas.Fill(Circle(32.0f + 22.0f * std::sin(a), 32.0f - 22.0f * std::cos(a), 2.0f), 0xFFA86A10u);
    }
    canvas.Fill(Capsule(32, 32, 32, 12, 2.0f), kInk);
    canvas.Fill(Capsule(32, 32, 46, 32, 2.5f), kInk);
    return canvas;
}

// Flames licking up from the bottom edge.
Canvas Flames()
{
    Canvas canvas(128, 64);
    canvas.Fill([](float, float) { return -10.0f; },
                [](float x, float y) {
                    const float tongue = 40.0f + 14.0f * std::sin(x * 0.3f) + 8.0f * std::sin(x * 0.11f + 1.0f);
                    const float height = 64.0f - y;
                    const float t = std::clamp(height / tongue, 0.0f, 1.0f);
                    return WithAlpha(MixColour(0xFFFFE060u, 0xFFFF3010u, t), 1.0f - t * t);
                });
    return canvas;
}

// The board that keeps the withheld points in sight.
Canvas Board()
{
    Canvas canvas(128, 48);
    canvas.Fill(RoundedBox(64, 24, 62, 22, 10), kInk);
    canvas.Fill(RoundedBox(64, 24, 59, 19, 8),
                [](float, float y) { return MixColour(0xFF3C8A1Eu, 0xFF1E4A0Eu, y / 48.0f); });
    canvas.Text("BANK", 64, 24, 20, kWhite, kInk, 1);
    return canvas;
}

// The banner of a blitz level: the hotter the level, the redder.
Canvas Blitz(int level)
{
    Canvas canvas(192, 64);
    const float heat = static_cast<float>(level - 1) / 5.0f;
    const std::uint32_t fill = MixColour(0xFFFFD23Cu, 0xFFE8281Eu, heat);
    canvas.Fill(RoundedBox(96, 32, 92, 26, 16), kInk);
    canvas.Fill(RoundedBox(96, 32, 89, 23, 14), fill);
    canvas.Text("BLITZ x" + std::to_string(level), 96, 32, 28, kWhite, kInk, 2);
    return canvas;
}

// A ring whose outer edge lies at 27/32 of the picture's half width, with a
// glow fading in toward it.
Canvas ExplosionRing()
{
    constexpr float kHalf = 64.0f;
    const float outer = kHalf * 0.84375f;
    Canvas canvas(128, 128);
    canvas.Fill(Circle(kHalf, kHalf, outer - 1.0f), [outer](float x, float y) {
        const float r = std::hypot(x - kHalf, y - kHalf) / outer;
        return WithAlpha(0xFFE8A0u, r * r * 0.6f);
    });
    canvas.Fill(Ring(kHalf, kHalf, outer - 3.0f, 3.0f), 0xFFFFF6E0u);
    return canvas;
}

void Add(ArchiveWriter& archive, const std::string& name, const Canvas& canvas)
{
    archive.AddFile("fruit/textures/" + name + ".tex", Tex2Of(canvas.Image()));
}

}  // namespace

void AddPowerTextures(ArchiveWriter& archive)
{
    for (const PowerLook& look : kLooks) {
        Add(archive, std::string("power_bar_") + look.name, Bar(look));
        Add(archive, std::string("popup_") + look.name, Popup(look));
    }
    Add(archive, "freeze_frost", FrostFrame());
    Add(archive, "overtime_clock", Clock());
    Add(archive, "frenzy_flames", Flames());
    Add(archive, "double_board", Board());
    for (int level = 1; level <= 6; ++level)
        Add(archive, "blitz_" + std::to_string(level), Blitz(level));
    Add(archive, "explosion_radius", ExplosionRing());
}
