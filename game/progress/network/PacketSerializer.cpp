/*
 * Encodes integers as big-endian bytes into a growing buffer and decodes them by offset from a
 * received one. Values are appended first and Finalize comes last, since the total length is known
 * only then. Finalize leaves its header in the buffer, so one serializer frames one packet.
 */
#include "game/progress/network/PacketSerializer.h"

#include "game/progress/network/NetworkPacket.h"

#include <algorithm>

namespace Brimsel {

namespace {

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    const std::uint8_t word[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                  static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), word, word + 4);
}

}  // namespace

void PacketSerializer::WriteU32(std::uint32_t value) { PutU32(m_bytes, m_bytes.size(), value); }

void PacketSerializer::WriteU16(std::uint16_t value)
{
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    m_bytes.push_back(static_cast<std::uint8_t>(value));
}

void PacketSerializer::WriteU8(std::uint8_t value) { m_bytes.push_back(value); }

std::int32_t PacketSerializer::Finalize(NetworkPacket& packet, std::span<std::uint8_t> destination)
{
    // Taken before the inserts below lengthen m_bytes. A PointsPacket has 20 bytes here, its type
    // and four values, which gives 28.
    const std::size_t total = m_bytes.size() + 8;
    if (destination.size() < total)
        return 0;
    // Both inserts go to position 0, so the later one ends up first: length, then type.
    PutU32(m_bytes, 0, static_cast<std::uint32_t>(packet.m_type));
    PutU32(m_bytes, 0, static_cast<std::uint32_t>(total));
    packet.m_length = static_cast<std::int32_t>(total);
    std::copy(m_bytes.begin(), m_bytes.end(), destination.begin());
    return static_cast<std::int32_t>(total);
}

bool PacketReader::ReadU32(std::size_t offset, std::uint32_t& value) const
{
    // Testing the offset first keeps the unsigned subtraction from wrapping round to a huge count.
    if (offset > m_buffer.size() || m_buffer.size() - offset < 4)
        return false;
    // Widened before the shift, because a byte of 128 or more shifted by 24 as an int would reach
    // the sign bit.
    value = static_cast<std::uint32_t>(m_buffer[offset]) << 24 |
        static_cast<std::uint32_t>(m_buffer[offset + 1]) << 16 | static_cast<std::uint32_t>(m_buffer[offset + 2]) << 8 |
        m_buffer[offset + 3];
    return true;
}

bool PacketReader::ReadU16(std::size_t offset, std::uint16_t& value) const
{
    if (offset > m_buffer.size() || m_buffer.size() - offset < 2)
        return false;
    value = static_cast<std::uint16_t>(m_buffer[offset] << 8 | m_buffer[offset + 1]);
    return true;
}

bool PacketReader::ReadU8(std::size_t offset, std::uint8_t& value) const
{
    if (offset >= m_buffer.size())
        return false;
    value = m_buffer[offset];
    return true;
}

}  // namespace Brimsel
