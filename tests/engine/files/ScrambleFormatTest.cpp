#include "engine/files/ScrambleTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Saves already on players' machines must stay readable: these bytes were
// written by the table as shipped, and any change to it shows up here.
TEST(ScrambleFormat, KnownTextScramblesToTheStoredBytes)
{
    struct Case {
        std::uint64_t position;
        std::vector<std::uint8_t> stored;
    };
    const Case cases[] = {
        {0, {0x8D, 0x42, 0x38, 0xC9, 0xFD, 0x04, 0xF2}},
        {254, {0xDB, 0xC2, 0x50, 0x2F, 0xDA, 0xB7, 0x15}},  // wraps after the last entry
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = {'<', 's', 'a', 'v', 'e', '/', '>'};
        ScrambleBytes(bytes.data(), bytes.size(), c.position);
        EXPECT_EQ(bytes, c.stored) << "at " << c.position;
    }
}

}  // namespace
