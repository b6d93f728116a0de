/*
 * Tests a string class that keeps its length, a cached case-insensitive hash and its text either
 * inline or on the heap. GetLength counts the terminator, so an assigned empty string has length 1
 * and a string without storage has 0. The hash must match HashNameLower after the text changes,
 * which is why several tests compute it first and then modify the string. Ordering and equality
 * use the length and hash as well as the bytes, so strings that differ in case share a hash yet
 * stay distinct.
 */
#include "engine/core/HashedString.h"
#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

// GetSize is the length without the terminator, so the copy holds just the characters.
std::string Text(const HashedString& s) { return std::string(s.GetText(), s.GetSize()); }

TEST(HashedString, StorageIsInlineUpTo32BytesWithTheTerminator)
{
    struct Case {
        std::size_t characters;
        bool inlineStorage;
    };
    // 31 characters and a terminator fill the 32 inline bytes exactly; 32 characters need 33 and
    // go to the heap.
    const Case cases[] = {{0, true}, {1, true}, {31, true}, {32, false}, {200, false}};
    for (const Case& c : cases) {
        const std::string text(c.characters, 'x');
        const HashedString s(text.c_str());
        EXPECT_EQ(s.GetLength(), c.characters + 1) << c.characters;
        EXPECT_EQ(s.IsInline(), c.inlineStorage) << c.characters;
        EXPECT_EQ(Text(s), text);
        EXPECT_EQ(s.GetText()[c.characters], '\0');
        if (!c.inlineStorage) {
            EXPECT_EQ(s.GetCapacity(), c.characters + 1) << "heap buffers are sized exactly";
        }
    }

    const HashedString none;
    EXPECT_EQ(none.GetLength(), 0u) << "no storage before the first assignment";
    EXPECT_STREQ(none.GetText(), "");
    EXPECT_EQ(HashedString(nullptr).GetLength(), 1u) << "a null text is the empty string";
}

TEST(HashedString, CopiesMovesAndAssignmentsKeepTextAndHash)
{
    const std::string longText(40, 'q');
    // One text fits inline and the other, 41 bytes with its terminator, needs the heap, so both
    // kinds of storage are copied and moved.
    for (const char* text : {"Bomb-Fuse", longText.c_str()}) {
        HashedString source(text);
        const std::uint32_t hash = source.GetHash();

        const HashedString copy(source);
        EXPECT_EQ(Text(copy), text);
        EXPECT_EQ(copy.GetHash(), hash);
        EXPECT_NE(copy.GetText(), source.GetText()) << "a copy has its own bytes";

        HashedString moved(std::move(source));
        EXPECT_EQ(Text(moved), text);
        EXPECT_EQ(source.GetLength(), 0u);

        HashedString target("something else entirely, long enough for the heap");
        target = moved;
        EXPECT_EQ(Text(target), text);
        target = std::move(moved);
        EXPECT_EQ(Text(target), text);
        target.Clear();
        EXPECT_EQ(target.GetLength(), 0u);
    }
}

TEST(HashedString, AssignAppendAndConcat)
{
    HashedString s;
    // The count cuts the source after 13 characters, so the rest of the literal is ignored and a
    // terminator has to be added.
    s.Assign("Sword-swipe-3 and more", 13);
    EXPECT_EQ(Text(s), "Sword-swipe-3");
    EXPECT_EQ(s.GetHash(), HashNameLower("sword-swipe-3"));

    const std::uint32_t before = s.GetHash();
    s.Append(HashedString(""));
    EXPECT_EQ(s.GetHash(), before) << "appending nothing changes nothing";

    s.Append(HashedString("/textures/fruit/watermelon.tex"));
    EXPECT_EQ(Text(s), "Sword-swipe-3/textures/fruit/watermelon.tex");
    EXPECT_FALSE(s.IsInline());
    EXPECT_EQ(s.GetHash(), HashNameLower("Sword-swipe-3/textures/fruit/watermelon.tex"))
        << "the cached hash is dropped when the text changes";

    EXPECT_EQ(Text(HashedString::Concat("abc", "")), "abc");
    EXPECT_EQ(Text(HashedString::Concat(HashedString(), HashedString())), "");

    // Sources inside the string itself survive the storage moving.
    HashedString self("0123456789abcdefghijklmnopqrstu");  // 31 characters, inline
    // The source is the buffer being grown: 62 characters and a terminator no longer fit inline,
    // so the old bytes must be read before they are lost.
    self.Append(self);
    EXPECT_EQ(Text(self), "0123456789abcdefghijklmnopqrstu0123456789abcdefghijklmnopqrstu");
    // The source points into the text being replaced, and the new length of 5 is small enough for
    // inline storage again.
    self.Assign(self.GetText() + 3, 4);
    EXPECT_EQ(Text(self), "3456");
    self.Assign(nullptr, 5);
    EXPECT_EQ(self.GetLength(), 1u);
}

TEST(HashedString, OrdersByLengthThenHashThenBytes)
{
    const HashedString upper("Bomb-Fuse");
    const HashedString lower("bomb-fuse");
    EXPECT_EQ(upper.GetHash(), lower.GetHash());
    EXPECT_EQ(HashedString::Compare(upper, lower), -1) << "'B' is below 'b'";
    EXPECT_EQ(HashedString::Compare(lower, upper), 1);
    EXPECT_EQ(HashedString::Compare(upper, HashedString("Bomb-Fuse")), 0);

    EXPECT_EQ(HashedString::Compare(HashedString("zz"), HashedString("aaa")), -1) << "shorter first";

    const HashedString a("Splatter-Medium-1");
    const HashedString b("Splatter-Medium-2");
    ASSERT_NE(a.GetHash(), b.GetHash());
    // The order by hash is not alphabetical, so the expected sign is taken from the hashes
    // themselves.
    const int byHash = a.GetHash() < b.GetHash() ? -1 : 1;
    EXPECT_EQ(HashedString::Compare(a, b), byHash);
    EXPECT_EQ(HashedString::Compare(b, a), -byHash);

    // Empty strings are equal whether or not one of them has its hash cached.
    const HashedString cached("");
    (void)cached.GetHash();
    EXPECT_EQ(HashedString::Compare(cached, HashedString("")), 0);
    EXPECT_EQ(HashedString::Compare(HashedString(), HashedString()), 0);

    // Lookups depend on a consistent order; "Bomb-Fuse" and "bomb-fuse" tie on length and hash and
    // must still be separate keys.
    std::map<HashedString, int> map;
    const char* names[] = {"Bomb-Fuse",
                           "bomb-fuse",
                           "Sword-swipe-3",
                           "",
                           "textures/fruit/watermelon.tex",
                           "critical_hits_total_in_one_game_of_the_arcade_mode"};
    for (int i = 0; i < 6; ++i)
        map[HashedString(names[i])] = i;
    ASSERT_EQ(map.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(map.at(HashedString(names[i])), i) << names[i];
}

TEST(HashedString, EqualsNeedsLengthHashAndBytes)
{
    const HashedString s("apple_red");
    const std::uint32_t hash = HashNameLower("apple_red");
    EXPECT_TRUE(HashedString::Equals(s, "apple_red", 9, hash));
    EXPECT_FALSE(HashedString::Equals(s, "APPLE_RED", 9, hash)) << "same hash, other bytes";
    EXPECT_FALSE(HashedString::Equals(s, "apple_red", 9, hash + 1));
    EXPECT_FALSE(HashedString::Equals(s, "apple_re", 8, HashNameLower("apple_re")));
    // A null text with size 0 equals the empty string; the size given here leaves out the
    // terminator.
    EXPECT_TRUE(HashedString::Equals(HashedString(""), nullptr, 0, HashNameLower("")));
}

TEST(HashedString, ResizeKeepsOrReplacesTheBuffer)
{
    struct Case {
        std::uint32_t from;
        std::uint32_t to;
        bool inlineAfter;
        std::uint32_t capacityAfter;
    };
    // A shrinking heap buffer stays while its capacity is at most to + (to - 1): for 51 that limit
    // is 101, for 50 it is 99, so a capacity of 100 is kept in one case and replaced in the other.
    // A new length of 32 or less goes inline whatever the old size.
    const Case cases[] = {
        {100, 100, false, 100},  // same length: nothing
        {100, 60, false, 100},  // heap, shrinking a little: the buffer stays
        {100, 51, false, 100},  // 100 is not above 51 + 50
        {100, 50, false, 50},  // exactly twice the new length: replaced
        {99, 50, false, 99},  // 99 is not above 50 + 49
        {100, 40, false, 40},  // at least twice too big: replaced
        {40, 60, false, 60},  // growing: replaced by exactly the new length
        {60, 33, false, 60},  // 60 is not above 33 + 32
        {40, 20, true, 32},  // heap to inline
        {20, 50, false, 50},  // inline to heap
        {10, 30, true, 32},  // inline to inline
    };
    for (const Case& c : cases) {
        std::string text;
        // Writes from - 1 letters, so that the terminator brings the length to from.
        for (std::uint32_t i = 0; i + 1 < c.from; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        HashedString s(text.c_str());
        ASSERT_EQ(s.GetLength(), c.from);
        (void)s.GetHash();
        // The hash was cached just above, so a Resize that kept it would make the last check fail
        // where the length changes.
        s.Resize(c.to, c.to - 1);
        EXPECT_EQ(s.GetLength(), c.to) << c.from << " -> " << c.to;
        EXPECT_EQ(s.IsInline(), c.inlineAfter) << c.from << " -> " << c.to;
        EXPECT_EQ(s.GetCapacity(), c.capacityAfter) << c.from << " -> " << c.to;
        // For 40 to 60 this is 39 characters, the shorter text without its terminator; the
        // remaining 20 are filled with 'z'.
        const std::uint32_t kept = std::min(c.from, c.to) - 1;
        EXPECT_EQ(std::memcmp(s.GetText(), text.data(), kept), 0) << "leading bytes carried over";
        // The caller fills and terminates; the cached hash must not survive.
        std::memset(s.GetBuffer() + kept, 'z', c.to - 1 - kept);
        s.GetBuffer()[c.to - 1] = '\0';
        EXPECT_EQ(s.GetHash(), HashNameLower(s.GetText()));
    }
}

}  // namespace
