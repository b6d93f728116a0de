/*
 * Answers which characters wrapped text may not put at the start or end of a line. The answers
 * come from one constant array, fixed at compile time, that is both exposed whole and searched by
 * code point. CanBreakBefore asks for the flags of characters around a possible break and tests
 * single bits: in its final check, the no-break-before bit of the character that would open the
 * new line and the no-break-after bit of the one that would close the old.
 */
#include "engine/text/KinsokuTable.h"

#include <algorithm>

namespace {

// Entries must stay in ascending code-point order with no code point twice, because KinsokuFlags
// searches by halves; a misplaced entry could hide itself or others without any error. The flags
// combine as bits: 0x0027 carries 1 | 2 = 3 and may stand at neither end of a line, while 0x0028
// carries 2 and only may not end one. No entry has flags 0, so 0 can mean not listed.
constexpr KinsokuEntry kEntries[] = {
    {0x0021, kNoBreakBefore}, {0x0024, kNoBreakAfter}, {0x0025, kNoBreakBefore}, {0x0027, kNoBreakBefore | kNoBreakAfter},
    {0x0028, kNoBreakAfter}, {0x0029, kNoBreakBefore}, {0x002C, kNoBreakBefore}, {0x002E, kNoBreakBefore},
    {0x002F, kNoBreakBefore | kNoBreakAfter}, {0x003A, kNoBreakBefore}, {0x003B, kNoBreakBefore}, {0x003F, kNoBreakBefore},
    {0x005B, kNoBreakAfter}, {0x005C, kNoBreakAfter}, {0x005D, kNoBreakBefore}, {0x007B, kNoBreakAfter},
    {0x007D, kNoBreakBefore}, {0x00A2, kNoBreakBefore}, {0x00A3, kNoBreakAfter}, {0x00A5, kNoBreakAfter},
    {0x00A7, kNoBreakAfter}, {0x00A8, kNoBreakBefore}, {0x00A9, kNoBreakBefore}, {0x00AE, kNoBreakBefore},
    {0x00B0, kNoBreakBefore}, {0x00B7, kNoBreakBefore | kNoBreakAfter}, {0x02C7, kNoBreakBefore}, {0x02C9, kNoBreakBefore},
    {0x200B, kNoBreakBefore}, {0x2013, kNoBreakBefore}, {0x2014, kNoBreakBefore}, {0x2015, kNoBreakBefore},
    {0x2016, kNoBreakBefore}, {0x2018, kNoBreakAfter}, {0x2019, kNoBreakBefore}, {0x201C, kNoBreakAfter},
    {0x201D, kNoBreakBefore}, {0x2022, kNoBreakBefore}, {0x2025, kNoBreakBefore}, {0x2026, kNoBreakBefore},
    {0x2027, kNoBreakBefore}, {0x2032, kNoBreakBefore}, {0x2033, kNoBreakBefore}, {0x2035, kNoBreakAfter},
    {0x2103, kNoBreakBefore}, {0x2122, kNoBreakBefore}, {0x2236, kNoBreakBefore}, {0x2574, kNoBreakBefore},
    {0x266F, kNoBreakAfter}, {0x3001, kNoBreakBefore}, {0x3002, kNoBreakBefore}, {0x3003, kNoBreakBefore},
    {0x3005, kNoBreakBefore}, {0x3008, kNoBreakAfter}, {0x3009, kNoBreakBefore}, {0x300A, kNoBreakAfter},
    {0x300B, kNoBreakBefore}, {0x300C, kNoBreakAfter}, {0x300D, kNoBreakBefore}, {0x300E, kNoBreakAfter},
    {0x300F, kNoBreakBefore}, {0x3010, kNoBreakAfter}, {0x3011, kNoBreakBefore}, {0x3012, kNoBreakAfter},
    {0x3014, kNoBreakAfter}, {0x3015, kNoBreakBefore}, {0x3016, kNoBreakAfter}, {0x3017, kNoBreakBefore},
    {0x301D, kNoBreakAfter}, {0x301E, kNoBreakBefore}, {0x301F, kNoBreakBefore}, {0x3041, kNoBreakBefore},
    {0x3043, kNoBreakBefore}, {0x3045, kNoBreakBefore}, {0x3047, kNoBreakBefore}, {0x3049, kNoBreakBefore},
    {0x3063, kNoBreakBefore}, {0x3083, kNoBreakBefore}, {0x3085, kNoBreakBefore}, {0x3087, kNoBreakBefore},
    {0x308E, kNoBreakBefore}, {0x3099, kNoBreakBefore}, {0x309A, kNoBreakBefore}, {0x309B, kNoBreakBefore},
    {0x309C, kNoBreakBefore}, {0x309D, kNoBreakBefore}, {0x309E, kNoBreakBefore}, {0x30A1, kNoBreakBefore},
    {0x30A3, kNoBreakBefore}, {0x30A5, kNoBreakBefore}, {0x30A7, kNoBreakBefore}, {0x30A9, kNoBreakBefore},
    {0x30C3, kNoBreakBefore}, {0x30E3, kNoBreakBefore}, {0x30E5, kNoBreakBefore}, {0x30E7, kNoBreakBefore},
    {0x30EE, kNoBreakBefore}, {0x30F5, kNoBreakBefore}, {0x30F6, kNoBreakBefore}, {0x30FB, kNoBreakBefore},
    {0x30FC, kNoBreakBefore}, {0x30FD, kNoBreakBefore}, {0x30FE, kNoBreakBefore}, {0xFE30, kNoBreakBefore},
    {0xFE50, kNoBreakBefore}, {0xFE51, kNoBreakBefore}, {0xFE52, kNoBreakBefore}, {0xFE54, kNoBreakBefore},
    {0xFE55, kNoBreakBefore}, {0xFE56, kNoBreakBefore}, {0xFE57, kNoBreakBefore}, {0xFE59, kNoBreakAfter},
    {0xFE5A, kNoBreakBefore}, {0xFE5B, kNoBreakAfter}, {0xFE5C, kNoBreakBefore}, {0xFE5D, kNoBreakAfter},
    {0xFE5E, kNoBreakBefore}, {0xFF01, kNoBreakBefore}, {0xFF02, kNoBreakBefore}, {0xFF04, kNoBreakAfter},
    {0xFF05, kNoBreakBefore}, {0xFF07, kNoBreakBefore}, {0xFF08, kNoBreakAfter}, {0xFF09, kNoBreakBefore},
    {0xFF0C, kNoBreakBefore}, {0xFF0E, kNoBreakBefore}, {0xFF1A, kNoBreakBefore}, {0xFF1B, kNoBreakBefore},
    {0xFF1F, kNoBreakBefore}, {0xFF20, kNoBreakAfter}, {0xFF3B, kNoBreakAfter}, {0xFF3D, kNoBreakBefore},
    {0xFF40, kNoBreakBefore}, {0xFF5B, kNoBreakAfter}, {0xFF5C, kNoBreakBefore}, {0xFF5D, kNoBreakBefore},
    {0xFF5E, kNoBreakBefore}, {0xFF61, kNoBreakBefore}, {0xFF64, kNoBreakBefore}, {0xFF70, kNoBreakBefore},
    {0xFF9E, kNoBreakBefore}, {0xFF9F, kNoBreakBefore}, {0xFFE0, kNoBreakBefore | kNoBreakAfter}, {0xFFE1, kNoBreakAfter},
    {0xFFE5, kNoBreakAfter}, {0xFFE6, kNoBreakAfter},
};

} // namespace

std::span<const KinsokuEntry> KinsokuTable()
{
    // The span views the static array, so it stays valid for the whole run and nothing needs
    // freeing.
    return kEntries;
}

std::uint8_t KinsokuFlags(std::uint32_t codePoint)
{
    // Finds the first entry not below codePoint, which is the match if there is one. 0x0022 has no
    // entry, so the search stops at 0x0024.
    const auto* found = std::lower_bound(std::begin(kEntries), std::end(kEntries), codePoint,
                                         [](const KinsokuEntry& entry, std::uint32_t value) {
                                             return entry.codePoint < value;
                                         });
    // A code point above the last entry, such as 0xFFE7, gives the end, which must be ruled out
    // before found is read. A mismatch, such as 0x0024 for 0x0022, yields 0 and leaves the
    // character free on both sides.
    if (found == std::end(kEntries) || found->codePoint != codePoint)
        return 0;
    return found->flags;
}
