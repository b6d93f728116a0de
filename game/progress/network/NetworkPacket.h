#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Brimsel {

class PacketReader;
class PacketSerializer;

// A peer-to-peer packet. On the wire: the total length, the type (added by
// the framing), the type again, then the packet's own values, every integer
// most significant byte first. No transport carries them on this platform.
class NetworkPacket {
public:
    virtual ~NetworkPacket() = default;

    // Reads a received frame. False, leaving the packet as it was, when the
    // buffer is shorter than this kind of packet.
    virtual bool Read(std::span<const std::uint8_t> buffer);
    // Writes the framed packet; returns its length, or 0 when destination
    // cannot hold it.
    virtual std::int32_t Write(std::span<std::uint8_t> destination);

    std::int32_t m_size = 0;  // the packet's in-memory size
    std::int32_t m_length = 0;  // bytes of the frame last written or read
    std::int32_t m_type = 0;

protected:
    NetworkPacket(std::int32_t type, std::int32_t size) : m_size(size), m_type(type) {}

    // The frame's length for this kind of packet.
    virtual std::size_t WireLength() const = 0;
    virtual void ReadValues(const PacketReader& reader) = 0;
    virtual void WriteValues(PacketSerializer& serializer) const = 0;
};

// Four running totals of a player.
class PointsPacket : public NetworkPacket {
public:
    static constexpr std::int32_t kType = 100;

    PointsPacket(std::int32_t value1 = 0, std::int32_t value2 = 0, std::int32_t value3 = 0, std::int32_t value4 = 0);

    std::int32_t m_value1;
    std::int32_t m_value2;
    std::int32_t m_value3;
    std::int32_t m_value4;

protected:
    std::size_t WireLength() const override { return 28; }
    void ReadValues(const PacketReader& reader) override;
    void WriteValues(PacketSerializer& serializer) const override;
};

// One sliced fruit of the other player.
class FruitSlicedPacket : public NetworkPacket {
public:
    static constexpr std::int32_t kType = 101;

    FruitSlicedPacket();

    std::int32_t m_value1 = 0;
    std::int16_t m_value2 = 0;
    std::int16_t m_value3 = 0;
    std::int32_t m_value4 = 0;
    std::int32_t m_value5 = 0;

protected:
    std::size_t WireLength() const override { return 28; }
    void ReadValues(const PacketReader& reader) override;
    void WriteValues(PacketSerializer& serializer) const override;
};

// The three further layouts; whoever makes one gives its type.
class TwoValuePacket : public NetworkPacket {
public:
    explicit TwoValuePacket(std::int32_t type);

    std::int32_t m_value1 = 0;
    std::int32_t m_value2 = 0;

protected:
    std::size_t WireLength() const override { return 20; }
    void ReadValues(const PacketReader& reader) override;
    void WriteValues(PacketSerializer& serializer) const override;
};

class MixedValuePacket : public NetworkPacket {
public:
    explicit MixedValuePacket(std::int32_t type);

    std::int32_t m_value1 = 0;
    std::int32_t m_value2 = 0;
    float m_value3 = 0.0f;  // travels as its 32-bit pattern
    std::int32_t m_value4 = 0;
    bool m_flag = false;

protected:
    std::size_t WireLength() const override { return 29; }
    void ReadValues(const PacketReader& reader) override;
    void WriteValues(PacketSerializer& serializer) const override;
};

class TextPacket : public NetworkPacket {
public:
    static constexpr std::size_t kTextSize = 64;

    explicit TextPacket(std::int32_t type);

    std::int32_t m_value1 = 0;
    // Copied as it stands, terminator or not; readers bound it by its size.
    std::array<char, kTextSize> m_text = {};

protected:
    std::size_t WireLength() const override { return 16 + kTextSize; }
    void ReadValues(const PacketReader& reader) override;
    void WriteValues(PacketSerializer& serializer) const override;
};

}  // namespace Brimsel
