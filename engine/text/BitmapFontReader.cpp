/*
 * Turns the text form of a bitmap font into BitmapFontData in one forward pass. ReadBitmapFontText
 * cuts the text into lines and hands each to a FontTextReader, which picks a handler by the line's
 * first word; the handlers pull key=value pairs out through LineTokens. Order in the text matters:
 * the sizes must come before the glyphs, the page count before the page lines, and a count line
 * before the records it limits. The caller's data is filled in place and emptied again when a line
 * is rejected.
 */
#include "engine/text/BitmapFontReader.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Brimsel {
namespace {

enum class LineKind { Page, Chars, Char, Kernings, Kerning, Other };

// Matches plain prefixes at the very start of the line, so an indented "char" line counts as
// Other.
LineKind KindOf(std::string_view line)
{
    // Longer words first: "chars" also starts with "char".
    if (line.starts_with("chars"))
        return LineKind::Chars;
    if (line.starts_with("char"))
        return LineKind::Char;
    // Same order rule as above: each "kernings" line also starts with "kerning".
    if (line.starts_with("kernings"))
        return LineKind::Kernings;
    if (line.starts_with("kerning"))
        return LineKind::Kerning;
    if (line.starts_with("page"))
        return LineKind::Page;
    // Blank lines end up here too; they hold no pairs, so ReadCommon accepts them unchanged.
    return LineKind::Other;
}

// key is a view into the line and lives no longer than the line's text; text is a copy of its own
// because ".tex" may be added to it. number means something only when kind is Number.
struct Token {
    enum class Kind { Ignored, Number, Text };

    std::string_view key;
    Kind kind = Kind::Ignored;
    std::int32_t number = 0;
    std::string text;
};

// The key=value pairs of one line, left to right. A key is the word before
// '=' back to the preceding space. A number is an optional '-' and decimal
// digits ended by a space or the line end; anything else (or a number that
// does not fit 32 bits) is ignored. A quoted text ends at its closing mark
// or at its first full stop, which turns "name.png" into "name.tex".
class LineTokens {
public:
    explicit LineTokens(std::string_view line) : m_line(line) {}

    bool Next(Token& token)
    {
        const std::size_t equals = m_line.find('=', m_position);
        if (equals == std::string_view::npos)
            return false;
        // Walks back to a space, not to the end of the previous value, so in "chars count=95" the
        // key is "count" and the leading word drops out.
        std::size_t keyStart = equals;
        while (keyStart > 0 && m_line[keyStart - 1] != ' ')
            --keyStart;
        // ReadNumber leaves kind alone when it rejects a value, so the reset is what makes such a
        // pair Ignored instead of keeping the previous pair's kind.
        token = Token{};
        token.key = m_line.substr(keyStart, equals - keyStart);
        m_position = equals + 1;
        if (m_position < m_line.size() && m_line[m_position] == '"')
            ReadText(token);
        else
            ReadNumber(token);
        return true;
    }

private:
    void ReadText(Token& token)
    {
        const std::size_t start = m_position + 1;
        // For "arial.png" this stops at the full stop and yields "arial.tex"; the leftover png" is
        // passed over because the next search looks for '='. With neither mark present, the rest
        // of the line is the text.
        const std::size_t end = m_line.find_first_of("\".", start);
        token.kind = Token::Kind::Text;
        if (end == std::string_view::npos) {
            token.text = std::string(m_line.substr(start));
            m_position = m_line.size();
            return;
        }
        token.text = std::string(m_line.substr(start, end - start));
        if (m_line[end] == '.')
            token.text += ".tex";
        m_position = end + 1;
    }

    void ReadNumber(Token& token)
    {
        std::size_t at = m_position;
        const bool negative = at < m_line.size() && m_line[at] == '-';
        if (negative)
            ++at;
        const std::size_t digitsStart = at;
        std::int64_t value = 0;
        bool overflow = false;
        while (at < m_line.size() && m_line[at] >= '0' && m_line[at] <= '9') {
            value = value * 10 + (m_line[at] - '0');
            // Checking after each digit keeps value at or below 2147483647 before the next
            // multiplication, so the 64-bit sum cannot overflow however long the number is. The
            // reset only lets the remaining digits be walked; overflow still rejects the result.
            if (value > std::numeric_limits<std::int32_t>::max()) {
                overflow = true;
                value = 0;
            }
            ++at;
        }
        // A list such as "padding=1,2" stops at the comma and is left Ignored, not taken as 1.
        const bool ended = at == m_line.size() || m_line[at] == ' ';
        if (at > digitsStart && ended && !overflow) {
            token.kind = Token::Kind::Number;
            token.number = static_cast<std::int32_t>(negative ? -value : value);
        }
        m_position = at;
    }

    std::string_view m_line;
    std::size_t m_position = 0;
};

// The value of the first "count" key, 0 without one.
std::int32_t ReadCount(std::string_view line)
{
    LineTokens tokens(line);
    Token token;
    while (tokens.Next(token)) {
        if (token.key == "count" && token.kind == Token::Kind::Number)
            return token.number;
    }
    return 0;
}

struct RawGlyph {
    std::int32_t id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0;
};

// Collects the numbers as written, before any scaling. A missing key stays 0, a repeated key keeps
// its last value and an unknown key is skipped.
RawGlyph ReadRawGlyph(std::string_view line)
{
    RawGlyph raw;
    LineTokens tokens(line);
    Token token;
    while (tokens.Next(token)) {
        if (token.kind != Token::Kind::Number)
            continue;
        const std::string_view key = token.key;
        std::int32_t* field = key == "id" ? &raw.id
            : key == "x"                  ? &raw.x
            : key == "y"                  ? &raw.y
            : key == "width"              ? &raw.width
            : key == "height"             ? &raw.height
            : key == "xoffset"            ? &raw.xoffset
            : key == "yoffset"            ? &raw.yoffset
            : key == "xadvance"           ? &raw.xadvance
            : key == "page"               ? &raw.page
                                          : nullptr;
        if (field)
            *field = token.number;
    }
    return raw;
}

// Carries the state that passes from line to line, so use one reader for one text and feed it the
// lines in order. It holds only a reference to data, which must outlive it.
class FontTextReader {
public:
    explicit FontTextReader(BitmapFontData& data) : m_data(data) {}

    // False rejects the whole text. Only count lines and common lines can cause that; page, glyph
    // and kerning lines that cannot be used are dropped silently.
    bool ReadLine(std::string_view line)
    {
        switch (KindOf(line)) {
        case LineKind::Page: ReadPage(line); return true;
        case LineKind::Chars: return ReadLimit(line, m_charsSeen, m_glyphLimit);
        case LineKind::Char: ReadGlyph(line); return true;
        case LineKind::Kernings: return ReadLimit(line, m_kerningsSeen, m_kerningLimit);
        case LineKind::Kerning: ReadKerning(line); return true;
        case LineKind::Other: return ReadCommon(line);
        }
        return true;
    }

private:
    // Page lines fill the table in the order they appear; an "id" on the line is not consulted. A
    // line without a slot is dropped but still counted, so page lines ahead of the "pages" key are
    // lost and shift the later ones.
    void ReadPage(std::string_view line)
    {
        std::string file;
        LineTokens tokens(line);
        Token token;
        while (tokens.Next(token)) {
            if (token.key == "file" && token.kind == Token::Kind::Text)
                file = std::move(token.text);
        }
        if (m_pageLines < m_data.pages.size())
            m_data.pages[m_pageLines].file = std::move(file);
        ++m_pageLines;
    }

    // Only the first line of its kind counts.
    static bool ReadLimit(std::string_view line, bool& seen, std::size_t& limit)
    {
        if (seen)
            return true;
        // Set before the count is read, so a line without a usable count fixes the limit at 0 and
        // a later line of the same kind cannot raise it.
        seen = true;
        const std::int32_t count = ReadCount(line);
        if (count < 0)
            return false;
        limit = static_cast<std::size_t>(count);
        return true;
    }

    void ReadGlyph(std::string_view line)
    {
        if (!m_charsSeen || m_data.glyphs.size() >= m_glyphLimit)
            return;
        if (m_data.scaleW <= 0 || m_data.scaleH <= 0 || !(m_data.lineHeight > 0.0f))
            return;
        const RawGlyph raw = ReadRawGlyph(line);
        const float lineHeight = m_data.lineHeight;
        BitmapGlyph glyph;
        glyph.id = raw.id;
        // Texture positions are fractions of the page, the other sizes fractions of the line
        // height: with scaleW 256 and lineHeight 32, x 64 gives u 0.25 and width 16 gives 0.5.
        glyph.u = static_cast<float>(raw.x) / static_cast<float>(m_data.scaleW);
        glyph.v = static_cast<float>(raw.y) / static_cast<float>(m_data.scaleH);
        glyph.width = static_cast<float>(raw.width) / lineHeight;
        glyph.height = static_cast<float>(raw.height) / lineHeight;
        glyph.xoffset = static_cast<float>(raw.xoffset) / lineHeight;
        glyph.yoffset = static_cast<float>(raw.yoffset) / lineHeight;
        glyph.xadvance = static_cast<float>(raw.xadvance) / lineHeight;
        glyph.page = raw.page;
        // Must run before push_back, while glyphs.size() is still the index the new glyph will
        // get. The range test precedes the cast, so a negative id never becomes a huge index. When
        // an id repeats, the table points at the last glyph with it.
        if (raw.id >= 0 && raw.id < static_cast<std::int32_t>(m_data.directGlyphs.size()))
            m_data.directGlyphs[static_cast<std::size_t>(raw.id)] = static_cast<std::int32_t>(m_data.glyphs.size());
        m_data.glyphs.push_back(glyph);
    }

    // Needs the "kernings" line first, as its limit is 0 until then. Keys that are absent leave 0
    // in the stored pair.
    void ReadKerning(std::string_view line)
    {
        if (!m_kerningsSeen || m_data.kernings.size() >= m_kerningLimit)
            return;
        BitmapKerning kerning;
        LineTokens tokens(line);
        Token token;
        while (tokens.Next(token)) {
            if (token.kind != Token::Kind::Number)
                continue;
            if (token.key == "first")
                kerning.first = token.number;
            else if (token.key == "second")
                kerning.second = token.number;
            else if (token.key == "amount")
                kerning.amount = static_cast<float>(token.number);
        }
        m_data.kernings.push_back(kerning);
    }

    bool ReadCommon(std::string_view line)
    {
        LineTokens tokens(line);
        Token token;
        while (tokens.Next(token)) {
            if (token.kind != Token::Kind::Number)
                continue;
            if (token.key == "pages") {
                // Tested before the resize, since a negative number cast to size_t would ask for
                // an enormous table.
                if (token.number < 0 || token.number > kMaxBitmapFontPages)
                    return false;
                m_data.pages.resize(static_cast<std::size_t>(token.number));
            } else if (token.key == "scaleW") {
                m_data.scaleW = token.number;
            } else if (token.key == "scaleH") {
                m_data.scaleH = token.number;
            } else if (token.key == "lineHeight") {
                m_data.lineHeight = static_cast<float>(token.number);
            }
        }
        return true;
    }

    BitmapFontData& m_data;
    std::size_t m_pageLines = 0;
    bool m_charsSeen = false;
    std::size_t m_glyphLimit = 0;
    bool m_kerningsSeen = false;
    std::size_t m_kerningLimit = 0;
};

}  // namespace

bool ReadBitmapFontText(std::string_view text, BitmapFontData& data)
{
    // Starts from an empty font so that nothing from an earlier read survives, including
    // directGlyphs entries that would index the old glyphs.
    data = BitmapFontData{};
    // Text ends at the first zero byte; without one, find returns npos and substr keeps
    // everything.
    text = text.substr(0, text.find('\0'));
    FontTextReader reader(data);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed is still read; the empty view then ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!reader.ReadLine(line)) {
            data = BitmapFontData{};
            return false;
        }
    }
    return true;
}

}  // namespace Brimsel
