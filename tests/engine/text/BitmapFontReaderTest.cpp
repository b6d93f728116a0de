/*
 * Feeds the font reader small font descriptions written as text and checks the glyphs, pages and
 * kernings that come out. Most tests pass a string straight to LoadFromText; the last one goes
 * through a mounted folder and Load. Positions are divided by the texture size and the other glyph
 * measures by the line height, so the "common" line has to come before the glyphs that depend on
 * it. Damaged input either fails the whole load and leaves the font empty, or costs just the lines
 * that are wrong.
 */
#include "engine/text/BitmapFont.h"

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Brimsel::BitmapFont;
using Brimsel::BitmapGlyph;

// Joins lines with the given line end.
std::string Lines(std::initializer_list<std::string> lines, const std::string& end = "\r\n")
{
    // The line end follows the last line too: "a" and "b" become "a\r\nb\r\n".
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

const std::string kInfo = "info face=\"Test Sans\" size=32 bold=0 padding=0,0,0,0 spacing=1,1";
// With these sizes the expected quotients are exact in floating point: 16 / 32 is 0.5 and 64 / 256
// is 0.25.
const std::string kCommon = "common lineHeight=32 base=26 scaleW=256 scaleH=128 pages=2 packed=0";

// One glyph on each of two pages and a space without a size, with uneven gaps between the fields
// that the reader has to skip.
std::string ValidFont(const std::string& end = "\r\n")
{
    return Lines(
        {kInfo, kCommon, "page id=0 file=\"font_0.png\"", "page id=1 file=\"font_1\"", "chars count=3",
         "char id=65   x=64   y=32   width=16   height=24   xoffset=-2   yoffset=4    xadvance=20   page=0  chnl=15",
         "char id=9786 x=0 y=0 width=32 height=32 xoffset=0 yoffset=0 xadvance=32 page=1 chnl=15",
         "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15", "kernings count=1",
         "kerning first=65 second=86 amount=-3"},
        end);
}

TEST(BitmapFontReader, ReadsGlyphsNormalisedByLineHeightAndPageNames)
{
    for (const char* end : {"\r\n", "\n"}) {
        BitmapFont font;
        ASSERT_TRUE(font.LoadFromText(ValidFont(end))) << "line end " << (end[0] == '\r' ? "CR LF" : "LF");
        ASSERT_EQ(font.GetGlyphCount(), 3);
        ASSERT_EQ(font.GetPageCount(), 2);
        // The ending .png becomes .tex, while a name without a full stop, as on page 1, is kept
        // unchanged.
        EXPECT_EQ(font.GetPageFile(0), "font_0.tex");
        EXPECT_EQ(font.GetPageFile(1), "font_1");
        EXPECT_EQ(font.GetData().lineHeight, 32.0f);

        const BitmapGlyph* a = font.FindGlyph('A');
        ASSERT_NE(a, nullptr);
        // u is divided by scaleW and v by scaleH. The rest goes by lineHeight: height 24 / 32 =
        // 0.75, yoffset 4 / 32 = 0.125, xadvance 20 / 32 = 0.625.
        EXPECT_FLOAT_EQ(a->u, 64.0f / 256.0f);
        EXPECT_FLOAT_EQ(a->v, 32.0f / 128.0f);
        EXPECT_FLOAT_EQ(a->width, 0.5f);
        EXPECT_FLOAT_EQ(a->height, 0.75f);
        EXPECT_FLOAT_EQ(a->xoffset, -2.0f / 32.0f);
        EXPECT_FLOAT_EQ(a->yoffset, 0.125f);
        EXPECT_FLOAT_EQ(a->xadvance, 0.625f);

        const BitmapGlyph* smile = font.FindGlyph(9786);  // found by search, not the direct table
        ASSERT_NE(smile, nullptr);
        EXPECT_EQ(smile->page, 1);
        EXPECT_EQ(font.FindGlyph('B'), nullptr);

        ASSERT_EQ(font.GetData().kernings.size(), 1u);
        EXPECT_EQ(font.GetData().kernings[0].second, 86);
        // Kerning amounts stay in the file's pixels, unlike the glyph measures, so code that uses
        // them has to divide by the line height itself.
        EXPECT_EQ(font.GetData().kernings[0].amount, -3.0f);
    }
}

TEST(BitmapFontReader, IdsMatchOnTheirLow16Bits)
{
    BitmapFont font;
    ASSERT_TRUE(font.LoadFromText(Lines({"common lineHeight=10 scaleW=64 scaleH=64 pages=1", "chars count=1",
                                         "char id=65601 xadvance=10"})));  // 0x10041
    // 65601 is 65536 + 65, and its low 16 bits are 65, the code of 'A'. The code point asked for
    // is not cut down in the same way, so 0x10041 finds nothing.
    EXPECT_NE(font.FindGlyph('A'), nullptr);
    EXPECT_EQ(font.FindGlyph(0x10041), nullptr);
}

// Each row is a damaged or unusual file; none may crash or read out of
// bounds, and each ends in the stated state.
TEST(BitmapFontReader, DamagedFilesAreRefusedOrTheirBadPartsSkipped)
{
    const std::string common = "common lineHeight=10 scaleW=64 scaleH=64 pages=1";
    // Expected results: whether the load succeeds, and the glyph and page counts left afterwards,
    // which are 0 for a refused file.
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        int glyphs;
        int pages;
    };
    // Negative counts and too many pages refuse the file. A glyph line is dropped if it comes
    // before the "chars" or "common" line, exceeds the declared count, or has no usable sizes to
    // divide by. The page count comes from "pages=" and not from the page lines, so it is 1 even
    // where no page line follows. A huge glyph count must not be trusted as an amount to allocate.
    const Case cases[] = {
        {"empty file", "", true, 0, 0},
        {"negative glyph count", Lines({common, "chars count=-1", "char id=65 xadvance=10"}), false, 0, 0},
        {"negative kerning count", Lines({common, "kernings count=-5"}), false, 0, 0},
        {"page count beyond what glyphs can address", Lines({"common lineHeight=10 scaleW=64 scaleH=64 pages=100000"}),
         false, 0, 0},
        {"negative page count", Lines({"common pages=-1"}), false, 0, 0},
        {"huge glyph count with few lines", Lines({common, "chars count=2000000000", "char id=65 xadvance=10"}), true,
         1, 1},
        {"more glyph lines than counted", Lines({common, "chars count=1", "char id=65", "char id=66"}), true, 1, 1},
        {"glyphs before any chars line", Lines({common, "char id=65", "chars count=1"}), true, 0, 1},
        {"second chars line ignored", Lines({common, "chars count=1", "chars count=5", "char id=65", "char id=66"}),
         true, 1, 1},
        {"glyphs before the sizes", Lines({"chars count=1", "char id=65 xadvance=10", common}), true, 0, 1},
        {"zero line height", Lines({"common lineHeight=0 scaleW=64 scaleH=64 pages=1", "chars count=1", "char id=65"}),
         true, 0, 1},
        {"negative texture size", Lines({"common lineHeight=10 scaleW=-64 scaleH=64", "chars count=1", "char id=65"}),
         true, 0, 0},
        {"more page lines than pages", Lines({common, "page id=0 file=\"a.png\"", "page id=1 file=\"b.png\""}), true, 0,
         1},
        {"negative glyph id", Lines({common, "chars count=1", "char id=-5 xadvance=10"}), true, 1, 1},
        {"cut off in the middle of a line", Lines({common, "chars count=2", "char id=65 xadvance=10"}) + "char id=66 x",
         true, 2, 1},
        {"unterminated quote", Lines({"common pages=1", "page id=0 file=\"abc"}), true, 0, 1},
        {"embedded zero ends the text", common + "\r\n" + std::string(1, '\0') + "chars count=1\r\nchar id=65\r\n",
         true, 0, 1},
    };
    for (const Case& c : cases) {
        // A new font for each row, so nothing left by the row before can pass for a result.
        BitmapFont font;
        EXPECT_EQ(font.LoadFromText(c.text), c.loads) << c.what;
        EXPECT_EQ(font.GetGlyphCount(), c.glyphs) << c.what;
        EXPECT_EQ(font.GetPageCount(), c.pages) << c.what;
    }
}

TEST(BitmapFontReader, ValuesThatAreNotPlainIntegersAreIgnored)
{
    BitmapFont font;
    // 1.5 has a fraction, 3x has a trailing letter and 99999999999 does not fit in 32 bits, so
    // these fields stay 0. A negative height is a plain integer and is kept: -4 / 10 = -0.4.
    ASSERT_TRUE(font.LoadFromText(Lines({"common lineHeight=10 scaleW=64 scaleH=64 pages=1", "chars count=1",
                                         "char id=65 x=1.5 y=3x width=99999999999 height=-4 xadvance=20"})));
    const BitmapGlyph* a = font.FindGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->u, 0.0f);
    EXPECT_EQ(a->v, 0.0f);
    EXPECT_EQ(a->width, 0.0f);
    EXPECT_FLOAT_EQ(a->height, -0.4f);
    EXPECT_FLOAT_EQ(a->xadvance, 2.0f);
}

TEST(BitmapFontReader, PageNameEndsAtItsFirstFullStop)
{
    BitmapFont font;
    // Page names need no texture sizes, so "pages=3" is enough here.
    ASSERT_TRUE(font.LoadFromText(Lines({"common pages=3", "page id=0 file=\"fonts/numbers_0.png\"",
                                         "page id=1 file=\"a.b.c\"", "page id=2 file=\"../up.png\""})));
    // The cut is made at the first full stop of the whole string, so a folder before it survives.
    // "../up.png" starts with one, which leaves nothing but the new ending.
    EXPECT_EQ(font.GetPageFile(0), "fonts/numbers_0.tex");
    EXPECT_EQ(font.GetPageFile(1), "a.tex");
    EXPECT_EQ(font.GetPageFile(2), ".tex");
}

TEST(BitmapFontReader, LoadReadsThroughTheFileSystemsAndUnloadEmpties)
{
    const TempFolder folder;
    WriteBytes(folder / "fonts/test.fnt", ValidFont());
    // Declared after the folder, so the mount is gone before the folder is.
    const MountedFolder mounted(folder.Path());

    BitmapFont font;
    EXPECT_TRUE(font.Load("fonts/test.fnt"));
    EXPECT_EQ(font.GetGlyphCount(), 3);
    font.Unload();
    EXPECT_EQ(font.GetGlyphCount(), 0);
    EXPECT_EQ(font.GetPageCount(), 0);
    EXPECT_EQ(font.FindGlyph('A'), nullptr);

    ASSERT_TRUE(font.Load("fonts/test.fnt"));
    // A failed load also drops what was loaded before: the three glyphs from the line above must
    // not remain.
    EXPECT_FALSE(font.Load("fonts/missing.fnt"));
    EXPECT_EQ(font.GetGlyphCount(), 0);
}

}  // namespace
