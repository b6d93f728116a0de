// The fonts the data pack ships, read back through the game's own archive
// and font readers.
#include "engine/text/BitmapFont.h"

#include "engine/files/FileHandle.h"
#include "engine/resources/PixelPacking.h"
#include "engine/resources/TextureFileReader.h"
#include "tests/support/MountedPack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

namespace {

class PackFonts : public testing::Test {
public:
    // If the pack does not open, the assertion fails here and the test body is skipped, so the
    // tests can take the mounted pack for granted.
    void SetUp() override { ASSERT_TRUE(m_pack.opened); }

    MountedPack m_pack;
};

// The highest alpha inside a glyph's cell on its page.
std::uint32_t MaxAlphaInside(const Brimsel::TextureSourceData& page, const Brimsel::BitmapFont& font,
                             const Brimsel::BitmapGlyph& glyph)
{
    const Brimsel::BitmapFontData& data = font.GetData();
    // Turns u and v back into page pixels. Adding 0.5 rounds to the nearest pixel: a product of
    // 63.9999 gives 64, where plain truncation would give 63 and shift the cell.
    const int left = static_cast<int>(glyph.u * static_cast<float>(data.scaleW) + 0.5f);
    const int top = static_cast<int>(glyph.v * static_cast<float>(data.scaleH) + 0.5f);
    // Glyph sizes are fractions of the line height, not of the page: 0.5 at a line height of 32 is
    // 16 pixels.
    const int width = static_cast<int>(glyph.width * data.lineHeight + 0.5f);
    const int height = static_cast<int>(glyph.height * data.lineHeight + 0.5f);
    std::size_t length = 0;
    const std::uint8_t* bytes = page.GetLevel(0, 0, length);
    std::uint32_t best = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            // Rows follow one another without gaps, at 4 bytes a pixel.
            const std::size_t at = (static_cast<std::size_t>(y) * page.info.width + static_cast<std::size_t>(x)) * 4;
            // A cell that runs past the pixel data gives 0, so the caller's check for 255 fails
            // instead of reading beyond the end.
            if (at + 4 > length)
                return 0;
            // The unpacked pixel has its alpha in the top 8 bits, so the shift leaves 0 to 255.
            best = std::max(best, Brimsel::UnpackPixel(page.info.pixelFormat, bytes + at) >> 24);
        }
    }
    return best;
}

TEST_F(PackFonts, EveryGameFontLoadsWithItsPagesAndDigits)
{
    for (const char* path : {"fonts/font_zestrel.fnt", "fonts/zestrel_numbers.fnt", "fonts/arcade_results_numbers.fnt",
                             "fonts/zestrel_numbers_blue2.fnt", "fonts/zestrel_numbers_silver.fnt"}) {
        SCOPED_TRACE(path);
        Brimsel::BitmapFont font;
        ASSERT_TRUE(font.Load(path));
        ASSERT_GE(font.GetPageCount(), 1);
        EXPECT_GE(font.GetGlyphCount(), 95);
        // Ten digits wider than 3.0 together means more than 0.3 each on average, so digits
        // without an advance would fail.
        EXPECT_GT(font.MeasureWidth(Utf8Iterator("0123456789")), 3.0f);

        // Filled in page order, because a glyph's page number is used as the index below.
        std::vector<std::unique_ptr<Brimsel::TextureSourceData>> pages;
        for (int page = 0; page < font.GetPageCount(); ++page) {
            FileHandle file(font.GetPageFile(page).c_str());
            ASSERT_TRUE(file.ReadAll()) << font.GetPageFile(page);
            pages.push_back(Brimsel::TextureFileFormat::ReadTextureFile(
                std::span<const std::uint8_t>(file.GetData(), file.GetLength())));
            ASSERT_NE(pages.back(), nullptr) << font.GetPageFile(page);
            // The sizes must agree: MaxAlphaInside finds the cell by the font's sizes but steps
            // through rows by the page's own width.
            EXPECT_EQ(pages.back()->info.width, font.GetData().scaleW);
            EXPECT_EQ(pages.back()->info.height, font.GetData().scaleH);
        }
        for (const char* text : {"0123456789", "+x:"}) {
            // The iterator gives code point 0 at the end of the text.
            for (Utf8Iterator it(text); it.GetCodePoint() != 0; it.Advance()) {
                const Brimsel::BitmapGlyph* glyph = font.FindGlyph(it.GetCodePoint());
                ASSERT_NE(glyph, nullptr) << static_cast<char>(it.GetCodePoint());
                // Has to pass before glyph->page is used as an index into pages.
                ASSERT_TRUE(font.HasPage(*glyph));
                EXPECT_GT(glyph->width, 0.0f);
                EXPECT_LE(glyph->height, 1.0f);
                // At least one pixel in the cell must be fully opaque, which a blank page or a
                // cell pointing at an empty spot would not have.
                EXPECT_EQ(MaxAlphaInside(*pages[static_cast<std::size_t>(glyph->page)], font, *glyph), 255u)
                    << static_cast<char>(it.GetCodePoint());
            }
        }
    }
}

TEST_F(PackFonts, TheTextFontCoversFrenchAndTheFaceIsPacked)
{
    Brimsel::BitmapFont font;
    ASSERT_TRUE(font.Load("fonts/font_zestrel.fnt"));
    // In order: é, è, ç, à, ô, É and the quotation marks « and ».
    for (std::uint32_t codePoint : {0xE9u, 0xE8u, 0xE7u, 0xE0u, 0xF4u, 0xC9u, 0xABu, 0xBBu})
        EXPECT_NE(font.FindGlyph(codePoint), nullptr) << codePoint;

    FileHandle face("fonts/zestrel.ttf");
    ASSERT_TRUE(face.ReadAll());
    // Guards the two bytes read below.
    ASSERT_GT(face.GetLength(), 4u);
    EXPECT_EQ(face.GetData()[0], 0);  // a TrueType face starts with version 1.0
    EXPECT_EQ(face.GetData()[1], 1);
}

}  // namespace
