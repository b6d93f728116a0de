#include "engine/core/Utf8StringProxy.h"

#include <cstring>

namespace {

// Bytes in the sequence a lead byte starts; 1 also for a byte that cannot
// lead (a stray continuation byte, 0xFE, 0xFF).
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    if ((lead & 0xFC) == 0xF8)
        return 5;
    if ((lead & 0xFE) == 0xFC)
        return 6;
    return 1;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the code point at text and sets next behind it. Never reads past
// the terminator.
std::uint32_t DecodeAt(const char* text, const char*& next)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    if (lead == 0) {
        next = text;
        return 0;
    }
    next = text + 1;
    if (lead < 0x80)
        return lead;
    const int length = SequenceLength(lead);
    if (length == 1)
        return Utf8Iterator::kReplacement;

    static constexpr std::uint32_t kLeadMask[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    static constexpr std::uint32_t kSmallest[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    std::uint32_t value = lead & kLeadMask[length];
    for (int i = 1; i < length; ++i) {
        const unsigned char byte = bytes[i];
        if (byte == 0) {
            next = text + i;
            return 0;
        }
        if (!IsContinuation(byte)) {
            next = text + i;
            return Utf8Iterator::kReplacement;
        }
        value = (value << 6) | (byte & 0x3Fu);
    }
    next = text + length;
    if (value < kSmallest[length])
        return Utf8Iterator::kReplacement;
    if (length == 3 && ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF))
        return Utf8Iterator::kReplacement;
    return value;
}

}  // namespace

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

    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    std::uint32_t count = 0;
    while (*bytes != 0) {
        int expected = SequenceLength(*bytes) - 1;
        ++bytes;
        while (expected > 0 && IsContinuation(*bytes)) {
            ++bytes;
            --expected;
        }
        if (expected > 0 && *bytes == 0)
            break;
        ++count;
    }
    m_codePointCount = count;
}

}  // namespace Brimsel

Utf8Iterator::Utf8Iterator(const char* text)
{
    Start(text, text && text[0] != '\0');
}

Utf8Iterator::Utf8Iterator(const Brimsel::Utf8StringProxy& text)
{
    Start(text.GetText(), text.GetByteLength() != 0);
}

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
        m_codePoint = DecodeAt(m_current, m_next);
    }
    return m_codePoint;
}
