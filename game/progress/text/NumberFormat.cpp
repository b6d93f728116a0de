/*
 * Puts a number into a text by one left-to-right scan, and shortens a text by bytes without
 * splitting a character.
 */
#include "game/progress/text/NumberFormat.h"

std::string FormatNumberText(const char* format, long long value)
{
    std::string text;
    if (!format)
        return text;
    for (const char* at = format; *at; ++at) {
        if (at[0] == '%' && (at[1] == 'd' || at[1] == 'i')) {
            text += std::to_string(value);
            ++at;
        } else if (at[0] == '%' && at[1] == '%') {
            text += '%';
            ++at;
        } else {
            // Also takes a "%" at the very end, where at[1] is just the terminator.
            text += *at;
        }
    }
    return text;
}

std::string CutAtUtf8Boundary(std::string text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The text is longer than maxBytes, so text[end] exists. "aé" is three bytes; cut at 2 it
    // steps back to 1 and leaves "a".
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the lead byte of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
        --end;
    text.resize(end);
    return text;
}
