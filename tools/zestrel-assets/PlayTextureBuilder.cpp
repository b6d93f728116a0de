/*
 * Draws the pictures shown during play from formulas and from one font, and stores them in the
 * archive as textures. Most pictures come from Draw, which asks a small colour function for each
 * pixel, while worded ones are a blank or a star that Lettering::Write paints over.
 * DrawPlayTextures collects the named images, and AddPlayTextures converts and stores them. The
 * font has to be checked before drawing, because Lettering leaves an image untouched when its face
 * did not open.
 */
#include "tools/zestrel-assets/PlayTextureBuilder.h"

#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/FruitLooks.h"
#include "tools/zestrel-assets/StraightColour.h"
#include "tools/zestrel-assets/TextureBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using Brimsel::ProceduralImage;

// A fixed absolute path: on a machine without this font AddPlayTextures fails, and the whole pack
// build with it.
constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kPi = 3.14159265358979f;

// c over the pixel, straight alpha.
void Over(std::uint32_t& pixel, const Rgba& c)
{
    const Rgba d = FromArgb(pixel);
    const float a = c.a + d.a * (1.0f - c.a);
    // Both layers are fully transparent here, and the blend below would divide by zero.
    if (a <= 0.0f) {
        pixel = 0;
        return;
    }
    // Straight colours are weighted by their alpha and divided by the combined alpha. With both
    // alphas 0.5 the result has alpha 0.75, and the new colour counts for 0.5 / 0.75, two thirds
    // of it.
    auto blend = [&](float s, float t) { return (s * c.a + t * d.a * (1.0f - c.a)) / a; };
    pixel = ToArgb({blend(c.r, d.r), blend(c.g, d.g), blend(c.b, d.b), a});
}

// Calls the function with the centre of each pixel, in 0..1 across and down, row 0 at the top of
// v. At width 64 u runs from 0.0078 to 0.9922, so it never hits 0 or 1 exactly and mirrored shapes
// come out symmetric.
ProceduralImage Draw(std::uint32_t width, std::uint32_t height, const std::function<std::uint32_t(float, float)>& at)
{
    ProceduralImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            image.pixels[std::size_t{y} * width + x] = at((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                                                          (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
    return image;
}

// Words written with the game's bold face, filled and outlined.
class Lettering {
public:
    // The face is opened only if the library started, and m_ready needs both. If only the face
    // fails, the destructor still releases the library.
    Lettering()
    {
        if (FT_Init_FreeType(&m_library) == 0 && FT_New_Face(m_library, kFacePath, 0, &m_face) == 0)
            m_ready = true;
    }
    ~Lettering()
    {
        // The face goes first: closing the library also destroys its faces, which would leave this
        // handle dangling.
        if (m_face != nullptr)
            FT_Done_Face(m_face);
        if (m_library != nullptr)
            FT_Done_FreeType(m_library);
    }
    // A copy would hold the same FreeType handles and release them a second time.
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;
    bool Ready() const { return m_ready; }

    // Centres the text at (cx, cy), shrinking it until it fits the width.
    void Write(ProceduralImage& image, const std::string& text, int pixelSize, float cx, float cy, std::uint32_t fill,
               std::uint32_t outline, int outlineWidth, float maxWidth)
    {
        if (!m_ready)
            return;
        int size = pixelSize;
        // Shrinks one pixel size at a time and gives up at 8. Text still too wide then is drawn
        // anyway and cut at the image's edges.
        while (size > 8 && Measure(text, size) > maxWidth)
            --size;
        const int width = static_cast<int>(image.width);
        const int height = static_cast<int>(image.height);
        // Glyph coverage for the whole image is collected before any painting, because the outline
        // of a pixel depends on its neighbours, including those of the next letter.
        std::vector<float> mask(static_cast<std::size_t>(width * height), 0.0f);
        FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(size));
        float penX = cx - Measure(text, size) / 2.0f;
        // Font metrics are in 64ths of a pixel and the descender is negative, so dividing the sum
        // by 128 gives half of it in pixels. With an ascender of 48 and a descender of -12 pixels,
        // the baseline lies 18 below cy and the line spans cy - 30 to cy + 30.
        const float baseline =
            cy + static_cast<float>(m_face->size->metrics.ascender + m_face->size->metrics.descender) / 128.0f;
        for (unsigned char ch : text) {
            // A glyph that fails to load is skipped without moving the pen. Measure leaves it out
            // too, so the text stays centred.
            if (FT_Load_Char(m_face, ch, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot glyph = m_face->glyph;
            const int left = static_cast<int>(std::lround(penX)) + glyph->bitmap_left;
            // bitmap_top counts upwards from the baseline while image rows count downwards, hence
            // the subtraction.
            const int top = static_cast<int>(std::lround(baseline)) - glyph->bitmap_top;
            for (unsigned row = 0; row < glyph->bitmap.rows; ++row)
                for (unsigned col = 0; col < glyph->bitmap.width; ++col) {
                    const int x = left + static_cast<int>(col);
                    const int y = top + static_cast<int>(row);
                    if (x < 0 || y < 0 || x >= width || y >= height)
                        continue;
                    float& m = mask[static_cast<std::size_t>(y * width + x)];
                    // Where neighbouring glyph boxes overlap, the stronger coverage wins, so an
                    // empty corner of one letter cannot erase part of another. Rows are stepped by
                    // pitch because it may exceed the bitmap's width.
                    m = std::max(m,
                                 glyph->bitmap.buffer[row * static_cast<unsigned>(glyph->bitmap.pitch) + col] / 255.0f);
                }
            penX += static_cast<float>(glyph->advance.x) / 64.0f;
        }
        const Rgba fillColour = FromArgb(fill);
        Rgba outlineColour = FromArgb(outline);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Takes the strongest coverage within a disc of radius outlineWidth, which
                // thickens the letters by that much. At width 2 the offset (2, 0) counts, since 4
                // <= 4, but (2, 1) does not, since 5 > 4.
                float around = 0.0f;
                for (int dy = -outlineWidth; dy <= outlineWidth; ++dy)
                    for (int dx = -outlineWidth; dx <= outlineWidth; ++dx) {
                        const int sx = x + dx;
                        const int sy = y + dy;
                        if (sx >= 0 && sy >= 0 && sx < width && sy < height &&
                            dx * dx + dy * dy <= outlineWidth * outlineWidth)
                            around = std::max(around, mask[static_cast<std::size_t>(sy * width + sx)]);
                    }
                std::uint32_t& pixel = image.pixels[static_cast<std::size_t>(y * width + x)];
                // The outline is painted beneath the letters as well as round them. The fill's
                // soft edge then blends into the outline and not into the picture behind it.
                if (around > 0.0f) {
                    Rgba c = outlineColour;
                    c.a *= around;
                    Over(pixel, c);
                }
                const float m = mask[static_cast<std::size_t>(y * width + x)];
                if (m > 0.0f) {
                    Rgba c = fillColour;
                    c.a *= m;
                    Over(pixel, c);
                }
            }
    }

private:
    // Adds up the same advances that Write moves its pen by, in pixels. It also changes the face's
    // current size, so the last call decides the size in which glyphs are loaded afterwards.
    float Measure(const std::string& text, int size)
    {
        FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(size));
        float width = 0.0f;
        for (unsigned char ch : text)
            if (FT_Load_Char(m_face, ch, FT_LOAD_DEFAULT) == 0)
                width += static_cast<float>(m_face->glyph->advance.x) / 64.0f;
        return width;
    }

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    bool m_ready = false;
};

// Coverage for a shape of radius edge: 1 up to edge - 0.08, then falling in a straight line to 0
// at edge. For edge 0.62, r = 0.58 gives 0.5. An edge below 0.08 never reaches full coverage.
float Soft(float r, float edge) { return std::clamp((edge - r) / 0.08f, 0.0f, 1.0f); }

// A soft dark blob: the fruit's shadow, tinted only by its alpha.
ProceduralImage FruitShadow()
{
    return Draw(64, 64, [](float u, float v) {
        const float r = std::hypot(u * 2.0f - 1.0f, v * 2.0f - 1.0f);
        // Past the inscribed circle 1 - r is negative, and a fractional power of that is not a
        // number, so it is clamped first. The alpha peaks at 0.8 in the middle.
        const float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.4f) * 0.8f;
        return ToArgb({0.05f, 0.04f, 0.03f, a});
    });
}

// A round splat with a ragged edge and droplets; seeds darken it in spots.
float SplatShape(float x, float y, int variant)
{
    const float r = std::hypot(x, y);
    const float angle = std::atan2(y, x);
    // The rim wanders between 0.49 and 0.75. The angle is multiplied by whole numbers so that both
    // waves meet where atan2 jumps from pi to -pi; a fraction would leave a visible notch.
    const float ragged =
        0.62f + 0.08f * std::sin(angle * (7 + variant)) + 0.05f * std::sin(angle * (13 + 2 * variant) + 1.0f);
    float a = Soft(r, ragged);
    // Each droplet is turned about 137 degrees from the last, which scatters them round the rim.
    // Their outer edges stay within 0.935 of the centre, so none spills into the next cell of the
    // sheet. The small ones, with edge 0.06, reach only 0.75 coverage.
    for (int i = 0; i < 5 + variant; ++i) {
        const float da = static_cast<float>(i) * 2.399f + static_cast<float>(variant);
        const float dr = 0.78f + 0.04f * static_cast<float>(i % 3);
        a = std::max(
            a,
            Soft(std::hypot(x - std::cos(da) * dr, y - std::sin(da) * dr), 0.06f + 0.015f * static_cast<float>(i % 2)));
    }
    return a;
}

// Nine separate dots. As 5 and 9 share no factor, (i * 5 + variant) % 9 gives each dot a different
// distance, from 0.15 to 0.79. The largest dot radius is 0.16, which keeps them inside the cell.
float SprinkleShape(float x, float y, int variant)
{
    float a = 0.0f;
    for (int i = 0; i < 9; ++i) {
        const float da = static_cast<float>(i) * 2.0f + static_cast<float>(variant) * 0.7f;
        const float dr = 0.15f + 0.08f * static_cast<float>((i * 5 + variant) % 9);
        a = std::max(
            a,
            Soft(std::hypot(x - std::cos(da) * dr, y - std::sin(da) * dr), 0.1f + 0.03f * static_cast<float>(i % 3)));
    }
    return a;
}

float StreakShape(float x, float y, int variant)
{
    // Long along x, tapering to the tail at -x.
    const float half = 0.25f * (0.6f + 0.4f * (x * 0.5f + 0.5f));
    // The half width runs from 0.15 at x = -1 to 0.25 at x = 1, so it is never zero when divided
    // by below. The wave bends the middle line, faster for the higher variant.
    const float wobble = 0.04f * std::sin(x * (8.0f + 3.0f * static_cast<float>(variant)));
    return Soft(std::fabs(y - wobble) / half, 1.0f) * Soft(std::fabs(x), 0.92f);
}

// A sheet of several shapes in one texture. The left half is plain and the right half repeats it
// with seeds. In each half the top row holds two splats, the second row two sprinkles, and the
// lower two rows one long streak each. Moving a cell here changes which part of the texture holds
// which shape.
ProceduralImage WhiteSplash()
{
    return Draw(256, 256, [](float u, float v) {
        const bool seeds = u >= 0.5f;
        const float cu = seeds ? u - 0.5f : u;  // 0 .. 0.5
        float a = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        if (v < 0.5f) {
            const int column = cu < 0.25f ? 0 : 1;
            // Maps the cell to -1..1 both ways. At u = 0.375 the column is 1 and x = (0.375 -
            // 0.125 - 0.25) * 8 = 0, the middle of the second cell.
            x = (cu - 0.125f - 0.25f * static_cast<float>(column)) * 8.0f;
            y = (std::fmod(v, 0.25f) - 0.125f) * 8.0f;
            a = v < 0.25f ? SplatShape(x, y, column) : SprinkleShape(x, y, column);
        } else {
            const int variant = v < 0.75f ? 0 : 1;
            // Streak cells are twice as wide as the others, so x is scaled by 4 where y is scaled
            // by 8.
            x = (cu - 0.25f) * 4.0f;
            y = (std::fmod(v, 0.25f) - 0.125f) * 8.0f;
            a = StreakShape(x, y, variant);
        }
        float level = 1.0f - 0.15f * std::hypot(x, y);
        // Seeds go only where the shape is more than half covered, which keeps them off its soft
        // edge.
        if (seeds && a > 0.5f) {
            // A repeating grid with one seed to each square. Adding 10 keeps the argument
            // positive, as fmod would otherwise return negative values left of the centre and
            // shift the seeds there. The unequal weights make a seed wider than it is tall.
            const float sx = std::fmod(x * 3.0f + 10.0f, 1.0f) - 0.5f;
            const float sy = std::fmod(y * 3.0f + 10.0f, 1.0f) - 0.5f;
            if (sx * sx * 4.0f + sy * sy * 12.0f < 0.15f)
                level = 0.15f;
        }
        return ToArgb({level, level, level, a});
    });
}

// The ray of an exploding bomb: bright down its middle, fading to its far end
// at v 0.
ProceduralImage BombRay()
{
    return Draw(64, 128, [](float u, float v) {
        const float across = 1.0f - std::fabs(u * 2.0f - 1.0f);
        const float a = std::pow(across, 1.5f) * std::pow(v, 0.6f);
        // Blue rises from 0.75 at the sides to 1 in the middle, so the ray turns from yellowish to
        // nearly white. Halfway along, at v = 0.5, the fade still leaves about 0.66 of the alpha.
        return ToArgb({1.0f, 0.95f, 0.75f + 0.25f * across, a});
    });
}

ProceduralImage SoftFlash()
{
    return Draw(128, 128, [](float u, float v) {
        const float r = std::hypot(u * 2.0f - 1.0f, v * 2.0f - 1.0f);
        return ToArgb({1.0f, 1.0f, 1.0f, std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 1.2f)});
    });
}

// Zero pixels are fully transparent, so text painted over them by Over keeps its own colour, with
// no dark fringe.
ProceduralImage Blank(std::uint32_t width, std::uint32_t height)
{
    return ProceduralImage{width, height, std::vector<std::uint32_t>(std::size_t{width} * height, 0)};
}

// A five-pointed star of the award's colour with its word across it.
ProceduralImage ComboStar(Lettering& letters, const std::string& word, std::uint32_t colour)
{
    ProceduralImage image = Draw(128, 128, [colour](float u, float v) {
        const float x = u * 2.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        const float r = std::hypot(x, y);
        // Image rows grow downwards, so straight up is -pi/2. The quarter turn makes it 0, which
        // puts a point of the star at the top.
        const float angle = std::atan2(y, x) + kPi / 2.0f;
        // The absolute cosine of 2.5 times the angle peaks five times in a full turn. Cubing it
        // narrows the peaks into points that reach 0.92, with valleys at 0.62.
        const float lobe = 0.62f + 0.3f * std::pow(std::fabs(std::cos(angle * 2.5f)), 3.0f);
        Rgba c = FromArgb(colour);
        const float shade = 0.75f + 0.25f * (1.0f - r);
        // The alpha comes from the star's shape alone; the one in colour is dropped.
        c = {c.r * shade, c.g * shade, c.b * shade, Soft(r, lobe)};
        return ToArgb(c);
    });
    // A width limit of 120 in a 128-pixel image leaves 4 on each side, enough for the 2-pixel
    // outline.
    letters.Write(image, word, 26, 64.0f, 64.0f, 0xFFFFFFFFu, 0xFF301808u, 2, 120.0f);
    return image;
}

ProceduralImage Banner(Lettering& letters, const std::string& text, int size, std::uint32_t fill, std::uint32_t outline,
                       std::uint32_t width, std::uint32_t height)
{
    ProceduralImage image = Blank(width, height);
    // The text stops 4 pixels short of either side, which leaves room for the 3-pixel outline: 152
    // pixels of text at most in a 160-pixel banner, unless it is already down to the smallest
    // size.
    letters.Write(image, text, size, static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f, fill, outline,
                  3, static_cast<float>(width) - 8.0f);
    return image;
}

// Left half a plain cross, right half the red struck cross.
ProceduralImage HudCross()
{
    return Draw(128, 64, [](float u, float v) {
        const bool struck = u >= 0.5f;
        // Each half becomes its own square from -1 to 1: both u = 0.25 and u = 0.75 give x = 0.
        const float x = (struck ? u - 0.5f : u) * 4.0f - 1.0f;
        const float y = v * 2.0f - 1.0f;
        // The distance to the nearer diagonal; 1.4142 is the square root of two that turns |x - y|
        // into a true distance.
        const float d = std::min(std::fabs(x - y), std::fabs(x + y)) / 1.4142f;
        const float a = Soft(d, 0.2f) * Soft(std::max(std::fabs(x), std::fabs(y)), 0.85f);
        // Full only within 0.05 of a diagonal. Everything further out is halved in brightness,
        // which gives the arms a dark rim.
        const float edge = Soft(d, 0.13f);
        Rgba c = struck ? Rgba{0.9f, 0.1f, 0.08f, a} : Rgba{0.55f, 0.55f, 0.58f, a};
        if (edge < 1.0f) {
            c.r *= 0.5f;
            c.g *= 0.5f;
            c.b *= 0.5f;
        }
        return ToArgb(c);
    });
}

// The HUD's fruit: the whole fruit from the side, lit from the upper left.
ProceduralImage HudIcon(const FruitLook& look)
{
    // A fruit longer in z than in x is narrowed: radii of 0.5 and 1 give 0.5, so the silhouette is
    // half as wide as it is high. Other fruit is drawn round.
    const float aspect = look.radii.z > look.radii.x ? look.radii.x / look.radii.z : 1.0f;
    return Draw(64, 64, [&look, aspect](float u, float v) {
        const float x = (u * 2.0f - 1.0f) / 0.9f;
        const float y = (v * 2.0f - 1.0f) / 0.9f;
        const float rx = x / aspect;
        const float r = std::hypot(rx, y);
        // Outside the silhouette. The suffix keeps the lambda's two returns of one type, which its
        // deduced return type requires.
        if (r > 1.0f)
            return 0u;
        const float z = std::sqrt(std::max(0.0f, 1.0f - r * r));
        // Treats the point as lying on a unit sphere facing the viewer. Negative y is up, so the
        // two negative weights put the light at the upper left. Brightness stays between 0.55 and
        // 1, and is about 0.84 at the centre.
        const float lit = 0.55f + 0.45f * std::clamp(-0.45f * rx - 0.6f * y + 0.65f * z, 0.0f, 1.0f);
        // Only the visible half of the skin is sampled, from 0.25 at the left edge through 0.5 in
        // the middle to 0.75 at the right.
        Rgba c = FromArgb(SkinColour(look, 0.5f + std::atan2(rx, z) / (2.0f * kPi), 0.5f + 0.5f * y));
        c = {c.r * lit, c.g * lit, c.b * lit, Soft(r, 1.0f)};
        return ToArgb(c);
    });
}

// The zen picture: the fruit's cut face.
ProceduralImage ZenPicture(const FruitLook& look)
{
    return Draw(128, 128, [&look](float u, float v) {
        // Dividing by 0.92 places x = 1 and x = -1 slightly inside the border, leaving a narrow
        // margin.
        const float x = (u * 2.0f - 1.0f) / 0.92f;
        const float y = (v * 2.0f - 1.0f) / 0.92f;
        return CutFaceColour(look, x, y);
    });
}

// One award star: the texture's name without folder or extension, its word in each language, and
// its ARGB colour.
struct StarWord {
    const char* file;
    const char* word;
    const char* french;
    std::uint32_t colour;
};

// Each row yields two textures, one per language, so a new award needs only a new row. Long words
// are shrunk to fit the star by Lettering::Write.
const StarWord kStars[] = {
    {"star_duvozi", "DUVOZI!", "DUVOZI !", 0xFFE8A020},
    {"star_juicy", "JUICY!", "JUTEUX !", 0xFFE85030},
    {"star_yummy", "YUMMY!", "MIAM !", 0xFFE07020},
    {"star_tasty", "TASTY!", "SAVOUREUX !", 0xFFD04060},
    {"star_lush", "LUSH!", "FONDANT !", 0xFF40B040},
    {"star_delicious", "DELICIOUS!", "DÉLICIEUX !", 0xFFC03070},
    {"star_succulent", "SUCCULENT!", "SUCCULENT !", 0xFF9040C0},
    {"star_fruit_salad", "FRUIT SALAD", "SALADE", 0xFF30A0A0},
    {"star_fruits_basket", "FRUIT BASKET", "PANIER", 0xFF308060},
    {"star_megamix", "MEGAMIX!", "MÉGAMIX !", 0xFF6050D0},
    {"star_amazing", "AMAZING!", "GÉNIAL !", 0xFFE04020},
    {"star_exquisite", "EXQUISITE!", "EXQUIS !", 0xFFB08020},
    {"star_its_apples", "IT'S APPLES", "POMMES !", 0xFF50A030},
    {"star_vitamin_c", "VITAMIN C", "VITAMINE C", 0xFFF08010},
    {"star_got_the_sweats", "SWEATS!", "EN SUEUR !", 0xFFC0A020},
    {"star_melon_mania", "MELON MANIA", "MELONMANIE", 0xFF30903A},
    {"star_flightless_bird", "FLIGHTLESS", "KIWIS !", 0xFF806030},
    {"star_mango_smoothie", "SMOOTHIE", "SMOOTHIE", 0xFFF0A020},
    {"star_full_punnet", "FULL PUNNET", "BARQUETTE", 0xFFD02030},
    {"star_pear_tree", "PEAR TREE", "POIRIER", 0xFF90B030},
    {"star_banana_cake", "BANANA CAKE", "GÂTEAU", 0xFFD0B020},
    {"star_scurvy_cure", "SCURVY CURE", "ANTISCORBUT", 0xFF50B020},
    {"star_lemon_line_up", "LEMON LINE", "CITRONS !", 0xFFD8C020},
    {"star_lovely_bunch", "LOVELY BUNCH", "RÉGIME", 0xFF805030},
    {"star_passion_punch", "PASSION", "PASSION", 0xFF802870},
    {"star_alphabetic", "A B C", "A B C", 0xFF4070C0},
    {"star_full_house", "FULL HOUSE", "FULL", 0xFFC05030},
    {"star_two_pairs", "TWO PAIRS", "DEUX PAIRES", 0xFF3070B0},
    {"star_three_of_a_kind", "3 OF A KIND", "BRELAN", 0xFF7040A0},
    {"star_four_of_a_kind", "4 OF A KIND", "CARRÉ", 0xFFA03080},
    {"star_checkers", "CHECKERS", "DAMIER", 0xFF404040},
};

}  // namespace

// Returns names relative to the texture folder, paired with their pixels. If the font did not
// open, the worded pictures come back without their words and no error is raised.
std::vector<std::pair<std::string, ProceduralImage>> DrawPlayTextures(const std::vector<FruitLook>& looks)
{
    Lettering letters;
    std::vector<std::pair<std::string, ProceduralImage>> textures;
    textures.emplace_back("fruit_shadow.tex", FruitShadow());
    textures.emplace_back("white_splash.tex", WhiteSplash());
    textures.emplace_back("bomb_explode.tex", BombRay());
    textures.emplace_back("flash.tex", SoftFlash());
    textures.emplace_back("hud_cross.tex", HudCross());
    textures.emplace_back("minus_10.tex", Banner(letters, "-10", 64, 0xFFFF3020u, 0xFF300404u, 128, 80));
    // The worded popups twice: in English, and in French under "fr/", where
    // the game looks first in French.
    for (const bool french : {false, true}) {
        // The same file name is used in both languages and only the folder differs, as in
        // "critical.tex" and "fr/critical.tex".
        const std::string folder = french ? "fr/" : "";
        textures.emplace_back(
            folder + "critical.tex",
            Banner(letters, french ? "CRITIQUE !" : "CRITICAL!", 48, 0xFF70B0FFu, 0xFF081838u, 160, 64));
        textures.emplace_back(folder + "ultra_rare_plus_50.tex",
                              Banner(letters, "RARE +50", 44, 0xFFFFE040u, 0xFF402800u, 160, 64));
        for (int count = 3; count <= 10; ++count) {
            const std::string number = std::to_string(count);
            textures.emplace_back(folder + "combo_" + number + ".tex",
                                  Banner(letters, french ? "COMBO " + number + " FRUITS" : number + " FRUIT COMBO", 36,
                                         0xFFFFF0A0u, 0xFF603000u, 160, 64));
        }
        for (const StarWord& star : kStars)
            textures.emplace_back(folder + star.file + ".tex",
                                  ComboStar(letters, french ? star.french : star.word, star.colour));
    }
    // Two pictures per fruit, named after it, so fruit names must be unique. An empty list adds
    // none.
    for (const FruitLook& look : looks) {
        textures.emplace_back("hud_" + look.name + ".tex", HudIcon(look));
        textures.emplace_back("zen_" + look.name + ".tex", ZenPicture(look));
    }
    return textures;
}

bool AddPlayTextures(ArchiveWriter& archive, const std::vector<FruitLook>& looks, std::string& error)
{
    // A temporary Lettering tests the font before anything is stored, so on failure the archive
    // has gained no play textures. DrawPlayTextures then opens the face again for itself.
    if (!Lettering().Ready()) {
        error = std::string("cannot open the text face ") + kFacePath;
        return false;
    }
    for (const auto& [name, image] : DrawPlayTextures(looks))
        archive.AddFile("fruit/textures/" + name, Tex2Of(image));
    return true;
}
