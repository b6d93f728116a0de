#include "engine/text/LineBreak.h"

#include "engine/text/KinsokuTable.h"
#include "engine/text/Utf8Codec.h"

namespace {

constexpr std::uint32_t kQuotationMark = 0x22;
constexpr std::uint32_t kHyphenMinus = 0x2D;

// Line feed is left out on purpose: the layout handles it before asking.
bool IsBreakSpace(std::uint32_t ch) { return ch == 0x09 || ch == 0x0D || ch == 0x20 || ch == 0x3000; }

bool IsCjk(std::uint32_t ch)
{
    return (ch >= 0x1100 && ch <= 0x11FF) || (ch >= 0x3000 && ch <= 0xD7AF) || (ch >= 0xF900 && ch <= 0xFAFF) ||
        (ch >= 0xFF00 && ch <= 0xFFDC);
}

bool HasFlag(std::uint32_t ch, std::uint8_t flag) { return (KinsokuFlags(ch) & flag) != 0; }

// Start of the character that ends just before end, never before floor.
const char* StartOfCharacterBefore(const char* end, const char* floor)
{
    const char* start = end - 1;
    while (start > floor && (static_cast<unsigned char>(*start) & 0xC0) == 0x80)
        --start;
    return start;
}

}  // namespace

bool CanBreakBefore(const char* position, std::uint32_t ch, const char* scanStart)
{
    if (position <= scanStart)
        return false;

    const char* prevStart = StartOfCharacterBefore(position, scanStart);
    const char* cursor = prevStart;
    const std::uint32_t prev = DecodeUtf8Char(cursor);
    std::uint32_t prev2 = 0;
    if (prevStart > scanStart) {
        cursor = StartOfCharacterBefore(prevStart, scanStart);
        prev2 = DecodeUtf8Char(cursor);
    }
    cursor = position;
    DecodeUtf8Char(cursor);
    const std::uint32_t next = DecodeUtf8Char(cursor);

    // The space before a closing mark stays on the line.
    if (IsBreakSpace(ch) && HasFlag(next, kNoBreakBefore))
        return false;
    // Nothing breaks right after an opening quotation mark.
    if (IsBreakSpace(prev2) && prev == kQuotationMark && !IsBreakSpace(ch))
        return false;

    bool checkJoin = true;
    if (ch == kQuotationMark && !IsBreakSpace(prev)) {
        // A closing quotation mark stays with its word.
        if (IsBreakSpace(next))
            return false;
    } else if (IsBreakSpace(ch)) {
        checkJoin = false;
    }
    if (checkJoin && !IsCjk(ch) && !IsCjk(prev) && prev != kHyphenMinus)
        return false;

    return !HasFlag(ch, kNoBreakBefore) && !HasFlag(prev, kNoBreakAfter);
}
