#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Brimsel {

class NetworkPacket;

// Builds a packet's bytes, most significant byte first, and frames them
// with the total length and the packet type.
class PacketSerializer {
public:
    PacketSerializer() = default;
    virtual ~PacketSerializer() = default;

    void WriteU32(std::uint32_t value);
    void WriteU16(std::uint16_t value);
    void WriteU8(std::uint8_t value);

    // The bytes written so far.
    const std::uint8_t* GetData() const { return m_bytes.data(); }
    std::size_t GetSize() const { return m_bytes.size(); }

    // Puts the type and then the total length (these bytes plus 8) in front,
    // stores the total in the packet and copies the frame to destination.
    // Returns the total, or 0 with nothing copied when destination is too
    // small to take it.
    std::int32_t Finalize(NetworkPacket& packet, std::span<std::uint8_t> destination);

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads big-endian values from a received frame; every read past the end
// fails, so a short buffer is refused rather than overrun.
class PacketReader {
public:
    explicit PacketReader(std::span<const std::uint8_t> buffer) : m_buffer(buffer) {}

    bool ReadU32(std::size_t offset, std::uint32_t& value) const;
    bool ReadU16(std::size_t offset, std::uint16_t& value) const;
    bool ReadU8(std::size_t offset, std::uint8_t& value) const;

private:
    std::span<const std::uint8_t> m_buffer;
};

}  // namespace Brimsel
