#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Brimsel {

// Reads the little-endian words and length-prefixed texts of effect data,
// byte-swapping words when asked. Any read past the end clears ok, and every
// later read then yields zero or empty.
class EffectBytesReader {
public:
    EffectBytesReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool ok = true;
    bool swapped = false;

    std::uint32_t U32();
    // Null when fewer than n bytes remain.
    const std::uint8_t* Bytes(std::uint32_t n);
    std::string Text();
    // A count of records of at least minBytes each that the remaining data can hold.
    std::uint32_t Count(std::size_t minBytes);
    void Seek(std::size_t position);

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

class EffectBytesWriter {
public:
    void U32(std::uint32_t v);
    void Raw(const void* data, std::size_t n);
    void Text(const std::string& s);

    std::vector<std::uint8_t> bytes;
};

}  // namespace Brimsel
