/*
 * Turns two installed typefaces into outlined, colour-graded bitmap fonts and hands them to the
 * archive. AddBitmapFonts loads the faces and runs AddFont once per style. AddFont sizes both
 * faces, renders each character to its own image, packs the images onto pages and then writes a
 * text description beside the page textures. The faces are shared by all styles and carry the
 * current pixel size, so measuring, rendering and kerning for one style must finish before the
 * next style resizes them. Packing must come before both outputs, since each reads the positions
 * it sets.
 */
#include "tools/zestrel-assets/FontBuilder.h"

#include "engine/resources/PixelPacking.h"
#include "engine/resources/TextureFileWriter.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/FileBytes.h"
#include "tools/zestrel-assets/StraightColour.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// fonts-dejavu-core: a clear, bold sans with full Latin-1 coverage.
constexpr const char* kFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFaceName = "DejaVu Sans Bold";
// fonts-ipaexfont-gothic: the kana of the on-screen keyboard, which the
// first face lacks.
constexpr const char* kKanaFacePath = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";
constexpr const char* kPackFolder = "fruit/fonts/";
constexpr const char* kGameFolder = "fonts/";
// Page width, and the page height before PlaceGlyphs halves it; a power of two, so every halving
// stays one.
constexpr int kPageSize = 512;
// Clear pixels kept between glyphs and along the page edges; FontText states the same gap as the
// literal spacing=1,1.
constexpr int kCellSpacing = 1;

struct FontStyle {
    const char* name;
    int pixelSize;
    int outline;  // outline width in pixels
    std::uint32_t fillTop;  // ARGB, blended down the line
    std::uint32_t fillBottom;
    std::uint32_t outlineColour;
    bool latin1;  // the upper half of Latin-1 as well as ASCII, and the text extras below
};

// Beyond Latin-1 in the text font: French typography, the hiragana and
// katakana with the long vowel mark, and the wave dash.
struct CodeRange {
    std::uint32_t first;
    // Inclusive, so a single character has equal ends and 0x3041 to 0x3096 covers 86 characters.
    std::uint32_t last;
};
const CodeRange kTextExtras[] = {
    {0x0152, 0x0153}, {0x2019, 0x2019}, {0x301C, 0x301C}, {0x3041, 0x3096}, {0x30A1, 0x30FA}, {0x30FC, 0x30FC},
};

// The text font stays white, so the colour it is drawn with tints it; the
// numbers are coloured and thickly outlined to read over fruit.
const FontStyle kStyles[] = {
    {"font_zestrel", 32, 2, 0xFFFFFFFF, 0xFFE6E6E6, 0xFF1E1E1E, true},
    {"zestrel_numbers", 44, 3, 0xFFFFF27A, 0xFFFF9A1F, 0xFF4A2308, false},
    {"arcade_results_numbers", 56, 3, 0xFFFFE0B0, 0xFFFF5A1E, 0xFF3A0E04, false},
    {"zestrel_numbers_blue2", 44, 3, 0xFFC8F0FF, 0xFF2E8BFF, 0xFF0A1F4A, false},
    {"zestrel_numbers_silver", 44, 3, 0xFFFFFFFF, 0xFF98A2AC, 0xFF2A2E33, false},
};

// Does not clamp t, so callers keep it within 0..1.
Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A rendered glyph with its outline, before it is placed on a page.
struct GlyphImage {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    int xoffset = 0;
    // From the top of the line down to the image's top row; it can be negative.
    int yoffset = 0;
    int xadvance = 0;
    // Empty for a character without a bitmap, which PlaceGlyphs and PageTexture then skip.
    std::vector<std::uint32_t> pixels;  // ARGB, top row first
    // Set by PlaceGlyphs, together with x and y; all three stay 0 for an image without pixels.
    int page = 0;
    int x = 0;
    int y = 0;
};

// Owns one FreeType library and the face opened in it. The face belongs to the library, so it is
// released first, and copying is disabled because two owners would release the same handles twice.
class FreeTypeFace {
public:
    FreeTypeFace() = default;
    ~FreeTypeFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    // The face keeps reading from the caller's bytes instead of copying them, so they must outlive
    // this object. Call it once per object, since a second call would overwrite the handles the
    // destructor releases.
    bool Open(const std::vector<std::uint8_t>& bytes)
    {
        return FT_Init_FreeType(&m_library) == 0 &&
            FT_New_Memory_Face(m_library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &m_face) == 0;
    }
    FT_Face Get() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// The glyph's coverage (rows read by pitch) grown by the padding on each side.
std::vector<float> PaddedCoverage(const FT_Bitmap& bitmap, int padding, int width, int height)
{
    // Width and height must already include the padding on both sides, or the writes below miss
    // their rows.
    std::vector<float> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const std::size_t at = (row + static_cast<unsigned>(padding)) * static_cast<std::size_t>(width) + column +
                static_cast<unsigned>(padding);
            coverage[at] = static_cast<float>(source[column]) / 255.0f;
        }
    }
    return coverage;
}

// The outline mask: coverage dilated by a disc of the outline's radius with
// a soft rim.
std::vector<float> Dilate(const std::vector<float>& coverage, int width, int height, int radius)
{
    std::vector<float> mask(coverage.size(), 0.0f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float best = 0.0f;
            for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
                for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                        continue;
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // Full weight up to radius - 0.5, none from radius + 0.5: with radius 2, a
                    // source pixel 1 away counts fully, 2 away by half and 3 away not at all.
                    const float weight = std::clamp(static_cast<float>(radius) + 0.5f - distance, 0.0f, 1.0f);
                    // The strongest neighbour wins; summing them would push the mask above 1
                    // inside the glyph.
                    best = std::max(best, weight * coverage[static_cast<std::size_t>(sy * width + sx)]);
                }
            }
            mask[static_cast<std::size_t>(y * width + x)] = best;
        }
    }
    return mask;
}

// Renders one character into FreeType's single glyph slot, then copies it out as an outlined
// image, because the next load on that face overwrites the slot. A character without a bitmap
// succeeds with only its id and advance set.
bool RenderGlyph(FT_Face face, const FontStyle& style, std::uint32_t id, int baseline, int lineHeight,
                 GlyphImage& glyph, std::string& error)
{
    if (FT_Load_Char(face, id, FT_LOAD_RENDER) != 0 || face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        error = "cannot render character " + std::to_string(id) + " of " + kFaceName;
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // One pixel more than the outline, which leaves a clear border once the soft rim has faded
    // out.
    const int padding = style.outline + 1;
    glyph.id = id;
    // FreeType counts advances in 1/64 pixel, so 1300 >> 6 gives 20; the outline width is added so
    // neighbours move apart.
    glyph.xadvance = static_cast<int>(slot->advance.x >> 6) + style.outline;
    if (bitmap.width == 0 || bitmap.rows == 0)
        return true;  // a space: it only advances

    glyph.width = static_cast<int>(bitmap.width) + 2 * padding;
    glyph.height = static_cast<int>(bitmap.rows) + 2 * padding;
    // Adding the outline back puts the first outline column at the pen: with a left bearing of 0
    // and outline 3 this is 0 - 4 + 3 = -1, the clear border column.
    glyph.xoffset = slot->bitmap_left - padding + style.outline;
    glyph.yoffset = baseline - slot->bitmap_top - padding;

    const std::vector<float> fill = PaddedCoverage(bitmap, padding, glyph.width, glyph.height);
    const std::vector<float> outline = Dilate(fill, glyph.width, glyph.height, style.outline);
    const Rgba top = FromArgb(style.fillTop);
    const Rgba bottom = FromArgb(style.fillBottom);
    const Rgba rim = FromArgb(style.outlineColour);
    glyph.pixels.resize(fill.size());
    for (int y = 0; y < glyph.height; ++y) {
        // Measured down the line, not down the glyph, so the gradient matches across characters of
        // different heights; the clamp covers rows that stick out of the line.
        const float down =
            std::clamp(static_cast<float>(glyph.yoffset + y) / static_cast<float>(lineHeight), 0.0f, 1.0f);
        const Rgba colour = Mix(top, bottom, down);
        for (int x = 0; x < glyph.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * glyph.width + x);
            const float fillAlpha = fill[at] * colour.a;
            // The fill lies over the outline, which shows only where the fill leaves room: fill
            // 0.5 over a full rim gives rim 0.5 and alpha 1, an even mix of the two colours.
            const float rimAlpha = outline[at] * rim.a * (1.0f - fillAlpha);
            const float alpha = fillAlpha + rimAlpha;
            Rgba pixel;
            // Skips a division of 0 by 0 where neither layer covers.
            if (alpha > 0.0f) {
                pixel = Mix(rim, colour, fillAlpha / alpha);
                pixel.a = alpha;
            }
            glyph.pixels[at] = ToArgb(pixel);
        }
    }
    return true;
}

// Shelf packing, row by row, onto as many pages as it takes.
// A font that fits one page gets a page only as high as it needs (a power
// of two).
bool PlaceGlyphs(std::vector<GlyphImage>& glyphs, int& pageCount, int& pageHeight, std::string& error)
{
    std::vector<GlyphImage*> order;
    for (GlyphImage& glyph : glyphs) {
        if (!glyph.pixels.empty())
            order.push_back(&glyph);
    }
    // Tallest first, so the first glyph of a row sets its height and no later one can outgrow it;
    // the stable sort keeps equal heights in character order.
    std::stable_sort(order.begin(), order.end(),
                     [](const GlyphImage* a, const GlyphImage* b) { return a->height > b->height; });
    int page = 0;
    int x = kCellSpacing;
    int y = kCellSpacing;
    int rowHeight = 0;
    for (GlyphImage* glyph : order) {
        if (glyph->width + 2 * kCellSpacing > kPageSize || glyph->height + 2 * kCellSpacing > kPageSize) {
            error = "glyph " + std::to_string(glyph->id) + " is larger than a font page";
            return false;
        }
        // At x = 480 a glyph 31 wide still fits, 480 + 31 + 1 = 512, while one 32 wide starts a
        // new row.
        if (x + glyph->width + kCellSpacing > kPageSize) {
            x = kCellSpacing;
            y += rowHeight + kCellSpacing;
            rowHeight = 0;
        }
        if (y + glyph->height + kCellSpacing > kPageSize) {
            ++page;
            x = kCellSpacing;
            y = kCellSpacing;
            rowHeight = 0;
        }
        glyph->page = page;
        glyph->x = x;
        glyph->y = y;
        x += glyph->width + kCellSpacing;
        rowHeight = std::max(rowHeight, glyph->height);
    }
    pageCount = page + 1;
    pageHeight = kPageSize;
    if (pageCount == 1) {
        // Used height 200 gives 256: half of 512 still holds it, half of 256 does not.
        const int used = y + rowHeight + kCellSpacing;
        while (pageHeight / 2 >= used)
            pageHeight /= 2;
    }
    return true;
}

// Copies glyphs without blending, which relies on PlaceGlyphs keeping their cells apart and inside
// the page.
std::vector<std::uint8_t> PageTexture(const std::vector<GlyphImage>& glyphs, int page, int pageHeight)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kPageSize) * static_cast<std::size_t>(pageHeight), 0);
    for (const GlyphImage& glyph : glyphs) {
        if (glyph.page != page || glyph.pixels.empty())
            continue;
        for (int row = 0; row < glyph.height; ++row) {
            std::copy_n(glyph.pixels.begin() + row * glyph.width, glyph.width,
                        pixels.begin() + (glyph.y + row) * kPageSize + glyph.x);
        }
    }
    using namespace Brimsel::TextureFileFormat;
    const auto description = DescribeDds(TextureFormat::A8R8G8B8, kPageSize, static_cast<std::uint32_t>(pageHeight));
    const std::vector<std::uint8_t> bytes = Brimsel::PackPixels(PixelFormatOf(TextureFormat::A8R8G8B8), pixels);
    return WriteDDSFile(*description, bytes);
}

// Shared by the description and the archive entries, so both name a page alike, such as
// zestrel_numbers_0.
std::string PageName(const FontStyle& style, int page) { return std::string(style.name) + "_" + std::to_string(page); }

std::string FontText(const FontStyle& style, const std::vector<GlyphImage>& glyphs, int pageCount, int pageHeight,
                     int lineHeight, int baseline, const std::vector<std::string>& kernings)
{
    // The engine reads CR LF line ends.
    const std::string end = "\r\n";
    // Must match the padding RenderGlyph uses.
    const int padding = style.outline + 1;
    std::string text = "info face=\"" + std::string(kFaceName) + "\" size=" + std::to_string(style.pixelSize) +
        " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=" + std::to_string(padding) + "," +
        std::to_string(padding) + "," + std::to_string(padding) + "," + std::to_string(padding) +
        " spacing=1,1 outline=" + std::to_string(style.outline) + end;
    text += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(baseline) +
        " scaleW=" + std::to_string(kPageSize) + " scaleH=" + std::to_string(pageHeight) +
        " pages=" + std::to_string(pageCount) + " packed=0" + end;
    for (int page = 0; page < pageCount; ++page) {
        text += "page id=" + std::to_string(page) + " file=\"" + kGameFolder + PageName(style, page) + ".png\"" + end;
    }
    text += "chars count=" + std::to_string(glyphs.size()) + end;
    for (const GlyphImage& glyph : glyphs) {
        text += "char id=" + std::to_string(glyph.id) + " x=" + std::to_string(glyph.x) +
            " y=" + std::to_string(glyph.y) + " width=" + std::to_string(glyph.width) +
            " height=" + std::to_string(glyph.height) + " xoffset=" + std::to_string(glyph.xoffset) +
            " yoffset=" + std::to_string(glyph.yoffset) + " xadvance=" + std::to_string(glyph.xadvance) +
            " page=" + std::to_string(glyph.page) + " chnl=15" + end;
    }
    text += "kernings count=" + std::to_string(kernings.size()) + end;
    for (const std::string& kerning : kernings)
        text += kerning + end;
    return text;
}

// Checks ordered pairs of characters up to 0x7E, at most 95 * 95 = 9025 lookups. The amounts are
// for the face's current pixel size.
std::vector<std::string> KerningLines(FT_Face face, const std::vector<GlyphImage>& glyphs)
{
    std::vector<std::string> lines;
    if (!FT_HAS_KERNING(face))
        return lines;
    for (const GlyphImage& first : glyphs) {
        for (const GlyphImage& second : glyphs) {
            if (first.id > 0x7E || second.id > 0x7E)
                continue;
            FT_Vector kerning{};
            if (FT_Get_Kerning(face, FT_Get_Char_Index(face, first.id), FT_Get_Char_Index(face, second.id),
                               FT_KERNING_DEFAULT, &kerning) != 0)
                continue;
            const long amount = kerning.x >> 6;
            if (amount != 0) {
                lines.push_back("kerning first=" + std::to_string(first.id) + " second=" + std::to_string(second.id) +
                                " amount=" + std::to_string(amount));
            }
        }
    }
    return lines;
}

// Nothing reaches the archive until each glyph is rendered and placed, so a style that fails adds
// none of its files; files of earlier styles have already been added.
bool AddFont(FT_Face face, FT_Face kanaFace, const FontStyle& style, ArchiveWriter& archive, std::string& error)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixelSize)) != 0 ||
        FT_Set_Pixel_Sizes(kanaFace, 0, static_cast<FT_UInt>(style.pixelSize)) != 0) {
        error = std::string("cannot size ") + kFaceName + " for " + style.name;
        return false;
    }
    // With ascender 30, descender -8 and outline 2, the line is 30 + 8 + 4 = 42 high with its
    // baseline at 32.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(face->size->metrics.descender >> 6);  // negative
    const int lineHeight = ascender - descender + 2 * style.outline;
    const int baseline = ascender + style.outline;

    std::vector<GlyphImage> glyphs;
    const std::uint32_t last = style.latin1 ? 0xFF : 0x7E;
    for (std::uint32_t id = 0x20; id <= last; ++id) {
        // Leaves out the control codes 0x7F to 0x9F and characters whose index is 0, which is
        // FreeType's answer for a missing one.
        if ((id > 0x7E && id < 0xA0) || FT_Get_Char_Index(face, id) == 0)
            continue;
        GlyphImage glyph;
        if (!RenderGlyph(face, style, id, baseline, lineHeight, glyph, error))
            return false;
        glyphs.push_back(std::move(glyph));
    }
    for (const CodeRange& range : kTextExtras) {
        // Testing latin1 in the loop condition leaves the ranges empty for the number fonts.
        for (std::uint32_t id = range.first; style.latin1 && id <= range.last; ++id) {
            // The main face wins where it has the character; the kana face only fills its gaps, on
            // the same baseline.
            const FT_Face from = FT_Get_Char_Index(face, id) != 0 ? face : kanaFace;
            if (FT_Get_Char_Index(from, id) == 0)
                continue;
            GlyphImage glyph;
            if (!RenderGlyph(from, style, id, baseline, lineHeight, glyph, error))
                return false;
            glyphs.push_back(std::move(glyph));
        }
    }
    int pageCount = 0;
    int pageHeight = 0;
    if (!PlaceGlyphs(glyphs, pageCount, pageHeight, error))
        return false;

    const std::string text = FontText(style, glyphs, pageCount, pageHeight, lineHeight, baseline,
                                      style.latin1 ? KerningLines(face, glyphs) : std::vector<std::string>{});
    archive.AddFile(kPackFolder + std::string(style.name) + ".fnt",
                    std::vector<std::uint8_t>(text.begin(), text.end()));
    for (int page = 0; page < pageCount; ++page)
        archive.AddFile(kPackFolder + PageName(style, page) + ".tex", PageTexture(glyphs, page, pageHeight));
    return true;
}

}  // namespace

const char* TextFacePath() { return kFacePath; }

bool AddBitmapFonts(ArchiveWriter& archive, std::string& error)
{
    std::vector<std::uint8_t> faceBytes;
    std::string readError;
    const bool read = ReadFileBytes(kFacePath, faceBytes, readError);
    // The face reads from faceBytes until it is closed, so it is declared after them.
    FreeTypeFace face;
    // An empty file reads successfully, so it is ruled out separately.
    if (!read || faceBytes.empty() || !face.Open(faceBytes)) {
        error = std::string("cannot read the font face ") + kFacePath + " (Debian package fonts-dejavu-core)";
        return false;
    }
    std::vector<std::uint8_t> kanaBytes;
    FreeTypeFace kanaFace;
    if (!ReadFileBytes(kKanaFacePath, kanaBytes, readError) || kanaBytes.empty() || !kanaFace.Open(kanaBytes)) {
        error = std::string("cannot read the font face ") + kKanaFacePath + " (Debian package fonts-ipaexfont-gothic)";
        return false;
    }
    for (const FontStyle& style : kStyles) {
        if (!AddFont(face.Get(), kanaFace.Get(), style, archive, error))
            return false;
    }
    // Passed on without a move because face is still open on these bytes.
    archive.AddFile(kPackFolder + std::string("zestrel.ttf"), faceBytes);
    return true;
}
