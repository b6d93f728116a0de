#include "engine/core/Utf8StringProxy.h"

#include <bit>
#include <cstring>

namespace {

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The smallest value each sequence length may carry; anything below is an
// overlong form of a shorter sequence.
std::uint32_t SmallestValueOfLength(int length)
{
    switch (length) {
    case 2: return 0x80;
    case 3: return 0x800;
    case 4: return 0x10000;
    case 5: return 0x200000;
    default: return 0x4000000;
    }
}

}  // namespace

std::uint32_t DecodeUtf8Char(const char*& cursor)
{
    const auto lead = static_cast<unsigned char>(*cursor);
    if (lead == 0)
        return 0;
    ++cursor;
    if (lead < 0x80)
        return lead;

    // The leading one bits of the lead byte give the sequence length: one is
    // a stray continuation byte, seven or eight are 0xFE and 0xFF.
    const int length = std::countl_one(lead);
    if (length < 2 || length > 6)
        return kReplacementCharacter;
    std::uint32_t value = lead & (0x7Fu >> length);

    for (int i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(*cursor);
        if (byte == 0)
            return 0;
        if (!IsContinuationByte(byte))
            return kReplacementCharacter;
        value = (value << 6) | (byte & 0x3F);
        ++cursor;
    }

    if (value < SmallestValueOfLength(length))
        return kReplacementCharacter;
    if (length == 3 && ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF))
        return kReplacementCharacter;
    return value;
}

namespace Brimsel {

void Utf8StringProxy::CopyFrom(const Utf8StringProxy& other)
{
    m_text = other.m_text;
    m_codePointCount = other.m_codePointCount;
    m_byteLength = other.m_byteLength;
}

void Utf8StringProxy::Parse(const char* text)
{
    m_text = text;
    m_codePointCount = 0;
    m_byteLength = 0;
    if (!text)
        return;
    m_byteLength = static_cast<std::uint32_t>(std::strlen(text));

    // The decoder answers 0 only at the terminator, also when it cuts a
    // sequence short, so that sequence is left uncounted.
    std::uint32_t count = 0;
    for (const char* cursor = text; DecodeUtf8Char(cursor) != 0;)
        ++count;
    m_codePointCount = count;
}

}  // namespace Brimsel

Utf8Iterator::Utf8Iterator(const char* text) { Start(text, text && text[0] != '\0'); }

Utf8Iterator::Utf8Iterator(const Brimsel::Utf8StringProxy& text) { Start(text.GetText(), text.GetByteLength() != 0); }

void Utf8Iterator::Start(const char* text, bool hasBytes)
{
    m_current = text;
    m_next = text;
    m_codePoint = 0;
    if (text && hasBytes)
        Advance(1);
}

std::uint32_t Utf8Iterator::Advance(std::uint32_t n)
{
    if (!m_current)
        return n;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (*m_current == '\0')
            break;
        m_current = m_next;
        m_next = m_current;
        m_codePoint = DecodeUtf8Char(m_next);
    }
    return m_codePoint;
}
