/*
 * Pins the name and path hashes to fixed reference values, then checks null input and the length
 * argument. Any change to the hash results, including case folding, breaks these tests.
 */
#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

namespace {

// The two expected values differ only for the text with a backslash, whose path hash equals that
// of its forward-slash spelling.
struct HashCase {
    const char* text;
    std::uint32_t name;
    std::uint32_t path;
};

// Reference values from an independent implementation of lookup2 (initial
// value 2053, bytes sign-extended, A-Z folded, and '\' read as '/' for paths).
const HashCase kCases[] = {
    {"", 0x6185e088u, 0x6185e088u},
    {"a", 0x25ab5c50u, 0x25ab5c50u},
    {"Bomb-Fuse", 0xc732c727u, 0xc732c727u},
    {"bomb-fuse", 0xc732c727u, 0xc732c727u},
    {"Splatter-Medium-1", 0xb1b98e03u, 0xb1b98e03u},
    {"abcdefghijkl", 0xdc6b0534u, 0xdc6b0534u},
    {"critical_hits_total_in_one_game", 0x969a3ca2u, 0x969a3ca2u},
    {"textures/foo.dds", 0xa87a3329u, 0xa87a3329u},
    {"Textures\\Foo.DDS", 0x06919215u, 0xa87a3329u},
    {"caf\xc3\xa9", 0xbaa4091bu, 0xbaa4091bu},  // differs from unsigned-byte lookup2 (0xf2263a4b)
};

TEST(NameHash, MatchesReferenceValues)
{
    for (const HashCase& c : kCases) {
        EXPECT_EQ(HashNameLower(c.text), c.name) << c.text;
        EXPECT_EQ(HashPathLower(c.text), c.path) << c.text;
    }
}

TEST(NameHash, NullIsTheEmptyNameAndLengthLimitsTheBytes)
{
    EXPECT_EQ(HashNameLower(nullptr), HashNameLower(""));
    EXPECT_EQ(HashPathLower(nullptr), HashPathLower(""));
    // The limit of 9 ends the input after "Bomb-Fuse", so "-extra" has no effect although no
    // terminator follows the ninth byte.
    EXPECT_EQ(HashNameLower("Bomb-Fuse-extra", 9), HashNameLower("bomb-fuse"));
    EXPECT_NE(HashNameLower("a\\B"), HashPathLower("a\\B"));
    EXPECT_EQ(HashPathLower("a\\B"), HashPathLower("a/b"));
}

}  // namespace
