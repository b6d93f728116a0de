/*
 * Checks the UTF-8 decoder and the string proxy that counts code points. Utf8Iterator decodes the
 * character at its cursor and knows where the next one starts, and Advance moves there. Malformed
 * input gives a replacement value, while a sequence cut short by the terminator counts as the end
 * of the text. The proxy must count just what the iterator would visit, so changes to either have
 * to keep the two in step.
 */
#include "engine/core/Utf8StringProxy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A genuine U+FFFD in the text decodes to this same value, so it can't be told apart from an
// error.
constexpr std::uint32_t kBad = Utf8Iterator::kReplacement;

TEST(Utf8Iterator, DecodesOneCodePointAndStepsOverItsBytes)
{
    struct Case {
        const char* bytes;
        std::uint32_t codePoint;
        std::ptrdiff_t nextOffset;
    };
    // For the three-byte case the payload bits are 2, 2 and 0x2C, so (2 << 12) + (2 << 6) + 0x2C =
    // 0x20AC. Complete but forbidden sequences are skipped whole, while a broken one is skipped
    // only up to the byte that broke it. The literal before "A" is split because A is a hex digit
    // and would otherwise join the escape.
    const Case cases[] = {
        {"", 0, 0},
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x8D\x89", 0x1F349, 4},
        {"\xF4\x90\x80\x80", 0x110000, 4},  // no upper bound at U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},  // the long forms are accepted
        {"\xFD\xBF\xBF\xBF\xBF\xBF", 0x7FFFFFFF, 6},
        {"\xEF\xBF\xBD", kBad, 3},  // a genuine U+FFFD
        {"\xC0\x80", kBad, 2},  // overlong, 2 bytes
        {"\xE0\x80\xAF", kBad, 3},  // overlong, 3 bytes
        {"\xF0\x8F\xBF\xBF", kBad, 4},  // overlong, 4 bytes
        {"\xF8\x87\xBF\xBF\xBF", kBad, 5},  // overlong, 5 bytes
        {"\xFC\x83\xBF\xBF\xBF\xBF", kBad, 6},  // overlong, 6 bytes
        {"\xED\xA0\x80", kBad, 3},  // surrogate
        {"\xED\xBF\xBF", kBad, 3},  // surrogate
        {"\xEF\xBF\xBE", kBad, 3},  // U+FFFE
        {"\xEF\xBF\xBF", kBad, 3},  // U+FFFF
        {"\x80", kBad, 1},  // stray continuation byte
        {"\xFE", kBad, 1},
        {"\xFF", kBad, 1},
        {"\xC3(", kBad, 1},  // next on the byte that broke it
        {"\xF0\x9F\x8D"
         "A",
         kBad, 3},
        {"\xE2\x82", 0, 2},  // cut by the terminator: the end
        {"\xF0", 0, 1},
    };
    for (const Case& c : cases) {
        const Utf8Iterator it(c.bytes);
        EXPECT_EQ(it.GetCodePoint(), c.codePoint) << testing::PrintToString(c.bytes);
        EXPECT_EQ(it.GetCurrent(), c.bytes);
        EXPECT_EQ(it.GetNext() - c.bytes, c.nextOffset) << testing::PrintToString(c.bytes);
    }
}

TEST(Utf8Iterator, WalksToTheEndAndStaysThere)
{
    const char* text = "a\xC3(\x80\xE2\x82\xAC!\xE2\x82";
    Utf8Iterator it(text);
    // The constructor has already decoded the first character, so this entry comes before any
    // Advance. The eight steps then go two beyond the end to show that it keeps returning 0.
    std::vector<std::uint32_t> decoded{it.GetCodePoint()};
    for (int i = 0; i < 8; ++i)
        decoded.push_back(it.Advance());
    const std::vector<std::uint32_t> expected = {'a', kBad, '(', kBad, 0x20AC, '!', 0, 0, 0};
    EXPECT_EQ(decoded, expected);
    EXPECT_EQ(it.GetCurrent(), text + std::strlen(text)) << "the cursor rests on the terminator";

    Utf8Iterator jump(text);
    // Four steps from 'a' pass the broken 0xC3, the '(' and the stray 0x80, which count as one
    // character each, and land on the euro sign.
    EXPECT_EQ(jump.Advance(4), 0x20AC);
    EXPECT_EQ(jump.Advance(100), 0u);

    Utf8Iterator none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.Advance(7), 7u) << "an iterator without text returns its argument";
    EXPECT_EQ(Utf8Iterator(Brimsel::Utf8StringProxy("")).GetCodePoint(), 0u);
    EXPECT_EQ(Utf8Iterator(Brimsel::Utf8StringProxy("\xC3\xA9t\xC3\xA9")).Advance(2), 0xE9u);
}

TEST(Utf8StringProxy, CountsCodePointsAsTheIteratorDecodesThem)
{
    struct Case {
        const char* text;
        std::uint32_t codePoints;
    };
    // Malformed bytes count as the iterator steps over them: "\x80\xFE\xFF" is three characters,
    // and the overlong "\xC0\x80" is one.
    const Case cases[] = {
        {"", 0},
        {"watermelon", 10},
        {"caf\xC3\xA9", 4},
        {"\xF0\x9F\x8D\x89\xE2\x82\xAC", 2},
        {"\x80\xFE\xFF", 3},
        {"\xC3(", 2},
        {"\xC0\x80", 1},
        {"\xE2\x82", 0},  // cut short by the terminator: not counted
        {"ab\xF0\x9F\x8D", 2},
        {"\xFD\xBF\xBF\xBF\xBF\xBFz", 2},
    };
    for (const Case& c : cases) {
        const Brimsel::Utf8StringProxy proxy(c.text);
        EXPECT_EQ(proxy.GetText(), c.text);
        EXPECT_EQ(proxy.GetByteLength(), std::strlen(c.text));
        EXPECT_EQ(proxy.GetCodePointCount(), c.codePoints) << testing::PrintToString(c.text);

        std::uint32_t walked = 0;
        // Code point 0 marks the end, so the cut sequence in "ab\xF0\x9F\x8D" stops the walk at 2.
        for (Utf8Iterator it(proxy); it.GetCodePoint() != 0; it.Advance())
            ++walked;
        EXPECT_EQ(walked, c.codePoints) << testing::PrintToString(c.text);
    }

    Brimsel::Utf8StringProxy proxy("abc");
    // Setting null must also clear the count and length that belonged to "abc".
    proxy.SetText(nullptr);
    EXPECT_EQ(proxy.GetText(), nullptr);
    EXPECT_EQ(proxy.GetCodePointCount(), 0u);
    EXPECT_EQ(proxy.GetByteLength(), 0u);
    Brimsel::Utf8StringProxy other;
    other.CopyFrom(Brimsel::Utf8StringProxy("caf\xC3\xA9"));
    // The accented letter takes two bytes, hence four code points in five bytes.
    EXPECT_EQ(other.GetCodePointCount(), 4u);
    EXPECT_EQ(other.GetByteLength(), 5u);
}

}  // namespace
