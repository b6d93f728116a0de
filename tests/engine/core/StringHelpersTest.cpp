/*
 * Checks FormatString and AssignStringCopy at the edges of their buffers. The format cases write
 * into a larger array filled with a marker byte, so a write beyond the stated capacity is caught
 * without harming other memory. The copy test covers null and a source inside the array being
 * replaced.
 */
#include "engine/core/StringHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// This character occurs in none of the expected texts, so a changed byte behind the capacity can't
// go unnoticed.
constexpr char kCanary = '\x7e';

TEST(FormatString, NeverWritesPastItsCapacity)
{
    struct Case {
        std::size_t capacity;
        std::function<int(char*, std::size_t)> format;
        const char* expected;
    };
    // The capacity includes the terminator: 8 bytes hold seven characters, so 12345678 is cut to
    // "1234567". The result is the number of characters stored, not the full length that snprintf
    // would report. A null format gives an empty string.
    const Case cases[] = {
        {32, [](char* b, std::size_t n) { return FormatString(b, n, "Sword-swipe-%d", 3); }, "Sword-swipe-3"},
        {8, [](char* b, std::size_t n) { return FormatString(b, n, "%d", 1234567); }, "1234567"},
        {8, [](char* b, std::size_t n) { return FormatString(b, n, "%d", 12345678); }, "1234567"},
        {8, [](char* b, std::size_t n) { return FormatString(b, n, "%s", "abcdefghijklmnop"); }, "abcdefg"},
        {6, [](char* b, std::size_t n) { return FormatString(b, n, "%500d", 1); }, "     "},
        {16, [](char* b, std::size_t n) { return FormatString(b, n, "%s-%s-%d", "Splatter", "Medium", 1); },
         "Splatter-Medium"},
        {12, [](char* b, std::size_t n) { return FormatString(b, n, "%.2f%%", 12.5); }, "12.50%"},
        {1, [](char* b, std::size_t n) { return FormatString(b, n, "%d", 5); }, ""},
        {4, [](char* b, std::size_t n) { return FormatString(b, n, nullptr); }, ""},
    };
    for (const Case& c : cases) {
        char storage[64];
        std::memset(storage, kCanary, sizeof storage);
        const int written = c.format(storage, c.capacity);
        EXPECT_STREQ(storage, c.expected);
        EXPECT_EQ(written, static_cast<int>(std::strlen(c.expected))) << c.expected;
        for (std::size_t i = c.capacity; i < sizeof storage; ++i)
            ASSERT_EQ(storage[i], kCanary) << "byte " << i << " behind a capacity of " << c.capacity;
    }

    // With a capacity of 0 there is no room even for a terminator, and a null buffer likewise
    // returns 0.
    char untouched = kCanary;
    EXPECT_EQ(FormatString(&untouched, 0, "%d", 42), 0);
    EXPECT_EQ(untouched, kCanary) << "a capacity of 0 writes nothing";
    EXPECT_EQ(FormatString(nullptr, 16, "%d", 42), 0);
}

TEST(AssignStringCopy, ReplacesTheArrayAndIgnoresNull)
{
    std::unique_ptr<char[]> member;
    AssignStringCopy(member, "Clean-Slice-1");
    ASSERT_TRUE(member);
    EXPECT_STREQ(member.get(), "Clean-Slice-1");

    AssignStringCopy(member, nullptr);
    EXPECT_STREQ(member.get(), "Clean-Slice-1") << "null leaves the old text";

    AssignStringCopy(member, member.get() + 6);
    EXPECT_STREQ(member.get(), "Slice-1") << "a text inside the old array is copied before it is freed";
}

}  // namespace
