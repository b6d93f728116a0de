/*
 * Loads fruit descriptions from a text file and turns them into geometry and colour.
 * ReadFruitLooks accepts a line only when its pattern and middle names are in the two lists below,
 * and SkinColour and CutFaceColour then choose a branch by those names, so a new name needs both a
 * list entry and a branch. ShapePoint moves a point of the unit sphere onto the fruit's body. The
 * drawing functions keep no state and take their noise from a hash of the position, so the same
 * input gives the same result.
 */
#include "tools/zestrel-assets/FruitLooks.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr float kPi = 3.14159265358979f;
const std::vector<std::string> kPatterns = {"stripes", "speckle", "dimple", "diamonds", "fuzz", "seeds",
                                            "tips",    "bloom",   "scales", "frost",    "shine"};
// The name plain has no branch in CutFaceColour, so it leaves the shaded flesh as it is.
const std::vector<std::string> kMiddles = {"seedring", "kiwiring", "pips", "segments", "pit",   "hollow",
                                           "pulp",     "heart",    "star", "dots",     "fibre", "plain"};

struct Rgb {
    float r, g, b;
};

Rgb Unpack(std::uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f};
}

// Clamps here, so a colour brightened past 1 by Shade is cut to 255 and does not spill into the
// next channel; 0.5 becomes 128.
std::uint32_t Pack(const Rgb& c, float alpha = 1.0f)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(alpha) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(const Rgb& c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// Repeatable noise in 0..1 from a lattice point.
float Hash(int x, int y)
{
    // Unsigned, so negative coordinates and products past 32 bits wrap around instead of
    // overflowing a signed int.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f;
}

// 1 inside a round dot of the given radius (in cells) around the cell's
// jittered centre, on a grid of cells across u and v.
float Dots(float u, float v, float cellsU, float cellsV, float radius, int seed)
{
    const float x = u * cellsU;
    const float y = v * cellsV;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    // The centre stays within 0.25..0.75 of the cell, so a dot of radius up to 0.25 never crosses
    // into a neighbour and testing one cell is enough.
    const float jx = 0.25f + 0.5f * Hash(cx + seed, cy);
    const float jy = 0.25f + 0.5f * Hash(cx, cy + seed);
    const float dx = x - static_cast<float>(cx) - jx;
    const float dy = y - static_cast<float>(cy) - jy;
    return std::sqrt(dx * dx + dy * dy) < radius ? 1.0f : 0.0f;
}

// Reads one token without spaces, such as 300,0,20, clamps each part and gives 0xFFFF0014; on
// failure colour is left untouched.
bool ReadColour(std::istream& in, std::uint32_t& colour)
{
    std::string text;
    if (!(in >> text))
        return false;
    int r = 0;
    int g = 0;
    int b = 0;
    char c1 = 0;
    char c2 = 0;
    std::istringstream parts(text);
    if (!(parts >> r >> c1 >> g >> c2 >> b) || c1 != ',' || c2 != ',')
        return false;
    colour = 0xFF000000u | static_cast<std::uint32_t>(std::clamp(r, 0, 255)) << 16 |
        static_cast<std::uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<std::uint32_t>(std::clamp(b, 0, 255));
    return true;
}

}  // namespace

// Appends to looks without clearing it, and looks read before a faulty line stay in it.
bool ReadFruitLooks(const std::string& path, std::vector<FruitLook>& looks, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::istringstream fields(line);
        FruitLook look;
        // The order of these reads is the column order of a fruit line; && stops at the first
        // field that fails.
        const bool read = static_cast<bool>(fields >> look.name >> look.radii.x >> look.radii.y >> look.radii.z >>
                                            look.taper >> look.bend) &&
            ReadColour(fields, look.skin) && ReadColour(fields, look.skin2) &&
            static_cast<bool>(fields >> look.pattern) && ReadColour(fields, look.flesh) &&
            ReadColour(fields, look.rim) && static_cast<bool>(fields >> look.middle);
        const bool known = std::find(kPatterns.begin(), kPatterns.end(), look.pattern) != kPatterns.end() &&
            std::find(kMiddles.begin(), kMiddles.end(), look.middle) != kMiddles.end();
        if (!read || !known || !(look.radii.x > 0.0f && look.radii.y > 0.0f && look.radii.z > 0.0f)) {
            error = path + ":" + std::to_string(number) + ": not a fruit line";
            return false;
        }
        looks.push_back(look);
    }
    return true;
}

Vector3 ShapePoint(const FruitLook& look, const Vector3& unit)
{
    // Narrows the +z end by the full taper and the -z end by a quarter of it: taper 0.4 gives 0.6
    // at z = 1, 1 at z = 0 and 0.9 at z = -1.
    const float narrow = 1.0f - look.taper * std::max(unit.z, 0.0f) - 0.25f * look.taper * std::max(-unit.z, 0.0f);
    Vector3 p{unit.x * look.radii.x * narrow, unit.y * look.radii.y * narrow, unit.z * look.radii.z};
    // Grows with z squared, so both ends shift the same way in x by half of bend * radii.z while
    // the middle stays put.
    p.x += look.bend * look.radii.z * 0.5f * unit.z * unit.z;
    return p;
}

std::uint32_t SkinColour(const FruitLook& look, float u, float v)
{
    const Rgb a = Unpack(look.skin);
    const Rgb b = Unpack(look.skin2);
    // Equal at u = 0 and u = 1, so the blends it drives meet there without a seam.
    const float around = std::cos(u * 2.0f * kPi);
    Rgb c = a;
    const std::string& p = look.pattern;
    if (p == "stripes") {
        const float wobble = 0.02f * std::sin(v * 6.0f * kPi);
        const float stripe = 0.5f + 0.5f * std::cos((u + wobble) * 2.0f * kPi * 10.0f);
        // Stripe values under 0.35 give pure skin, those above about 0.68 pure skin2, with a soft
        // edge between.
        c = Mix(a, b, std::clamp((stripe - 0.35f) * 3.0f, 0.0f, 1.0f));
    } else if (p == "speckle") {
        c = Mix(a, b, 0.5f + 0.5f * around);
        if (Dots(u, v, 40.0f, 20.0f, 0.12f, 7) > 0.0f)
            c = Mix(c, {1.0f, 0.97f, 0.85f}, 0.5f);
    } else if (p == "dimple") {
        c = Mix(a, b, 0.3f + 0.3f * around);
        c = Shade(c, 0.9f + 0.1f * Hash(static_cast<int>(u * 96.0f), static_cast<int>(v * 48.0f)));
    } else if (p == "diamonds") {
        const float x = u * 14.0f;
        const float y = v * 10.0f;
        const float d1 = std::fabs(std::fmod(x + y, 1.0f) - 0.5f);
        // x - y can fall to -10 and fmod keeps the sign, so 100 is added to stay positive without
        // changing the fraction.
        const float d2 = std::fabs(std::fmod(x - y + 100.0f, 1.0f) - 0.5f);
        const float edge = std::min(d1, d2);
        c = edge < 0.08f ? b : Mix(a, Shade(a, 1.15f), 1.0f - edge * 2.0f);
        if (v < 0.12f)
            c = Mix({0.2f, 0.55f, 0.15f}, {0.35f, 0.7f, 0.2f}, Hash(static_cast<int>(u * 40.0f), 1));
    } else if (p == "fuzz") {
        c = Mix(a, b, Hash(static_cast<int>(u * 128.0f), static_cast<int>(v * 64.0f)));
    } else if (p == "seeds") {
        c = Mix(a, Shade(a, 0.8f), 0.5f + 0.5f * around);
        if (Dots(u, v, 24.0f, 12.0f, 0.14f, 3) > 0.0f)
            c = b;
        if (v < 0.08f)
            c = {0.2f, 0.6f, 0.15f};
    } else if (p == "tips") {
        c = (v < 0.06f || v > 0.94f) ? b : Mix(a, Shade(a, 0.85f), std::fabs(around) * 0.5f);
    } else if (p == "bloom") {
        c = Mix(a, b, 0.5f + 0.5f * around);
        c = Mix(c, {1.0f, 1.0f, 1.0f}, 0.12f * Hash(static_cast<int>(u * 64.0f), static_cast<int>(v * 32.0f)));
    } else if (p == "scales") {
        const float x = std::fmod(u * 10.0f + (static_cast<int>(v * 6.0f) % 2) * 0.5f, 1.0f);
        const float y = std::fmod(v * 6.0f, 1.0f);
        c = (y > 0.55f && std::fabs(x - 0.5f) < (y - 0.55f)) ? b : a;
    } else if (p == "frost") {
        c = Mix(a, b, 0.3f + 0.3f * around);
        if (Dots(u, v, 48.0f, 24.0f, 0.1f, 11) > 0.0f)
            c = {1.0f, 1.0f, 1.0f};
    } else if (p == "shine") {
        const float ridge = std::fabs(std::cos(u * 5.0f * kPi));
        c = Mix(a, b, std::pow(ridge, 6.0f));
    }
    return Pack(c);
}

// Takes x and y with the cut's edge at radius 1 and returns 0, fully transparent, outside it. From
// there inwards come skin above 0.93, rim above 0.84 and then the flesh.
std::uint32_t CutFaceColour(const FruitLook& look, float x, float y)
{
    const float r = std::sqrt(x * x + y * y);
    if (r > 1.0f)
        return 0;
    if (r > 0.93f)
        return look.skin;
    if (r > 0.84f)
        return look.rim;
    const Rgb flesh = Unpack(look.flesh);
    const Rgb dark{0.12f, 0.08f, 0.06f};
    const float angle = std::atan2(y, x);
    // Maps the angle to 0..1 from the +x axis; -pi / 2 gives -0.25 + 1 = 0.75.
    const float turn = std::fmod(angle / (2.0f * kPi) + 1.0f, 1.0f);
    Rgb c = Mix(flesh, Shade(flesh, 0.9f), r);
    const std::string& m = look.middle;
    if (m == "seedring" || m == "kiwiring") {
        const float ring = m == "seedring" ? 0.5f : 0.33f;
        const float count = m == "seedring" ? 12.0f : 30.0f;
        const float phase = std::fmod(turn * count, 1.0f);
        if (std::fabs(r - ring) < 0.05f && std::fabs(phase - 0.5f) < 0.18f)
            c = dark;
        if (m == "kiwiring" && r < 0.22f)
            c = {0.95f, 0.97f, 0.85f};
    } else if (m == "pips") {
        if (r < 0.2f)
            c = Mix(flesh, {0.85f, 0.8f, 0.55f}, 0.5f);
        const float phase = std::fmod(turn * 5.0f, 1.0f);
        if (std::fabs(r - 0.12f) < 0.05f && std::fabs(phase - 0.5f) < 0.12f)
            c = {0.35f, 0.2f, 0.1f};
    } else if (m == "segments") {
        const float phase = std::fmod(turn * 10.0f, 1.0f);
        // The walls lie where phase wraps, 0.04 to each side, which makes ten of them.
        if (std::fabs(phase - 0.5f) > 0.46f || r < 0.1f)
            c = Mix(flesh, {1.0f, 1.0f, 0.95f}, 0.7f);
    } else if (m == "pit") {
        if (r < 0.34f)
            c = {0.55f, 0.35f, 0.2f};
    } else if (m == "hollow") {
        if (r < 0.7f)
            c = {0.82f, 0.85f, 0.88f};
    } else if (m == "pulp") {
        // Brings x and y from -1..1 into the 0..1 that Dots spreads its cells over.
        if (r < 0.78f && Dots(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 9.0f, 9.0f, 0.18f, 5) > 0.0f)
            c = dark;
    } else if (m == "heart") {
        if (r < 0.38f)
            c = Mix({1.0f, 0.92f, 0.92f}, flesh, r / 0.38f);
    } else if (m == "star") {
        // Swings between 0.25 and 0.65 five times a turn, so after the factor 0.6 the star reaches
        // from radius 0.15 to 0.39.
        const float lobe = 0.45f + 0.2f * std::cos(angle * 5.0f);
        if (r < lobe * 0.6f)
            c = Mix(flesh, {1.0f, 1.0f, 0.85f}, 0.6f);
    } else if (m == "dots") {
        if (r < 0.8f && Dots(x * 0.5f + 0.5f, y * 0.5f + 0.5f, 12.0f, 12.0f, 0.12f, 9) > 0.0f)
            c = dark;
    } else if (m == "fibre") {
        if (r < 0.2f)
            c = Mix(flesh, {1.0f, 0.97f, 0.8f}, 0.6f);
    }
    return Pack(c);
}
