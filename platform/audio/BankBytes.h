/*
 * Reads and writes the basic fields of a bank as a plain run of bytes, lowest byte first, whatever
 * the byte order of the machine. Reader moves a position through bytes it does not own and reports
 * a field that does not fit by returning false; Writer appends the same fields to its own buffer.
 * Nothing marks a field's type, so both sides must use the same order of calls.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

// Little-endian field access shared by the bank reader and writer.
namespace Platform::BankBytes {

class Reader {
public:
    // Only a view is kept, so the bytes must outlive the Reader.
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position == m_bytes.size(); }

    bool U8(std::uint8_t& value) { return Unsigned(value, 1); }
    bool U16(std::uint16_t& value) { return Unsigned(value, 2); }
    bool U32(std::uint32_t& value) { return Unsigned(value, 4); }
    bool F32(float& value)
    {
        std::uint32_t bits = 0;
        if (!U32(bits))
            return false;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // A name: one length byte (1..255) and that many bytes, none of them NUL.
    bool Name(std::string& value)
    {
        // A failure may come after the length byte or the whole name has been consumed, so the
        // position is not restored.
        std::uint8_t length = 0;
        if (!U8(length) || length == 0 || Remaining() < length)
            return false;
        value.assign(reinterpret_cast<const char*>(m_bytes.data() + m_position), length);
        m_position += length;
        return value.find('\0') == std::string::npos;
    }
    bool Bytes(std::vector<std::uint8_t>& value, std::size_t count)
    {
        // Comparing with what remains, instead of adding count to the position, cannot overflow
        // for a huge count.
        if (Remaining() < count)
            return false;
        value.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position),
                     m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position + count));
        m_position += count;
        return true;
    }

private:
    template <typename T>
    bool Unsigned(T& value, std::size_t size)
    {
        // Checked before anything is read, so a failure leaves both value and position unchanged.
        if (Remaining() < size)
            return false;
        std::uint32_t result = 0;
        for (std::size_t i = 0; i < size; ++i)
            result |= static_cast<std::uint32_t>(m_bytes[m_position + i]) << (8 * i);
        // The bytes 0x34 0x12 give 0x34 | 0x12 << 8 = 0x1234.
        m_position += size;
        value = static_cast<T>(result);
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

class Writer {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value) { Unsigned(value, 2); }
    void U32(std::uint32_t value) { Unsigned(value, 4); }
    void F32(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // Callers check the length first; the reader refuses what does not fit.
    void Name(const std::string& value)
    {
        U8(static_cast<std::uint8_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }
    // No count is written, so the reading side must learn it from another field.
    void Bytes(const std::vector<std::uint8_t>& value) { m_bytes.insert(m_bytes.end(), value.begin(), value.end()); }
    std::vector<std::uint8_t>& Result() { return m_bytes; }

private:
    void Unsigned(std::uint32_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace Platform::BankBytes
