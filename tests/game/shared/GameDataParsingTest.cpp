/*
 * Runs the parsers for game data text through tables of input and expected result. Each parser has
 * its own rule for blanks, missing parts and null text, and the tables pin those differences down.
 * Where a parser writes into a variable of the caller, the test fills it beforehand, so that a
 * value left alone can be told from one written.
 */
#include "game/shared/GameDataParsing.h"

#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Null pointers are written as nullptr in the tables; the printers below
// keep the failure messages readable.
std::string Show(const char* text) { return text == nullptr ? "(null)" : "\"" + std::string(text) + "\""; }

TEST(ParseGameModeMask, ItemsSetModeBitsAndUnknownNamesSetAll)
{
    struct Case {
        const char* text;
        std::int32_t mask;
    };
    // Each mode sets the bit of its number: CLASSIC is 1, CASINO 2, ARCADE 4 and ZEN 8, so CLASSIC
    // with ZEN gives 9. One unknown name is enough to turn the whole mask into -1.
    const Case cases[] = {
        {nullptr, -1},
        {"", -1},
        {"CLASSIC,ZEN", 9},
        {"CLASSIC, ZEN", 9},  // blanks after a comma are skipped
        {"CLASSIC ,ZEN", -1},  // the trailing blank is part of the name
        {"  casino", 2},  // so are blanks before the first item
        {"Arcade,zen", 12},  // any letter case
        {"ALL", -1},
        {"CLASSIC,unknown", -1},
        {"CLASSIC,,ARCADE,", 5},  // empty items name nothing
        {"   ", -1},  // nothing named at all is every mode
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseGameModeMask(c.text), c.mask) << Show(c.text);
}

TEST(ParseNameMask, EachOfTheTwoNamesSetsItsBit)
{
    // The position in this array picks the bit, so scale is 1 and fade is 2. Swapping the entries
    // would swap the bits.
    const std::array<std::uint32_t, 2> names = {HashNameLower("scale"), HashNameLower("fade")};
    struct Case {
        const char* text;
        std::uint32_t mask;
    };
    // Unlike in the mode mask, a name that is not found adds nothing, and a list that names
    // nothing gives 0.
    const Case cases[] = {
        {nullptr, 0},       {"", 0},           {"scale", 1},  {"fade", 2},
        {"scale, fade", 3}, {"FADE,Scale", 3}, {" scale", 1}, {"fade ,scale", 1},  // trailing blank kept
        {"grow,shrink", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseNameMask(c.text, names), c.mask) << Show(c.text);
}

TEST(SplitCommaList, AppendsNonEmptyItemsKeepingLeadingAndTrailingBlanks)
{
    struct Case {
        const char* text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"a,,b", {"a", "b"}},
        {" a, b", {" a", "b"}},  // only blanks after a comma are skipped
        {"a ,b ", {"a ", "b "}},
        {",a,", {"a"}},
        {", ,", {}},
        {"apple_red,banana", {"apple_red", "banana"}},
    };
    for (const Case& c : cases) {
        // The entry already present shows that items are appended, not put in place of the list.
        // The returned count covers the new items only.
        std::vector<std::string> list = {"kept"};
        EXPECT_EQ(SplitCommaList(c.text, list), static_cast<int>(c.items.size())) << Show(c.text);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(list, expected) << Show(c.text);
    }
}

TEST(StringsEqual, NeedsANonEmptyFirstTextAndEqualBytes)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Two nulls or two empty texts do not count as equal, so a missing name never matches another
    // missing name. Letter case matters here.
    const Case cases[] = {
        {nullptr, nullptr, false}, {"", "", false},      {"a", nullptr, false}, {nullptr, "a", false},
        {"a", "", false},          {"abc", "abc", true}, {"abc", "ABC", false}, {"abc", "abcd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringsEqual(c.a, c.b), c.equal) << Show(c.a) << " " << Show(c.b);
}

TEST(ParseColour, ReadsRedGreenBlueAlphaWithMissingPartsOpaqueWhite)
{
    struct Case {
        const char* text;
        std::uint32_t argb;
    };
    // The text runs red, green, blue, alpha, but the packed value has alpha on top. For 10,20 the
    // red is 0A and the green 14, and the absent blue and alpha become FF. In the out-of-range
    // row, 256 wraps to 00, -1 to FF and 300 to 2C.
    const Case cases[] = {
        {nullptr, 0x12345678u},  // unchanged
        {"", 0x12345678u},
        {"10,20", 0xFF0A14FFu},
        {"1,2,3,4", 0x04010203u},
        {"1,2,3,4,5", 0x04010203u},  // a fifth part is ignored
        {"256,-1,300,128", 0x8000FF2Cu},  // each kept to its low 8 bits
        {" 7, 8", 0xFF0708FFu},
        {"x", 0xFF00FFFFu},  // no number reads as 0
        {"99999999999999999999", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        Colour colour(0x12345678u);
        ParseColour(c.text, colour);
        EXPECT_EQ(colour.argb, c.argb) << Show(c.text);
    }
}

TEST(ParseVector3, ReadsThreeCommaSeparatedNumbers)
{
    struct Case {
        const char* text;
        Vector3 v;
    };
    // Missing or empty parts read as 0 and a fourth number is ignored. Exponents are accepted, so
    // 3e2 is 300.
    const Case cases[] = {
        {nullptr, {0, 0, 0}}, {"", {0, 0, 0}},  {"1,2", {1, 2, 0}},     {"1.5,-2,3e2", {1.5f, -2, 300}},
        {",,4", {0, 0, 4}},   {"5", {5, 0, 0}}, {"1,2,3,9", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const Vector3 v = ParseVector3(c.text);
        EXPECT_TRUE(v.Equals(c.v)) << Show(c.text) << " gave " << v.x << "," << v.y << "," << v.z;
    }
}

TEST(ParseFloatTriple, MissingValuesRepeatThePreviousOne)
{
    struct Case {
        const char* text;
        std::array<float, 3> values;
    };
    // An empty part and a missing one differ: in ,3 the empty first part reads as 0, while the
    // missing third repeats the 3 before it.
    const Case cases[] = {
        {nullptr, {7, 8, 9}},  // unchanged
        {"", {7, 8, 9}},      {"1,2", {1, 2, 2}},     {"5", {5, 5, 5}},
        {",3", {0, 3, 3}},    {"1,2,3,4", {1, 2, 3}}, {"0.25, -1.5,2", {0.25f, -1.5f, 2}},
    };
    for (const Case& c : cases) {
        std::array<float, 3> values = {7, 8, 9};
        ParseFloatTriple(c.text, values);
        // Exact comparison works because all the values in the table can be held exactly in a
        // float.
        EXPECT_EQ(values, c.values) << Show(c.text);
    }
}

}  // namespace
