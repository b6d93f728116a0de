#include "engine/text/Utf8Codec.h"

namespace {

bool IsContinuationByte(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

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

} // namespace

std::uint32_t DecodeUtf8Char(const char*& cursor)
{
    const auto lead = static_cast<unsigned char>(*cursor);
    if (lead == 0)
        return 0;
    ++cursor;
    if (lead < 0x80)
        return lead;

    int length = 0;
    std::uint32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
        length = 5;
        value = lead & 0x03;
    } else if ((lead & 0xFE) == 0xFC) {
        length = 6;
        value = lead & 0x01;
    } else {
        return kReplacementCharacter;
    }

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

void EncodeUtf8Char(char* buffer, int& position, std::uint32_t codePoint)
{
    int length = 0;
    unsigned char leadMark = 0;
    if (codePoint <= 0x7F) {
        buffer[position++] = static_cast<char>(codePoint);
        return;
    }
    if (codePoint <= 0x7FF) {
        length = 2;
        leadMark = 0xC0;
    } else if (codePoint <= 0xFFFF) {
        length = 3;
        leadMark = 0xE0;
    } else if (codePoint <= 0x1FFFFF) {
        length = 4;
        leadMark = 0xF0;
    } else if (codePoint <= 0x3FFFFFF) {
        length = 5;
        leadMark = 0xF8;
    } else if (codePoint <= 0x7FFFFFFF) {
        length = 6;
        leadMark = 0xFC;
    } else {
        return;
    }

    for (int i = length - 1; i > 0; --i) {
        buffer[position + i] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    buffer[position] = static_cast<char>(leadMark | codePoint);
    position += length;
}
