/*
 * Turns marked-up text into positioned, coloured and clipped glyph quads, and quads into
 * triangle-strip corners. LayOutBitmapText converts the wrap width and clip rectangle into the
 * text's local units, lets a TextLayouter walk the text once, and derives the vertical offset from
 * where its pen ended. The layouter measures each line as it starts, because alignment and
 * justification must be known before the line's first glyph is placed.
 */
#include "engine/text/BitmapTextLayout.h"

#include <cstring>

namespace Brimsel {
namespace {

constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kLineFeed = 0x0A;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The colour a "<font color=" tag at tag sets, and where the text goes on.
// Up to six digits keep the current alpha; more give the whole word.
Colour ReadColourTag(const char* tag, Colour current, const char*& after)
{
    const char* at = tag + kFontColourTag.size();
    std::uint32_t value = 0;
    int digits = 0;
    for (; *at != '\0' && *at != '>'; ++at) {
        const int digit = HexValue(*at);
        if (digit >= 0) {
            value = (value << 4) | static_cast<std::uint32_t>(digit);
            ++digits;
        }
    }
    after = *at == '>' ? at + 1 : at;
    if (digits <= 6)
        return Colour((current.argb & 0xFF000000u) | (value & 0x00FFFFFFu));
    return Colour(value);
}

struct ClipRect {
    float left;
    float top;
    float right;
    float bottom;
};

// Cuts quad to clip, moving the texture range of each cut edge in
// proportion; false when nothing of it is left.
bool ClipQuad(BitmapGlyphQuad& quad, const ClipRect& clip)
{
    if (quad.left > clip.right || quad.right < clip.left || quad.top < clip.bottom || quad.bottom > clip.top)
        return false;
    if (quad.left < clip.left) {
        const float oldWidth = quad.right - quad.left;
        const float newWidth = quad.right - clip.left;
        // Guards the division: a quad without width keeps its texture edge.
        if (oldWidth > 0.0f)
            quad.uLeft = quad.uRight - (quad.uRight - quad.uLeft) * newWidth / oldWidth;
        quad.left = clip.left;
    }
    if (quad.right > clip.right) {
        const float oldWidth = quad.right - quad.left;
        const float newWidth = clip.right - quad.left;
        if (oldWidth > 0.0f)
            quad.uRight = quad.uLeft + (quad.uRight - quad.uLeft) * newWidth / oldWidth;
        quad.right = clip.right;
    }
    if (quad.top > clip.top) {
        const float oldHeight = quad.top - quad.bottom;
        const float newHeight = clip.top - quad.bottom;
        if (oldHeight > 0.0f)
            quad.vTop = quad.vBottom - (quad.vBottom - quad.vTop) * newHeight / oldHeight;
        quad.top = clip.top;
    }
    if (quad.bottom < clip.bottom) {
        const float oldHeight = quad.top - quad.bottom;
        const float newHeight = quad.top - clip.bottom;
        if (oldHeight > 0.0f)
            quad.vBottom = quad.vTop + (quad.vBottom - quad.vTop) * newHeight / oldHeight;
        quad.bottom = clip.bottom;
    }
    return true;
}

// Holds the pen and the current line's offset and extra spacing for one text; create a new one per
// layout, as Run does not reset the pen.
class TextLayouter {
public:
    TextLayouter(const BitmapFont& font, int flags, float lineSpacing, float wrapWidth)
        : m_font(font),
          m_align(flags & kTextAlignMask),
          m_justify((flags & kTextJustify) != 0),
          m_lineSpacing(lineSpacing),
          m_wrapWidth(wrapWidth)
    {}

    // The offset (and justification space) of the line starting at line.
    void StartLine(Utf8Iterator line)
    {
        if (m_align == kTextAlignRight || m_align == kTextAlignCentre) {
            m_offset = m_wrapWidth - m_font.MeasureLine(line, m_wrapWidth, m_justify ? &m_extra : nullptr);
            if (m_align == kTextAlignCentre)
                m_offset *= 0.5f;
        } else if (m_align == 1) {
            m_offset = 0.0f;
            if (m_justify)
                m_font.MeasureLine(line, m_wrapWidth, &m_extra);
        }
    }

    // Expects zero-terminated text, since the tag handling searches it with C string functions.
    // pendingBreak is compared by address, which works because the iterators rebuilt after a tag
    // still point into the same text.
    void Run(Utf8Iterator text, Colour colour, const ClipRect* clip, std::vector<BitmapGlyphQuad>& quads)
    {
        StartLine(text);
        Colour current = colour;
        const char* pendingBreak = nullptr;
        while (const std::uint32_t cp = text.GetCodePoint()) {
            const char* at = text.GetCurrent();
            if (cp == kLineFeed || (pendingBreak && at == pendingBreak)) {
                // The space at a wrap point is consumed here, so it neither starts the new line
                // nor counts when that line is measured.
                if (cp == kSpace)
                    text.Advance();
                // At a line feed, text itself stays put and only a copy moves on, so that the new
                // line is measured from its first character.
                Utf8Iterator line = text;
                if (cp == kLineFeed)
                    line.Advance();
                StartLine(line);
                pendingBreak = nullptr;
                m_penX = 0.0f;
                m_penY -= m_lineSpacing;
                // After a break the character now current is handled afresh;
                // a line feed goes on as a character without a glyph.
                if (cp != kLineFeed)
                    continue;
            }
            // Tags are handled before break search and placement, so they take no width.
            if (cp == '<' && StartsWithNoCase(at, kFontColourTag)) {
                const char* after = nullptr;
                current = ReadColourTag(at, current, after);
                text = Utf8Iterator(after);
                continue;
            }
            if (cp == '<' && StartsWithNoCase(at, kFontCloseTag)) {
                // Returns to the colour of the whole text, not to that of an enclosing tag: colour
                // tags do not nest.
                current = colour;
                const char* close = std::strchr(at, '>');
                text = Utf8Iterator(close ? close + 1 : at + std::strlen(at));
                continue;
            }
            const BitmapGlyph* glyph = cp == kLineFeed ? nullptr : m_font.FindGlyph(cp);
            // A break found once is kept until the pen gets there; while none is known, the search
            // repeats at each character.
            if (!pendingBreak) {
                pendingBreak = m_font.FindLineBreak(text, m_penX, m_wrapWidth, 1.0f, m_extra);
                // The break is at this very character, so go round again and let the branch above
                // start the new line before anything is placed.
                if (pendingBreak == at)
                    continue;
            }
            if (glyph) {
                PlaceGlyph(*glyph, current, clip, quads);
                // Justification widens a space three times as much as other glyphs: with m_extra
                // 0.1 and an advance of 0.25, a space moves the pen 0.55 and a letter 0.35. The
                // pen moves even when PlaceGlyph added nothing.
                m_penX += glyph->xadvance + m_extra * (cp == kSpace ? 3.0f : 1.0f);
            }
            text.Advance();
        }
    }

    // The top of the last line: 0 for a single line, lower by the line spacing for each break.
    float GetPenY() const { return m_penY; }

private:
    void PlaceGlyph(const BitmapGlyph& glyph, Colour colour, const ClipRect* clip,
                    std::vector<BitmapGlyphQuad>& quads) const
    {
        // An image-less glyph (a space) would only add a degenerate quad.
        if (!m_font.HasPage(glyph) || !(glyph.width > 0.0f) || !(glyph.height > 0.0f))
            return;
        BitmapGlyphQuad quad = GlyphQuadAt(m_font.GetData(), glyph, glyph.xoffset + m_penX + m_offset,
                                           m_penY - glyph.yoffset * m_lineSpacing, m_lineSpacing);
        quad.page = glyph.page & 0xFF;
        quad.argb = colour.argb;
        if (clip && !ClipQuad(quad, *clip))
            return;
        quads.push_back(quad);
    }

    const BitmapFont& m_font;
    int m_align;
    bool m_justify;
    float m_lineSpacing;
    float m_wrapWidth;
    float m_penX = 0.0f;
    float m_penY = 0.0f;
    float m_offset = 0.0f;
    float m_extra = 0.0f;
};

}  // namespace

void LayOutBitmapText(const BitmapFont& font, Utf8Iterator text, Vector3 position, Colour colour, float scale,
                      int flags, float lineSpacing, const float* clip, float wrapWidth, float boxHeight,
                      BitmapTextLayout& layout)
{
    // Reset ahead of the early return, so empty text cannot leave the previous layout's quads in
    // place.
    layout.quads.clear();
    layout.verticalOffset = 0.0f;
    if (text.GetCodePoint() == 0)
        return;

    ClipRect localClip{};
    if (clip) {
        // Undoes position and scale to reach the units the quads are built in. scale must not be
        // 0, and a negative one would swap the edges ClipQuad compares.
        localClip = ClipRect{(clip[0] - position.x) / scale, (clip[1] - position.y) / scale,
                             (clip[2] - position.x) / scale, (clip[3] - position.y) / scale};
    }
    TextLayouter layouter(font, flags, lineSpacing, wrapWidth / scale);
    layouter.Run(text, colour, clip ? &localClip : nullptr, layout.quads);

    if (flags & (kTextVerticalCentre | kTextVerticalBottom)) {
        const float blockHeight = layouter.GetPenY() - lineSpacing;  // negative
        const float box = boxHeight / (scale * lineSpacing);
        // With line spacing 1, two lines leave the pen at -1 and a block height of -2. A box of
        // 100 at scale 20 is 5 high, so bottom alignment shifts by -5 + 2 = -3 and centring by
        // half of that, -1.5. Centring wins when both flags are set.
        layout.verticalOffset = (-box - blockHeight) * ((flags & kTextVerticalCentre) ? 0.5f : 1.0f);
    }
}

BitmapGlyphQuad GlyphQuadAt(const BitmapFontData& data, const BitmapGlyph& glyph, float left, float top,
                            float lineSpacing)
{
    BitmapGlyphQuad quad;
    quad.left = left;
    quad.top = top;
    quad.right = left + glyph.width;
    quad.bottom = top - glyph.height * lineSpacing;
    quad.uLeft = glyph.u;
    // Multiplying by the line height turns the width back into pixels: 0.5 * 32 / 256 spans 0.0625
    // of the page. Line spacing stretches only the quad, never the texture range.
    quad.uRight = glyph.u + glyph.width * data.lineHeight / static_cast<float>(data.scaleW);
    quad.vTop = glyph.v;
    quad.vBottom = glyph.v + glyph.height * data.lineHeight / static_cast<float>(data.scaleH);
    return quad;
}

void AppendGlyphStrip(std::vector<GlyphStripCorner>& page, const BitmapGlyphQuad& quad)
{
    const GlyphStripCorner leftBottom{quad.left, quad.bottom, quad.uLeft, quad.vBottom};
    const GlyphStripCorner leftTop{quad.left, quad.top, quad.uLeft, quad.vTop};
    const GlyphStripCorner rightBottom{quad.right, quad.bottom, quad.uRight, quad.vBottom};
    const GlyphStripCorner rightTop{quad.right, quad.top, quad.uRight, quad.vTop};
    // Replaces the previous glyph's spare corner. Together with the repeated right-top, this makes
    // all triangles between two glyphs zero-area, and six corners per glyph, an even number, keep
    // the winding the same for each.
    if (!page.empty())
        page.back() = leftBottom;
    page.insert(page.end(), {leftBottom, leftTop, rightBottom, rightTop, rightTop, rightTop});
}

}  // namespace Brimsel
