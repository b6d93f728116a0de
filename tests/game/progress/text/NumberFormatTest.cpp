/*
 * Checks the two text helpers: one puts a number into a translatable format without treating it as
 * a real printf format, the other shortens UTF-8 text to a byte limit.
 */
#include "game/progress/text/NumberFormat.h"

#include <gtest/gtest.h>

TEST(FormatNumberText, TakesOnlyIntegerConversionsAndCopiesEverythingElse)
{
    struct Case {
        const char* format;
        const char* expected;
    };
    // Only a bare %d or %i takes the number, and each one takes the same number. A width, as in
    // %5d, makes the conversion plain text.
    const Case cases[] = {
        {"Best combo: %d fruit", "Best combo: 7 fruit"},
        {"%i in a row", "7 in a row"},
        {"%d + %d", "7 + 7"},
        {"100%% juicy", "100% juicy"},
        {"%s fruit", "%s fruit"},
        {"%n%n%n", "%n%n%n"},
        {"%5d %x %.2f", "%5d %x %.2f"},
        {"ends with %", "ends with %"},
        {"%%d", "%d"},
        {"Meilleur combo : %d fruits", "Meilleur combo : 7 fruits"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumberText(c.format, 7), c.expected) << c.format;
    EXPECT_EQ(FormatNumberText(nullptr, 7), "");
    EXPECT_EQ(FormatNumberText("%d", -2147483648LL), "-2147483648");
}

TEST(CutAtUtf8Boundary, NeverSplitsASequence)
{
    struct Case {
        const char* text;
        std::size_t cap;
        const char* expected;
    };
    // The cap counts bytes, not characters. With a cap of 3, the text of a, b and a two-byte
    // letter would end in half a letter, so the cut moves back to 2.
    const Case cases[] = {
        {"abcdef", 3, "abc"},
        {"abc", 3, "abc"},
        {"ab\xC3\xA9", 3, "ab"},  // é needs two bytes
        {"ab\xC3\xA9", 4, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC", 3, "a"},  // € needs three
        {"\xF0\x9F\x8D\x8E!", 3, ""},  // a four-byte pineapple
        {"\xF0\x9F\x8D\x8E!", 4, "\xF0\x9F\x8D\x8E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutAtUtf8Boundary(c.text, c.cap), c.expected) << c.text << " / " << c.cap;
}
