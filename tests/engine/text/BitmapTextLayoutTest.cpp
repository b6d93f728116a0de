#include "engine/text/BitmapTextLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Brimsel;

// Line height 10 px: every printable character is 8 x 10 px at xoffset 1
// and advances 10 px (one unit); the space advances 5 px and has no image.
// Glyph '#' sits on page 3, which the font lacks.
BitmapFont MakeFont()
{
    std::string text = "common lineHeight=10 base=8 scaleW=100 scaleH=50 pages=1\r\n"
                       "page id=0 file=\"test_0.png\"\r\nchars count=200\r\n"
                       "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\r\n";
    for (int id = 33; id < 127; ++id) {
        text += "char id=" + std::to_string(id) + " x=" + std::to_string(id % 10 * 10) +
            " y=20 width=8 height=10 xoffset=1 yoffset=0 xadvance=10 page=" + (id == '#' ? "3" : "0") + "\r\n";
    }
    BitmapFont font;
    EXPECT_TRUE(font.LoadFromText(text));
    return font;
}

const BitmapFont& Font()
{
    static const BitmapFont font = MakeFont();
    return font;
}

struct Layout {
    std::vector<BitmapGlyphQuad> quads;
    float verticalOffset;
};

Layout LayOut(const char* text, int flags = 0, float wrapWidth = 0.0f, std::uint32_t argb = 0xFFFFFFFF,
              const float* clip = nullptr, float scale = 1.0f, float boxHeight = 0.0f, Vector3 position = {})
{
    BitmapTextLayout layout;
    LayOutBitmapText(Font(), Utf8Iterator(text), position, Colour(argb), scale, flags, 1.0f, clip, wrapWidth, boxHeight,
                     layout);
    return {layout.quads, layout.verticalOffset};
}

// The pen position a quad was placed at (its left edge less the xoffset).
float PenOf(const BitmapGlyphQuad& quad) { return quad.left - 0.1f; }

TEST(BitmapTextMeasure, WidthsHeightsAndTheFirstLine)
{
    const BitmapFont& font = Font();
    EXPECT_FLOAT_EQ(font.MeasureWidth(Utf8Iterator("abc de")), 5.5f);
    EXPECT_FLOAT_EQ(font.MeasureWidth(Utf8Iterator("ab\ncdef")), 2.0f);
    EXPECT_FLOAT_EQ(font.MeasureWidth(Utf8Iterator("<font color=ff>a")), 15.5f);  // markup counts as characters
    EXPECT_FLOAT_EQ(font.MeasureWidth(Utf8Iterator("a\xF0\x9F\x98\x80"
                                                   "b")),
                    2.0f);  // no glyph, no width
    EXPECT_FLOAT_EQ(font.MeasureWidth(Utf8Iterator("")), 0.0f);

    for (float wrap : {0.0f, 3.0f, 100.0f})
        EXPECT_FLOAT_EQ(font.MeasureHeight(Utf8Iterator("\n"), 2.0f, wrap), 4.0f) << wrap;
    EXPECT_FLOAT_EQ(font.MeasureHeight(Utf8Iterator("aaa bbb ccc"), 1.0f, 8.0f), 2.0f);
    EXPECT_FLOAT_EQ(font.MeasureHeight(Utf8Iterator("aaa bbb ccc"), 2.0f, 16.0f), 4.0f);
    EXPECT_FLOAT_EQ(font.MeasureHeight(Utf8Iterator("aaa\nbbb ccc"), 1.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(font.MeasureHeight(Utf8Iterator("abcdefghij"), 1.0f, 4.0f), 2.0f);

    BitmapFont empty;
    EXPECT_FLOAT_EQ(empty.MeasureWidth(Utf8Iterator("abc")), 0.0f);
    EXPECT_FLOAT_EQ(empty.MeasureHeight(Utf8Iterator("abc"), 3.0f, 0.0f), 3.0f);
}

TEST(BitmapTextMeasure, LineBreakDecisions)
{
    const BitmapFont& font = Font();
    const char* text = " bbb";
    struct Case {
        float penX;
        float wrap;
        bool breaks;
    };
    const Case cases[] = {
        {4.0f, 8.0f, false},  // 4 + 0.5 + 3 fits
        {5.0f, 8.0f, true},  // overflows, and " bbb" fits a line of its own
        {5.0f, 3.0f, false},  // would not fit a line of its own either
        {5.0f, 0.0f, false},  // no wrapping
    };
    for (const Case& c : cases) {
        const char* found = font.FindLineBreak(Utf8Iterator(text), c.penX, c.wrap, 1.0f, 0.0f);
        EXPECT_EQ(found, c.breaks ? text : nullptr) << c.penX << ' ' << c.wrap;
    }
    // Spacing widens a space three times as much as other glyphs: 4 + (0.5 + 3x) + 3 x (1 + x).
    EXPECT_EQ(font.FindLineBreak(Utf8Iterator(text), 4.0f, 8.0f, 1.0f, 0.08f), nullptr);
    EXPECT_EQ(font.FindLineBreak(Utf8Iterator(text), 4.0f, 8.0f, 1.0f, 0.09f), text);
    // The scale multiplies the word's width, not the pen.
    EXPECT_EQ(font.FindLineBreak(Utf8Iterator(text), 0.5f, 8.0f, 2.0f, 0.0f), nullptr);
    EXPECT_EQ(font.FindLineBreak(Utf8Iterator(text), 1.5f, 8.0f, 2.0f, 0.0f), text);

    // Markup of either tag kind is stepped over without width.
    const char* tagged = " <font size=3>bb</font>";
    EXPECT_EQ(font.FindLineBreak(Utf8Iterator(tagged), 6.0f, 8.0f, 1.0f, 0.0f), tagged);
    // A line feed ends the word being measured.
    EXPECT_EQ(font.FindLineBreak(Utf8Iterator(" b\nccccc"), 6.0f, 8.0f, 1.0f, 0.0f), nullptr);
}

TEST(BitmapTextLayout, WrapsLinesAndSplitsOverlongWords)
{
    // "aaa bbb" is 6.5 wide; the space at the break is stepped over.
    const Layout wrapped = LayOut("aaa bbb ccc", 0, 8.0f);
    ASSERT_EQ(wrapped.quads.size(), 9u);
    EXPECT_FLOAT_EQ(PenOf(wrapped.quads[5]), 5.5f);
    EXPECT_FLOAT_EQ(wrapped.quads[5].top, 0.0f);
    EXPECT_FLOAT_EQ(PenOf(wrapped.quads[6]), 0.0f);
    EXPECT_FLOAT_EQ(wrapped.quads[6].top, -1.0f);
    EXPECT_FLOAT_EQ(wrapped.quads[6].bottom, -2.0f);

    // Split at the first character from which the rest fits one line; the
    // first part overhangs the wrap width.
    const Layout split = LayOut("abcdefghij", 0, 4.0f);
    ASSERT_EQ(split.quads.size(), 10u);
    EXPECT_FLOAT_EQ(split.quads[5].top, 0.0f);
    EXPECT_FLOAT_EQ(PenOf(split.quads[5]), 5.0f);
    EXPECT_FLOAT_EQ(split.quads[6].top, -1.0f);
    EXPECT_FLOAT_EQ(PenOf(split.quads[6]), 0.0f);

    const Layout feeds = LayOut("a\n\nb");
    ASSERT_EQ(feeds.quads.size(), 2u);
    EXPECT_FLOAT_EQ(feeds.quads[1].top, -2.0f);
    EXPECT_FLOAT_EQ(PenOf(feeds.quads[1]), 0.0f);
}

TEST(BitmapTextLayout, AlignmentAndJustification)
{
    // Right, centre: each line placed within the wrap width.
    const Layout right = LayOut("aaa bbb ccc", 2, 8.0f);
    EXPECT_FLOAT_EQ(PenOf(right.quads[0]), 1.5f);
    EXPECT_FLOAT_EQ(PenOf(right.quads[6]), 5.0f);
    const Layout centre = LayOut("aaa bbb ccc", 3, 8.0f);
    EXPECT_FLOAT_EQ(PenOf(centre.quads[0]), 0.75f);
    EXPECT_FLOAT_EQ(PenOf(centre.quads[6]), 2.5f);

    // A wrapped line fuller than 3/4 of the width spreads to it, spaces
    // taking three shares; the last line stays as it is.
    const float extra = 1.5f / 9.0f;
    const Layout justified = LayOut("aaa bbb ccc", 1 | kTextJustify, 8.0f);
    ASSERT_EQ(justified.quads.size(), 9u);
    EXPECT_FLOAT_EQ(PenOf(justified.quads[3]), 3.0f + 3.0f * extra + 0.5f + 3.0f * extra);
    EXPECT_NEAR(PenOf(justified.quads[5]) + 1.0f + extra, 8.0f, 1e-5f);
    EXPECT_FLOAT_EQ(PenOf(justified.quads[7]), 1.0f);

    const Layout justifiedRight = LayOut("aaa bbb ccc", 2 | kTextJustify, 8.0f);
    EXPECT_FLOAT_EQ(PenOf(justifiedRight.quads[0]), 0.0f);
    EXPECT_FLOAT_EQ(PenOf(justifiedRight.quads[6]), 5.0f);

    // Lines no fuller than 3/4, and alignment 0, are never justified.
    const Layout narrow = LayOut("aa bbbbbb", 1 | kTextJustify, 8.0f);
    EXPECT_FLOAT_EQ(PenOf(narrow.quads[1]), 1.0f);
    const Layout plain = LayOut("aaa bbb ccc", 0, 8.0f);
    const Layout plainJustify = LayOut("aaa bbb ccc", kTextJustify, 8.0f);
    ASSERT_EQ(plain.quads.size(), plainJustify.quads.size());
    for (std::size_t i = 0; i < plain.quads.size(); ++i)
        EXPECT_FLOAT_EQ(plain.quads[i].left, plainJustify.quads[i].left) << i;
}

TEST(BitmapTextLayout, VerticalAlignmentInTheBox)
{
    // Two lines in a box 10 lines high at scale 2 (box = 20 units).
    EXPECT_FLOAT_EQ(LayOut("a\nb", 0, 0.0f, ~0u, nullptr, 2.0f, 20.0f).verticalOffset, 0.0f);
    EXPECT_FLOAT_EQ(LayOut("a\nb", kTextVerticalBottom, 0.0f, ~0u, nullptr, 2.0f, 20.0f).verticalOffset, -8.0f);
    EXPECT_FLOAT_EQ(LayOut("a\nb", kTextVerticalCentre, 0.0f, ~0u, nullptr, 2.0f, 20.0f).verticalOffset, -4.0f);
    EXPECT_FLOAT_EQ(LayOut("a\nb", 0xC, 0.0f, ~0u, nullptr, 2.0f, 20.0f).verticalOffset, -4.0f);
}

TEST(BitmapTextLayout, ColourMarkup)
{
    struct Case {
        const char* text;
        std::vector<std::uint32_t> colours;
    };
    const Case cases[] = {
        {"<font color=ff0000>a</font>b", {0x80FF0000, 0x80112233}},
        {"<FONT COLOR=#00ff00>a", {0x8000FF00}},
        {"<font color=40ff0000>a", {0x40FF0000}},
        {"<font color=ff0000>a<font color=0000ff>b</font>c", {0x80FF0000, 0x800000FF, 0x80112233}},
        {"<font color=ff", {}},  // cut off: nothing left to draw
    };
    for (const Case& c : cases) {
        const Layout layout = LayOut(c.text, 0, 0.0f, 0x80112233);
        ASSERT_EQ(layout.quads.size(), c.colours.size()) << c.text;
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            EXPECT_EQ(layout.quads[i].argb, c.colours[i]) << c.text << " glyph " << i;
            EXPECT_FLOAT_EQ(PenOf(layout.quads[i]), static_cast<float>(i)) << c.text << " glyph " << i;
        }
    }
    // Any other tag is drawn as its characters.
    EXPECT_EQ(LayOut("<font size=3>x").quads.size(), 13u);  // the space has no image
    EXPECT_EQ(LayOut("a<b").quads.size(), 3u);
}

TEST(BitmapTextLayout, ClippingCutsQuadsAndTheirTexture)
{
    // Clip in caller units: position (10, 20), scale 2; local x from 0.3 to
    // 1.6, y from -0.5 to 5.
    const float clip[4] = {10.6f, 30.0f, 13.2f, 19.0f};
    const Layout clipped = LayOut("abc", 0, 0.0f, ~0u, clip, 2.0f, 0.0f, Vector3{10.0f, 20.0f, 0.0f});
    ASSERT_EQ(clipped.quads.size(), 2u);  // 'c' starts at 2.1, wholly outside
    const BitmapGlyphQuad& a = clipped.quads[0];
    EXPECT_NEAR(a.left, 0.3f, 1e-5f);
    EXPECT_NEAR(a.right, 0.9f, 1e-5f);
    EXPECT_NEAR(a.bottom, -0.5f, 1e-5f);
    EXPECT_NEAR(a.top, 0.0f, 1e-5f);
    // 'a' is 97: u from 0.7 to 0.78 on a 100 px page; 0.2 of 0.8 cut off.
    EXPECT_NEAR(a.uLeft, 0.72f, 1e-5f);
    EXPECT_NEAR(a.uRight, 0.78f, 1e-5f);
    EXPECT_NEAR(a.vTop, 0.4f, 1e-5f);
    EXPECT_NEAR(a.vBottom, 0.5f, 1e-5f);
    const BitmapGlyphQuad& b = clipped.quads[1];
    EXPECT_NEAR(b.left, 1.1f, 1e-5f);
    EXPECT_NEAR(b.right, 1.6f, 1e-5f);
    EXPECT_NEAR(b.uRight, 0.8f + 0.08f * 5.0f / 8.0f, 1e-5f);

    // A glyph wholly outside still moves the pen.
    const float leftOut[4] = {1.05f, 10.0f, 10.0f, -10.0f};
    const Layout skipped = LayOut("ab", 0, 0.0f, ~0u, leftOut);
    ASSERT_EQ(skipped.quads.size(), 1u);
    EXPECT_NEAR(skipped.quads[0].left, 1.1f, 1e-5f);
}

TEST(BitmapTextLayout, GlyphsOnMissingPagesAndWithoutGlyphs)
{
    // '#' names page 3 of a one-page font: not placed, but it advances.
    const Layout missingPage = LayOut("a#b");
    ASSERT_EQ(missingPage.quads.size(), 2u);
    EXPECT_FLOAT_EQ(PenOf(missingPage.quads[1]), 2.0f);
    // A character without a glyph is skipped without moving the pen.
    const Layout noGlyph = LayOut("a\xC3\xA9"
                                  "b");
    ASSERT_EQ(noGlyph.quads.size(), 2u);
    EXPECT_FLOAT_EQ(PenOf(noGlyph.quads[1]), 1.0f);
    EXPECT_TRUE(LayOut("").quads.empty());

    BitmapFont empty;
    BitmapTextLayout layout;
    LayOutBitmapText(empty, Utf8Iterator("abc"), {}, Colour(), 1.0f, 3, 1.0f, nullptr, 10.0f, 0.0f, layout);
    EXPECT_TRUE(layout.quads.empty());
}

TEST(BitmapTextLayout, GlyphStripsJoinThroughDegenerateCorners)
{
    const Layout layout = LayOut("ab");
    std::vector<GlyphStripCorner> page;
    for (const BitmapGlyphQuad& quad : layout.quads)
        AppendGlyphStrip(page, quad);
    ASSERT_EQ(page.size(), 12u);
    const BitmapGlyphQuad& a = layout.quads[0];
    const BitmapGlyphQuad& b = layout.quads[1];
    EXPECT_EQ(page[0].x, a.left);
    EXPECT_EQ(page[0].y, a.bottom);
    EXPECT_EQ(page[1].y, a.top);
    EXPECT_EQ(page[3].x, a.right);
    EXPECT_EQ(page[4].x, page[3].x);
    EXPECT_EQ(page[5].x, b.left);  // the first glyph's join takes the next one's first corner
    EXPECT_EQ(page[5].y, b.bottom);
    EXPECT_EQ(page[6].x, page[5].x);
    EXPECT_EQ(page[11].x, page[9].x);
    EXPECT_EQ(page[11].v, page[9].v);
}

}  // namespace
