/*
 * Paints pictures on the CPU into a buffer of float RGBA and packs them into 32-bit pixels at the
 * end. Fill turns a shape's distance at each pixel centre into coverage, Text takes coverage from
 * FreeType glyph bitmaps, and both hand it to Blend, the one place that changes pixels. Later
 * calls paint over earlier ones, so call order is layer order. The shape functions return closures
 * that hold their own copies of the parameters.
 */
#include "tools/zestrel-assets/Canvas.h"

#include "tools/zestrel-assets/FileBytes.h"
#include "tools/zestrel-assets/FontBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

float Channel(std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

}  // namespace

// Starts fully transparent. Widening width first keeps the size product from wrapping in 32 bits.
Canvas::Canvas(std::uint32_t width, std::uint32_t height)
    : m_width(width), m_height(height), m_rgba(std::size_t{width} * height * 4, 0.0f)
{}

// Source-over blending in straight alpha. The index at counts pixels, not floats, and is not
// checked here, so callers must keep it on the canvas. Half-covered opaque white over opaque black
// gives 0.5 grey with alpha 1.
void Canvas::Blend(std::size_t at, std::uint32_t colour, float coverage)
{
    const float alpha = Channel(colour, 24) * coverage;
    // Past this point out is at least alpha and so above zero, which the division below relies on.
    if (alpha <= 0.0f)
        return;
    float* pixel = &m_rgba[at * 4];
    const float below = pixel[3] * (1.0f - alpha);
    const float out = alpha + below;
    const float source[3] = {Channel(colour, 16), Channel(colour, 8), Channel(colour, 0)};
    for (int c = 0; c < 3; ++c)
        pixel[c] = (source[c] * alpha + pixel[c] * below) / out;
    pixel[3] = out;
}

void Canvas::Fill(const Distance& shape, std::uint32_t colour)
{
    Fill(shape, [colour](float, float) { return colour; });
}

void Canvas::Fill(const Distance& shape, const std::function<std::uint32_t(float, float)>& colour)
{
    for (std::uint32_t y = 0; y < m_height; ++y) {
        for (std::uint32_t x = 0; x < m_width; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // The edge itself is half covered: a distance of -0.5 or less gives 1, 0.25 gives
            // 0.25, and 0.5 or more gives 0. This holds only if shapes measure in pixels.
            const float coverage = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
            if (coverage > 0.0f)
                Blend(std::size_t{y} * m_width + x, colour(px, py), coverage);
        }
    }
}

// Works in two passes: load every glyph and add up the line's width, then stamp the glyphs around
// the centre. Nothing is painted until all glyphs have loaded, so a false return leaves the canvas
// unchanged.
bool Canvas::Text(const std::string& utf8, float x, float y, int pixelSize, std::uint32_t colour,
                  std::uint32_t outlineColour, int outline)
{
    // FreeType reads the face from this memory without copying it, so the bytes must outlive the
    // face.
    std::vector<std::uint8_t> faceBytes;
    std::string error;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (!ReadFileBytes(TextFacePath(), faceBytes, error) || FT_Init_FreeType(&library) != 0)
        return false;
    bool ok = FT_New_Memory_Face(library, faceBytes.data(), static_cast<FT_Long>(faceBytes.size()), 0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
    // Lay the line out first, to centre it.
    struct Placed {
        std::vector<float> coverage;
        int width = 0, height = 0, left = 0, top = 0;
    };
    std::vector<Placed> glyphs;
    int pen = 0;
    for (std::size_t i = 0; ok && i < utf8.size();) {
        std::uint32_t code = static_cast<unsigned char>(utf8[i]);
        // The lead byte of a UTF-8 sequence tells how many bytes follow. For C3 80, extra is 1,
        // the mask 0x1F leaves 3, and the next byte makes (3 << 6) | 0 = 0xC0.
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra > 0)
            code &= 0x3Fu >> extra;
        // The size check stops a sequence cut off by the end of the string from reading past it.
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        i += static_cast<std::size_t>(extra) + 1;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            ok = false;
            break;
        }
        // The bitmap belongs to the face's glyph slot and is replaced by the next load, hence the
        // copy. Its rows are pitch bytes apart, which may exceed the width; the copy is packed
        // tightly.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        Placed placed;
        placed.width = static_cast<int>(bitmap.width);
        placed.height = static_cast<int>(bitmap.rows);
        placed.left = pen + face->glyph->bitmap_left;
        // FreeType measures bitmap_top upwards from the baseline, while canvas y grows downwards.
        placed.top = -face->glyph->bitmap_top;
        placed.coverage.resize(static_cast<std::size_t>(placed.width * placed.height));
        for (int row = 0; row < placed.height; ++row)
            for (int column = 0; column < placed.width; ++column)
                placed.coverage[static_cast<std::size_t>(row * placed.width + column)] =
                    static_cast<float>(bitmap.buffer[row * bitmap.pitch + column]) / 255.0f;
        // Advances are in 1/64 pixel, so 640 moves the pen by 10. After the loop pen is the width
        // of the line.
        pen += static_cast<int>(face->glyph->advance.x >> 6);
        glyphs.push_back(std::move(placed));
    }
    // The metrics must be read before the face is released, and only when ok, since face may be
    // null otherwise.
    const int ascender = ok ? static_cast<int>(face->size->metrics.ascender >> 6) : 0;
    const int descender = ok ? static_cast<int>(face->size->metrics.descender >> 6) : 0;
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok)
        return false;
    const int originX = static_cast<int>(std::lround(x - static_cast<float>(pen) * 0.5f));
    // The descender is negative below the baseline: with 20 and -5 the baseline lies 7.5 below y,
    // before rounding, and the line reaches 12.5 either way. Using the face's metrics rather than
    // the glyphs' keeps the baseline independent of the letters.
    const int originY = static_cast<int>(std::lround(y + static_cast<float>(ascender + descender) * 0.5f));
    const auto stamp = [&](int dx, int dy, std::uint32_t tint) {
        for (const Placed& glyph : glyphs) {
            for (int row = 0; row < glyph.height; ++row) {
                for (int column = 0; column < glyph.width; ++column) {
                    const int px = originX + glyph.left + column + dx;
                    const int py = originY + glyph.top + row + dy;
                    // Clips glyphs at the canvas edge; a negative coordinate would otherwise
                    // become a huge index in the casts below.
                    if (px < 0 || py < 0 || px >= static_cast<int>(m_width) || py >= static_cast<int>(m_height))
                        continue;
                    Blend(static_cast<std::size_t>(py) * m_width + static_cast<std::size_t>(px), tint,
                          glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)]);
                }
            }
        }
    };
    if ((outlineColour >> 24) != 0) {
        // Stamps the whole line at each offset within a disc. The + 1 fills the disc out a little:
        // for an outline of 2, offset (2, 1) passes with 5 <= 5 and (2, 2) fails with 8.
        for (int dy = -outline; dy <= outline; ++dy)
            for (int dx = -outline; dx <= outline; ++dx)
                if (dx * dx + dy * dy <= outline * outline + 1)
                    stamp(dx, dy, outlineColour);
    }
    stamp(0, 0, colour);
    return true;
}

Brimsel::ProceduralImage Canvas::Image() const
{
    Brimsel::ProceduralImage image{m_width, m_height, std::vector<std::uint32_t>(std::size_t{m_width} * m_height)};
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const auto byte = [&](int c) {
            return static_cast<std::uint32_t>(
                std::lround(std::clamp(m_rgba[i * 4 + static_cast<std::size_t>(c)], 0.0f, 1.0f) * 255.0f));
        };
        // The buffer holds red, green, blue, alpha in that order; the result is 0xAARRGGBB.
        image.pixels[i] = (byte(3) << 24) | (byte(0) << 16) | (byte(1) << 8) | byte(2);
    }
    return image;
}

Canvas::Distance Circle(float cx, float cy, float radius)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Canvas::Distance Ring(float cx, float cy, float radius, float halfThickness)
{
    // Folding the distance around the radius gives a band: radius 54 and halfThickness 6 cover 48
    // to 60 from the centre.
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfThickness; };
}

Canvas::Distance RoundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius)
{
    // Measures to a box shrunk by radius, then grows it back, so the half sizes include the
    // rounding. With half sizes 20 and 10 and radius 4, the centre gives qx -16 and qy -6, hence
    // -6 - 4 = -10, the depth to the nearest side.
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - halfWidth + radius;
        const float qy = std::fabs(y - cy) - halfHeight + radius;
        return std::hypot(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f) - radius;
    };
}

Canvas::Distance Capsule(float ax, float ay, float bx, float by, float radius)
{
    return [=](float x, float y) {
        const float dx = bx - ax;
        const float dy = by - ay;
        // Projects the point on the segment; clamping t to the ends makes round caps. The ends
        // must differ, since their squared distance is the divisor.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - (ax + dx * t), y - (ay + dy * t)) - radius;
    };
}

Canvas::Distance Polygon(std::vector<float> points)
{
    // Inside when on the same side of every edge: the largest signed edge
    // distance, which is exact enough for soft edges of small pictures.
    float area = 0.0f;
    const std::size_t count = points.size() / 2;
    // Sums twice the signed area; its sign tells the winding, which lets the test below accept
    // either direction.
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % count;
        area += points[i * 2] * points[j * 2 + 1] - points[j * 2] * points[i * 2 + 1];
    }
    const float sign = area > 0.0f ? 1.0f : -1.0f;
    return [points = std::move(points), count, sign](float x, float y) {
        float distance = -1e9f;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t j = (i + 1) % count;
            const float ex = points[j * 2] - points[i * 2];
            const float ey = points[j * 2 + 1] - points[i * 2 + 1];
            const float length = std::hypot(ex, ey);
            // The cross product over the edge length is the signed distance to the edge's line, so
            // neighbouring points must not coincide.
            const float side = (ex * (y - points[i * 2 + 1]) - ey * (x - points[i * 2])) / length;
            distance = std::fmax(distance, -side * sign);
        }
        return distance;
    };
}

// Mixes alpha like the colour channels. Clamping t keeps each result within its byte; black to
// white, both opaque, at 0.5 gives 0xFF808080.
std::uint32_t MixColour(std::uint32_t a, std::uint32_t b, float t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float value = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * std::clamp(t, 0.0f, 1.0f);
        out |= static_cast<std::uint32_t>(std::lround(value * 255.0f)) << shift;
    }
    return out;
}
