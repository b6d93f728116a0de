/*
 * Implements a forward cursor over borrowed bytes and its appending counterpart. The reader keeps
 * m_position at or below m_size, so the remaining length can be subtracted without wrapping, and a
 * failed word or byte read does not advance.
 */
#include "engine/render/EffectBytes.h"

namespace Brimsel {

std::uint32_t EffectBytesReader::U32()
{
    if (!ok || m_size - m_position < 4) {
        ok = false;
        return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t{m_data[m_position + static_cast<std::size_t>(i)]} << (8 * i);
    m_position += 4;
    return swapped ? __builtin_bswap32(v) : v;
}

// The pointer aims into the caller's buffer and lasts only as long as it does; swapped has no
// effect on these bytes.
const std::uint8_t* EffectBytesReader::Bytes(std::uint32_t n)
{
    if (!ok || m_size - m_position < n) {
        ok = false;
        return nullptr;
    }
    const std::uint8_t* at = m_data + m_position;
    m_position += n;
    return at;
}

std::string EffectBytesReader::Text()
{
    const std::uint32_t n = U32();
    const std::uint8_t* at = Bytes(n);
    return at != nullptr ? std::string(reinterpret_cast<const char*>(at), n) : std::string();
}

std::uint32_t EffectBytesReader::Count(std::size_t minBytes)
{
    const std::uint32_t n = U32();
    // The product is taken in 64 bits so that a huge count cannot wrap: 0x20000000 records of 8
    // bytes would come to 0 in 32 bits.
    if (ok && std::uint64_t{n} * minBytes > m_size - m_position)
        ok = false;
    return ok ? n : 0;
}

void EffectBytesReader::Seek(std::size_t position)
{
    if (position > m_size)
        ok = false;
    else
        m_position = position;
}

void EffectBytesWriter::U32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void EffectBytesWriter::Raw(const void* data, std::size_t n)
{
    const auto* b = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), b, b + n);
}

void EffectBytesWriter::Text(const std::string& s)
{
    U32(static_cast<std::uint32_t>(s.size()));
    Raw(s.data(), s.size());
}

}  // namespace Brimsel
