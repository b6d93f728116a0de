/*
 * Checks the UTF-8 decoder and encoder in the wide form that goes up to six bytes and 0x7FFFFFFF.
 * One table tests each of them alone, including how far the cursor or position moves, and the last
 * test reads back what was written. The two are not mirror images: the encoder writes 0xD800 and
 * 0xFFFF as they are, while the decoder answers 0xFFFD for those bytes.
 */
#include "engine/text/Utf8Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8Codec, DecodesOneCodePointAndMovesPastIt)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::uint32_t expected;
        std::ptrdiff_t consumed;
    };
    // As an example, C3 A9 gives 3 << 6 | 0x29, which is 0xE9. Overlong forms are consumed whole,
    // but a broken sequence stops before the byte that does not fit, so the 'A' after C3 is
    // decoded next. Text cut short gives 0 with the cursor left on the terminator.
    const Case cases[] = {
        {"end of text stays put", std::string("\0", 1), 0, 0},
        {"ascii", "A", 0x41, 1},
        {"two bytes", "\xC3\xA9", 0xE9, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
        {"four bytes", "\xF0\x9F\x8D\x89", 0x1F349, 4},
        {"four bytes up to 0x1FFFFF", "\xF7\xBF\xBF\xBF", 0x1FFFFF, 4},
        {"five bytes", "\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"six bytes", "\xFD\xBF\xBF\xBF\xBF\xBF", 0x7FFFFFFF, 6},
        {"broken sequence leaves the next byte", "\xC3\x41", 0xFFFD, 1},
        {"overlong two bytes consumed", "\xC0\x80", 0xFFFD, 2},
        {"overlong three bytes", "\xE0\x9F\xBF", 0xFFFD, 3},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0xFFFD, 4},
        {"overlong five bytes", "\xF8\x87\xBF\xBF\xBF", 0xFFFD, 5},
        {"overlong six bytes", "\xFC\x83\xBF\xBF\xBF\xBF", 0xFFFD, 6},
        {"surrogate", "\xED\xA0\x80", 0xFFFD, 3},
        {"FFFE", "\xEF\xBF\xBE", 0xFFFD, 3},
        {"FFFF", "\xEF\xBF\xBF", 0xFFFD, 3},
        {"stray continuation byte", "\x80\x41", 0xFFFD, 1},
        {"FE", "\xFE", 0xFFFD, 1},
        {"FF", "\xFF", 0xFFFD, 1},
        {"cut short by the end", std::string("\xE2\x82\0", 3), 0, 2},
    };
    for (const Case& c : cases) {
        const char* cursor = c.bytes.c_str();
        EXPECT_EQ(DecodeUtf8Char(cursor), c.expected) << c.label;
        EXPECT_EQ(cursor - c.bytes.c_str(), c.consumed) << c.label;
    }
}

TEST(Utf8Codec, EncodesEachLengthAndAdvancesThePosition)
{
    struct Case {
        std::uint32_t codePoint;
        std::string bytes;
    };
    // The samples include both sides of several length limits, such as 0x7F and 0x80. 0x80000000
    // needs a 32nd bit, which six bytes cannot hold, so nothing is written and the position stays.
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xD800, "\xED\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x3FFFFFF, "\xFB\xBF\xBF\xBF\xBF"},
        {0x4000000, "\xFC\x84\x80\x80\x80\x80"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
        {0x80000000, ""},
    };
    for (const Case& c : cases) {
        // The 'x' filling shows stray writes on either side. Starting at 2, the longest form ends
        // at index 7, so the byte checked after it is still inside the buffer.
        char buffer[10] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
        int position = 2;
        EncodeUtf8Char(buffer, position, c.codePoint);
        EXPECT_EQ(position, 2 + static_cast<int>(c.bytes.size())) << std::hex << c.codePoint;
        EXPECT_EQ(std::string(buffer + 2, c.bytes.size()), c.bytes) << std::hex << c.codePoint;
        EXPECT_EQ(buffer[position], 'x') << "wrote past its bytes: " << std::hex << c.codePoint;
        EXPECT_EQ(buffer[1], 'x');
    }
}

TEST(Utf8Codec, DecodeReadsBackWhatEncodeWrote)
{
    // Surrogates, 0xFFFE and 0xFFFF are left out because the decoder replaces them, and 0 because
    // it means the end of the text.
    const std::uint32_t samples[] = {0x1,     0x7F,     0x80,     0x7FF,    0x800,     0xD7FF,    0xE000,    0xFFFD,
                                     0x10000, 0x10FFFF, 0x1FFFFF, 0x200000, 0x3FFFFFF, 0x4000000, 0x7FFFFFFF};
    // Fifteen samples of at most six bytes need no more than 90, which leaves room for the
    // terminator.
    char buffer[8 * 16] = {};
    int position = 0;
    for (std::uint32_t sample : samples)
        EncodeUtf8Char(buffer, position, sample);
    buffer[position] = 0;
    const char* cursor = buffer;
    for (std::uint32_t sample : samples)
        EXPECT_EQ(DecodeUtf8Char(cursor), sample);
    // Ending exactly here shows that decoding consumed as many bytes as encoding wrote.
    EXPECT_EQ(cursor, buffer + position);
}

}  // namespace
