/*
 * Turns packets into byte frames and back. Read checks the buffer's size, takes the length and
 * type and hands the rest to ReadValues; Write puts the type and the values from WriteValues into
 * a serializer, whose Finalize adds the outer header. ReadValues, WriteValues and WireLength of a
 * layout describe the same bytes, with values from offset 12, so a change to one needs the other
 * two changed.
 */
#include "game/progress/network/NetworkPacket.h"

#include "game/progress/network/PacketSerializer.h"

#include <bit>

namespace Brimsel {

namespace {

// Only called once the buffer is known to hold the whole layout.
std::int32_t I32(const PacketReader& reader, std::size_t offset)
{
    std::uint32_t value = 0;
    reader.ReadU32(offset, value);
    return static_cast<std::int32_t>(value);
}

std::int16_t I16(const PacketReader& reader, std::size_t offset)
{
    std::uint16_t value = 0;
    reader.ReadU16(offset, value);
    return static_cast<std::int16_t>(value);
}

void PutI32(PacketSerializer& serializer, std::int32_t value)
{
    serializer.WriteU32(static_cast<std::uint32_t>(value));
}

}  // namespace

bool NetworkPacket::Read(std::span<const std::uint8_t> buffer)
{
    // The readers below ignore the results of their reads, so a short buffer has to be refused
    // here, before a field changes. Extra bytes in a longer buffer are not looked at.
    if (buffer.size() < WireLength())
        return false;
    const PacketReader reader(buffer);
    m_length = I32(reader, 0);
    m_type = I32(reader, 4);
    // The packet's own copy of the type is the one kept.
    m_type = I32(reader, 8);
    ReadValues(reader);
    return true;
}

std::int32_t NetworkPacket::Write(std::span<std::uint8_t> destination)
{
    PacketSerializer serializer;
    // This is the second type on the wire, at offset 8; Finalize inserts the first one and the
    // length ahead of it.
    PutI32(serializer, m_type);
    WriteValues(serializer);
    return serializer.Finalize(*this, destination);
}

// 36 goes to m_size and plays no part in framing: the frame is 12 header bytes and four 4-byte
// values, 28 in all.
PointsPacket::PointsPacket(std::int32_t value1, std::int32_t value2, std::int32_t value3, std::int32_t value4)
    : NetworkPacket(kType, 36), m_value1(value1), m_value2(value2), m_value3(value3), m_value4(value4)
{}

void PointsPacket::ReadValues(const PacketReader& reader)
{
    m_value1 = I32(reader, 12);
    m_value2 = I32(reader, 16);
    m_value3 = I32(reader, 20);
    m_value4 = I32(reader, 24);
}

void PointsPacket::WriteValues(PacketSerializer& serializer) const
{
    for (std::int32_t value : {m_value1, m_value2, m_value3, m_value4})
        PutI32(serializer, value);
}

FruitSlicedPacket::FruitSlicedPacket() : NetworkPacket(kType, 36) {}

void FruitSlicedPacket::ReadValues(const PacketReader& reader)
{
    m_value1 = I32(reader, 12);
    // Two 16-bit values, at 16 and 18, so the next value is at 20.
    m_value2 = I16(reader, 16);
    m_value3 = I16(reader, 18);
    m_value4 = I32(reader, 20);
    m_value5 = I32(reader, 24);
}

void FruitSlicedPacket::WriteValues(PacketSerializer& serializer) const
{
    PutI32(serializer, m_value1);
    serializer.WriteU16(static_cast<std::uint16_t>(m_value2));
    serializer.WriteU16(static_cast<std::uint16_t>(m_value3));
    PutI32(serializer, m_value4);
    PutI32(serializer, m_value5);
}

TwoValuePacket::TwoValuePacket(std::int32_t type) : NetworkPacket(type, 28) {}

void TwoValuePacket::ReadValues(const PacketReader& reader)
{
    m_value1 = I32(reader, 12);
    m_value2 = I32(reader, 16);
}

void TwoValuePacket::WriteValues(PacketSerializer& serializer) const
{
    PutI32(serializer, m_value1);
    PutI32(serializer, m_value2);
}

MixedValuePacket::MixedValuePacket(std::int32_t type) : NetworkPacket(type, 40) {}

void MixedValuePacket::ReadValues(const PacketReader& reader)
{
    m_value1 = I32(reader, 12);
    m_value2 = I32(reader, 16);
    // The bits are kept, not converted: 1.0f travels as 0x3f800000.
    m_value3 = std::bit_cast<float>(static_cast<std::uint32_t>(I32(reader, 20)));
    m_value4 = I32(reader, 24);
    std::uint8_t flag = 0;
    reader.ReadU8(28, flag);
    // Any non-zero byte reads as true, though WriteValues sends only 0 or 1.
    m_flag = flag != 0;
}

void MixedValuePacket::WriteValues(PacketSerializer& serializer) const
{
    PutI32(serializer, m_value1);
    PutI32(serializer, m_value2);
    serializer.WriteU32(std::bit_cast<std::uint32_t>(m_value3));
    PutI32(serializer, m_value4);
    serializer.WriteU8(m_flag ? 1 : 0);
}

TextPacket::TextPacket(std::int32_t type) : NetworkPacket(type, 88) {}

void TextPacket::ReadValues(const PacketReader& reader)
{
    m_value1 = I32(reader, 12);
    // All 64 bytes travel however short the text is, so the frame is 12 + 4 + 64 = 80 bytes.
    for (std::size_t i = 0; i < kTextSize; ++i) {
        std::uint8_t byte = 0;
        reader.ReadU8(16 + i, byte);
        m_text[i] = static_cast<char>(byte);
    }
}

void TextPacket::WriteValues(PacketSerializer& serializer) const
{
    PutI32(serializer, m_value1);
    for (char c : m_text)
        serializer.WriteU8(static_cast<std::uint8_t>(c));
}

}  // namespace Brimsel
