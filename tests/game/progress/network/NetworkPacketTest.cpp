/*
 * Checks how packets turn into bytes and back, and that a buffer that is too small leaves both
 * sides untouched. A frame starts with its length and a type, four bytes each and big-endian,
 * followed by the packet's own type and then its values, so the first value sits at byte 12.
 * Written runs a packet's Write into a roomy buffer and trims it to the returned length; the tests
 * compare those bytes or feed them to a second packet's Read.
 */
#include "game/progress/network/NetworkPacket.h"

#include "game/progress/network/PacketSerializer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Brimsel;

namespace {

std::vector<std::uint8_t> Written(NetworkPacket& packet)
{
    // The 0xEE filler makes a byte that Write counted but did not fill stand out from a plausible
    // zero. A returned length of 0 or less gives an empty vector.
    std::vector<std::uint8_t> bytes(128, 0xEE);
    const std::int32_t length = packet.Write(bytes);
    bytes.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return bytes;
}

}  // namespace

TEST(NetworkPacket, PointsPacketIsFramedBigEndian)
{
    PointsPacket packet(1, 2, 3, 4);
    // 0x1C is 28: eight framing bytes, the type 0x64 (100) a second time, and four values of four
    // bytes. The length counts itself.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0x1C, 0, 0, 0, 0x64, 0, 0, 0, 0x64, 0, 0,
                                                0, 1, 0, 0,    0, 2, 0, 0,    0, 3, 0, 0,    0, 4};
    EXPECT_EQ(Written(packet), expected);
    EXPECT_EQ(packet.m_length, 28);
}

TEST(NetworkPacket, EveryLayoutSurvivesARoundTrip)
{
    FruitSlicedPacket sliced;
    sliced.m_value1 = -5;
    sliced.m_value2 = -2;
    sliced.m_value3 = 0x1234;
    sliced.m_value4 = 0x7FFFFFFF;
    sliced.m_value5 = 9;
    const std::vector<std::uint8_t> slicedBytes = Written(sliced);
    ASSERT_EQ(slicedBytes.size(), 28u);
    // As a short, -2 is 0xFFFE, and its high byte comes first.
    EXPECT_EQ(slicedBytes[16], 0xFF);  // the two shorts sit at 16 and 18
    EXPECT_EQ(slicedBytes[18], 0x12);
    FruitSlicedPacket slicedRead;
    ASSERT_TRUE(slicedRead.Read(slicedBytes));
    EXPECT_EQ(slicedRead.m_type, 101);
    EXPECT_EQ(slicedRead.m_value1, -5);
    EXPECT_EQ(slicedRead.m_value2, -2);
    EXPECT_EQ(slicedRead.m_value3, 0x1234);
    EXPECT_EQ(slicedRead.m_value4, 0x7FFFFFFF);
    EXPECT_EQ(slicedRead.m_value5, 9);
    EXPECT_EQ(slicedRead.m_size, 36);

    MixedValuePacket mixed(7);
    mixed.m_value1 = 1;
    mixed.m_value2 = 2;
    mixed.m_value3 = -1.5f;
    mixed.m_value4 = 4;
    mixed.m_flag = true;
    std::vector<std::uint8_t> mixedBytes = Written(mixed);
    ASSERT_EQ(mixedBytes.size(), 29u);
    EXPECT_EQ(mixedBytes[20], 0xBF);  // -1.5f is 0xBFC00000
    EXPECT_EQ(mixedBytes[21], 0xC0);
    mixedBytes[28] = 0x40;  // any non-zero byte is true
    MixedValuePacket mixedRead(0);
    ASSERT_TRUE(mixedRead.Read(mixedBytes));
    EXPECT_EQ(mixedRead.m_type, 7);
    EXPECT_EQ(mixedRead.m_value3, -1.5f);
    EXPECT_TRUE(mixedRead.m_flag);

    TwoValuePacket pair(3);
    pair.m_value1 = 10;
    pair.m_value2 = -10;
    const std::vector<std::uint8_t> pairBytes = Written(pair);
    ASSERT_EQ(pairBytes.size(), 20u);
    TwoValuePacket pairRead(0);
    ASSERT_TRUE(pairRead.Read(pairBytes));
    EXPECT_EQ(pairRead.m_value2, -10);

    TextPacket text(8);
    text.m_value1 = 2;
    std::memcpy(text.m_text.data(), "Zoe", 3);  // no terminator needed
    text.m_text[63] = 'z';
    const std::vector<std::uint8_t> textBytes = Written(text);
    // 12 leading bytes, one value of 4 and all 64 text bytes. The last text byte is set so that a
    // copy shortened to the name would fail the comparison below.
    ASSERT_EQ(textBytes.size(), 80u);
    TextPacket textRead(0);
    ASSERT_TRUE(textRead.Read(textBytes));
    EXPECT_EQ(textRead.m_text, text.m_text);
}

TEST(NetworkPacket, TheTypeOfThePacketItselfIsKept)
{
    PointsPacket packet(1, 2, 3, 4);
    std::vector<std::uint8_t> bytes = Written(packet);
    // Byte 7 is the low byte of the type in the framing, while bytes 8 to 11 still hold 100.
    bytes[7] = 0x65;  // the framing says 101, the packet 100
    PointsPacket read;
    ASSERT_TRUE(read.Read(bytes));
    EXPECT_EQ(read.m_type, 100);
    EXPECT_EQ(read.m_length, 28);
    EXPECT_EQ(read.m_value4, 4);
}

TEST(NetworkPacket, ShortBuffersAreRefusedAndNothingChanges)
{
    PointsPacket points(1, 2, 3, 4);
    FruitSlicedPacket sliced;
    TwoValuePacket pair(3);
    MixedValuePacket mixed(4);
    TextPacket text(5);
    NetworkPacket* packets[] = {&points, &sliced, &pair, &mixed, &text};
    for (NetworkPacket* packet : packets) {
        std::vector<std::uint8_t> bytes = Written(*packet);
        const std::size_t full = bytes.size();
        ASSERT_GT(full, 12u);
        // The frame now carries the type 0x5A5A5A5A, so a Read that stored the type before
        // checking the length would be noticed.
        for (std::uint8_t& byte : bytes)
            byte = 0x5A;
        const std::int32_t typeBefore = packet->m_type;
        // 11 is one byte short of the end of the packet's own type, and full - 1 lacks just the
        // last byte of the values.
        for (std::size_t length : {std::size_t{0}, std::size_t{11}, full - 1}) {
            EXPECT_FALSE(packet->Read(std::span<const std::uint8_t>(bytes.data(), length))) << full << "/" << length;
            EXPECT_EQ(packet->m_type, typeBefore);
        }
        // Nor is a frame written into a destination that cannot take it.
        std::vector<std::uint8_t> small(full - 1, 0);
        EXPECT_EQ(packet->Write(small), 0);
        EXPECT_EQ(small, std::vector<std::uint8_t>(full - 1, 0));
    }
}
