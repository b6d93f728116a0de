/*
 * Turns attribute texts into masks, lists, colours and vectors without changing or copying the
 * source text. The mask parsers share ForEachNamedItem, which hands out pointer and length pairs,
 * while the number parsers step from comma to comma with NextPart and let the C conversions stop
 * at the first character that does not fit. Each public parser deals with null and empty text
 * before a helper sees it, because the helpers read their pointer unchecked.
 */
#include "game/shared/GameDataParsing.h"

#include "engine/core/NameHash.h"
#include "game/shared/GameMode.h"

#include <cstdlib>
#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsEmpty(const char* text) { return text == nullptr || *text == '\0'; }

// Calls visit(item, length) for every item of a comma list, each item
// starting at its first non-blank character; items left empty are no items.
template <typename Visit>
void ForEachNamedItem(const char* text, Visit visit)
{
    const char* item = text;
    for (;;) {
        while (IsBlank(*item))
            ++item;
        // The last item has no comma after it and runs to the terminator, which also ends the loop
        // below.
        const char* end = std::strchr(item, ',');
        if (end == nullptr)
            end = item + std::strlen(item);
        if (end > item)
            visit(item, static_cast<std::size_t>(end - item));
        if (*end == '\0')
            return;
        item = end + 1;
    }
}

// The start of the part after the next comma, or null when there is none.
const char* NextPart(const char* part)
{
    // An empty part still counts: "1,,3" gives three parts, the middle one reading as 0.
    const char* comma = std::strchr(part, ',');
    return comma == nullptr ? nullptr : comma + 1;
}

// As atof: leading blanks, then as much of a number as there is, else 0.
float ReadFloat(const char* part) { return static_cast<float>(std::strtod(part, nullptr)); }

// As atoi, keeping the low 8 bits, so that -1 is 255.
std::uint32_t ReadByte(const char* part) { return static_cast<std::uint32_t>(std::strtol(part, nullptr, 10)) & 0xFFu; }

}  // namespace

std::int32_t ParseGameModeMask(const char* text)
{
    if (IsEmpty(text))
        return -1;
    std::uint32_t mask = 0;
    bool namedAny = false;
    ForEachNamedItem(text, [&](const char* item, std::size_t length) {
        // Tells a text without items, such as " , ", from one that named something; the first must
        // give -1, not an empty mask.
        namedAny = true;
        const GameMode mode = GameModeFromNameHash(HashNameLower(item, length));
        // Bits are only added, so one item that stands for every mode settles the result whatever
        // else is listed.
        mask |= mode == GameMode::ALL ? 0xFFFFFFFFu : 1u << mode;
    });
    return namedAny ? static_cast<std::int32_t>(mask) : -1;
}

std::uint32_t ParseNameMask(const char* text, const std::array<std::uint32_t, 2>& names)
{
    if (IsEmpty(text))
        return 0;
    std::uint32_t mask = 0;
    ForEachNamedItem(text, [&](const char* item, std::size_t length) {
        const std::uint32_t hash = HashNameLower(item, length);
        // The two tests are independent, so one item sets both bits if both hashes are the same.
        if (hash == names[0])
            mask |= 1u;
        if (hash == names[1])
            mask |= 2u;
    });
    return mask;
}

int SplitCommaList(const char* text, std::vector<std::string>& list)
{
    if (IsEmpty(text))
        return 0;
    int added = 0;
    const char* item = text;
    for (;;) {
        const char* end = std::strchr(item, ',');
        if (end == nullptr)
            end = item + std::strlen(item);
        // " a, b ,,c" appends " a", "b " and "c" and returns 3. Items already in the list stay.
        if (end > item) {
            list.emplace_back(item, end);
            ++added;
        }
        if (*end == '\0')
            return added;
        item = end + 1;
        while (IsBlank(*item))
            ++item;
    }
}

// Two empty texts do not count as equal, and null on either side gives false before strcmp is
// reached.
bool StringsEqual(const char* a, const char* b) { return !IsEmpty(a) && b != nullptr && std::strcmp(a, b) == 0; }

void ParseColour(const char* text, Colour& colour)
{
    if (IsEmpty(text))
        return;
    // Filled with 255 beforehand so that a short text keeps full values for the rest, above all an
    // opaque alpha.
    std::array<std::uint32_t, 4> rgba = {255, 255, 255, 255};
    const char* part = text;
    for (std::size_t i = 0; i < rgba.size() && part != nullptr; ++i, part = NextPart(part))
        rgba[i] = ReadByte(part);
    // The text has alpha last but the packed value has it on top: "255,128,0" becomes 0xFFFF8000.
    colour.argb = rgba[3] << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2];
}

Vector3 ParseVector3(const char* text)
{
    // Relies on a new Vector3 being zero, as parts that are not there are never assigned.
    Vector3 v;
    if (IsEmpty(text))
        return v;
    v.x = ReadFloat(text);
    const char* second = NextPart(text);
    if (second != nullptr) {
        v.y = ReadFloat(second);
        const char* third = NextPart(second);
        if (third != nullptr)
            v.z = ReadFloat(third);
    }
    return v;
}

void ParseFloatTriple(const char* text, std::array<float, 3>& values)
{
    if (IsEmpty(text))
        return;
    const char* part = text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // "2,5" gives 2, 5, 5, and "3" gives 3 throughout. The first part is never null, so
        // values[i - 1] is read only from i = 1 on.
        values[i] = part != nullptr ? ReadFloat(part) : values[i - 1];
        if (part != nullptr)
            part = NextPart(part);
    }
}
