/*
 * Checks where a line of UTF-8 text may be broken and the table of characters that must not start
 * or end a line. Each question names a character, its position and the start of the scan, and the
 * answer may depend on what stands before that position, but not on anything before the scan
 * start. The table tests compare the sorted entries with the lookup function that searches them.
 */
#include "engine/text/LineBreak.h"

#include "engine/text/KinsokuTable.h"
#include "engine/text/Utf8Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Asks before the character at code-point index `at` of text, scanning from
// the text's first byte.
bool BreakBefore(const std::string& text, int at)
{
    // Decoding advances the pointer it is given, so this one walks over whole characters. Index 2
    // in a text of ideographs is byte 6, since each takes 3 bytes.
    const char* position = text.c_str();
    for (int i = 0; i < at; ++i)
        DecodeUtf8Char(position);
    // A second pointer is used for reading the character, because position must stay on its first
    // byte for the question below.
    const char* cursor = position;
    const std::uint32_t ch = DecodeUtf8Char(cursor);
    return CanBreakBefore(position, ch, text.c_str());
}

TEST(LineBreak, FollowsTheLatinCjkAndKinsokuRules)
{
    struct Case {
        const char* label;
        std::string text;
        int at;
        bool expected;
    };
    const Case cases[] = {
        {"never at the scan start", "ab", 0, false},
        {"before the space between two words", "ab cd", 2, true},
        {"not before the first letter of a word", "ab cd", 3, false},
        {"not inside a word", "ab cd", 1, false},
        {"after a hyphen", "well-known", 5, true},
        {"not before the hyphen", "well-known", 4, false},
        {"space before a mark that must not start a line", "Go !", 2, false},
        {"space after a mark that must not end a line", "( x", 1, false},
        {"tab is white space", "a\tb", 1, true},
        {"line feed is not white space", "a\nb", 1, false},
        {"ideographic space", "a\u3000b", 1, true},
        {"after an opening quotation mark", "say \"hi\"", 5, false},
        {"closing quotation mark before a space stays", "\"hi\" there", 3, false},
        {"closing quotation mark inside Latin text", "\"hi\"x", 3, false},
        {"quotation mark after a space, then ideograph", "a \"\u65E5", 3, false},
        {"before each ideograph", "\u65E5\u672C\u8A9E", 1, true},
        {"before the next ideograph", "\u65E5\u672C\u8A9E", 2, true},
        {"not before the ideographic full stop", "\u65E5\u672C\u3002", 2, false},
        {"not after the opening corner bracket", "\u65E5\u300C\u672C\u300D", 2, false},
        {"not before the closing corner bracket", "\u65E5\u300C\u672C\u300D", 3, false},
        {"before the opening corner bracket", "\u65E5\u300C\u672C\u300D", 1, true},
        {"between an ideograph and a Latin letter", "\u65E5a", 1, true},
        {"between a Latin letter and an ideograph", "a\u65E5", 1, true},
        {"not before a small kana", "\u65E5\u3063", 1, false},
        {"not before a zero-width space", "\u65E5\u200B", 1, false},
        {"fullwidth forms are CJK", "\uFF21\uFF22", 1, true},
        {"not before a fullwidth comma", "\uFF21\uFF0C", 1, false},
        {"Hangul jamo are CJK", "\u1100\u1161", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreakBefore(c.text, c.at), c.expected) << c.label;
}

TEST(LineBreak, ReadsNothingBeforeTheScanStart)
{
    // The space before an opening quotation mark forbids the break, but only
    // when the space lies inside the scan.
    const std::string text = " \"\u65E5";
    // The space and the quotation mark take one byte each, so the ideograph starts at byte 2.
    const char* ideograph = text.c_str() + 2;
    EXPECT_FALSE(CanBreakBefore(ideograph, 0x65E5, text.c_str()));
    // With the scan starting at the quotation mark, the space is out of reach and the break is
    // allowed. In the next check the scan starts at the ideograph itself, and a break at the scan
    // start is refused.
    EXPECT_TRUE(CanBreakBefore(ideograph, 0x65E5, text.c_str() + 1));
    EXPECT_FALSE(CanBreakBefore(ideograph, 0x65E5, ideograph));
}

TEST(KinsokuTable, IsSortedForItsSearchAndFlagsEveryEntry)
{
    const auto table = KinsokuTable();
    ASSERT_EQ(table.size(), 146u);
    int noBreakBefore = 0;
    int noBreakAfter = 0;
    int both = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Strictly increasing order also rules out duplicates, which would make it unclear whose
        // flags a search returns.
        if (i > 0) {
            EXPECT_LT(table[i - 1].codePoint, table[i].codePoint) << i;
        }
        EXPECT_NE(table[i].flags, 0) << std::hex << table[i].codePoint;
        // Each entry is looked up through the search as well, including the first and the last,
        // where a wrong bound would show.
        EXPECT_EQ(KinsokuFlags(table[i].codePoint), table[i].flags) << std::hex << table[i].codePoint;
        noBreakBefore += (table[i].flags & kNoBreakBefore) != 0;
        noBreakAfter += (table[i].flags & kNoBreakAfter) != 0;
        // Entries with both flags are counted in all three totals, so the sums must agree: 114 +
        // 36 - 4 = 146, the size of the table.
        both += table[i].flags == (kNoBreakBefore | kNoBreakAfter);
    }
    EXPECT_EQ(noBreakBefore, 114);
    EXPECT_EQ(noBreakAfter, 36);
    EXPECT_EQ(both, 4);

    struct Case {
        std::uint32_t codePoint;
        int flags;
    };
    // The last three are not in the table and must give 0. Code point 0 lies below the first
    // entry, and 0xFFFFFF is above the Unicode range.
    const Case cases[] = {{0x0021, kNoBreakBefore},
                          {0x200B, kNoBreakBefore},
                          {0x3002, kNoBreakBefore},
                          {0x300C, kNoBreakAfter},
                          {0x0027, 3},
                          {0x00B7, 3},
                          {0xFFE0, 3},
                          {0xFFE6, kNoBreakAfter},
                          {0x0041, 0},
                          {0x0000, 0},
                          {0xFFFFFF, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(KinsokuFlags(c.codePoint), c.flags) << std::hex << c.codePoint;
}

}  // namespace
