/*
 * Encodes one code point as UTF-8, taking the length from its range; the caller's buffer must have
 * room for up to six bytes.
 */
#include "engine/text/Utf8Codec.h"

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

    // Filled from the last byte back, six bits at a time, leaving the top bits for the lead byte:
    // 0x20AC becomes E2 82 AC.
    for (int i = length - 1; i > 0; --i) {
        buffer[position + i] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    buffer[position] = static_cast<char>(leadMark | codePoint);
    position += length;
}
