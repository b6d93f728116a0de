/*
 * Translates key names, state names and keyboard scan codes into the numbers that events and
 * bindings share. The name table is built once on first use and then indexed by name hash; a
 * lookup compares hashes only, not the text. Scan codes take a separate path through fixed rules,
 * which have to give the same numbers as the name table, or a mapped key would not match its
 * events.
 */
#include "engine/input/KeyCodes.h"

#include "engine/core/NameHash.h"
#include "engine/input/InputEvent.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct NamedCode {
    std::string name;
    std::uint32_t code;
};

std::vector<NamedCode> BuildKeyNames()
{
    // Two names may share a code, so the table has more names than codes.
    std::vector<NamedCode> names = {{"esc", 1}, {"escape", 1}, {"pause", 2}};
    // Gives consecutive codes in list order: starting at 3, "1" gets 3 and "0" gets 12. A name put
    // in the middle shifts all those after it in that list and breaks their match with the scan
    // codes.
    auto run = [&names](std::uint32_t first, std::initializer_list<const char*> list) {
        std::uint32_t code = first;
        for (const char* name : list)
            names.push_back({name, code++});
    };
    // The code follows the distance from the first number, not the number itself: with F11 at 85,
    // F13 gets 85 + (13 - 11) = 87.
    auto numbered = [&names](std::uint32_t first, const char* prefix, int from, int to) {
        for (int i = from; i <= to; ++i)
            names.push_back({prefix + std::to_string(i), first + static_cast<std::uint32_t>(i - from)});
    };
    // Digits here are key names, so "1" in a mapping file means the digit key with code 3, not key
    // code 1.
    run(3, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"});
    run(13,
        {"KC_Minus", "KC_Equals", "KC_Back", "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "OpenBracket",
         "CloseBracket", "Enter"});
    run(30, {"LeftCtrl", "A", "S", "D", "F", "G", "H", "J", "K", "L", "Semicolon", "Apostrophe", "Tilde"});
    run(43,
        {"LeftShift", "BackSlash", "Z", "X", "C", "V", "B", "N", "M", "Comma", "Dot", "Slash", "RightShift",
         "KeypadStar", "LeftAlt", "Space", "CapsLock"});
    numbered(60, "F", 1, 10);
    run(70, {"NumLock", "ScrollLock"});
    run(72,
        {"Keypad7", "Keypad8", "Keypad9", "KeypadMinus", "Keypad4", "Keypad5", "Keypad6", "KeypadPlus", "Keypad1",
         "Keypad2", "Keypad3", "Keypad0", "KeypadDot"});
    numbered(85, "F", 11, 15);
    run(90,
        {"KeypadEnter", "KeypadSlash", "RightCtrl", "RightAlt", "Home", "Up", "PgUp", "Left", "Right", "End", "Down",
         "PgDn", "Ins", "Del", "LeftWin", "RightWin", "AppMenu", "SysRq"});
    numbered(108, "MouseButton", 1, 8);
    run(116, {"MouseAxisX", "MouseAxisY"});
    numbered(137, "Touch", 1, 16);
    numbered(153, "TouchAxisX", 1, 16);
    numbered(169, "TouchAxisY", 1, 16);
    run(185, {"AccelAxisX", "AccelAxisY", "AccelAxisZ"});
    return names;
}

const std::vector<NamedCode>& KeyNames()
{
    static const std::vector<NamedCode> names = BuildKeyNames();
    return names;
}

// Keyed by name hash, as every lookup of names is.
const std::unordered_map<std::uint32_t, std::uint32_t>& KeyCodesByHash()
{
    static const std::unordered_map<std::uint32_t, std::uint32_t> table = [] {
        std::unordered_map<std::uint32_t, std::uint32_t> map;
        // emplace keeps the first entry when a hash is already there, so an earlier name wins over
        // a later one.
        for (const NamedCode& entry : KeyNames())
            map.emplace(HashNameLower(entry.name.c_str()), entry.code);
        return map;
    }();
    return table;
}

}  // namespace

std::uint32_t KeyCodeFromName(const char* name)
{
    const auto& table = KeyCodesByHash();
    const auto found = table.find(HashNameLower(name));
    return found == table.end() ? 0 : found->second;
}

std::uint32_t InputStateFromName(const char* name)
{
    // Each state is a single bit, so the parser can combine several into one mask.
    static const std::unordered_map<std::uint32_t, std::uint32_t> states = {
        {HashNameLower("pressed"), kInputPressed},   {HashNameLower("down"), kInputDown},
        {HashNameLower("released"), kInputReleased}, {HashNameLower("up"), kInputUp},
        {HashNameLower("active"), kInputActive},     {HashNameLower("move"), kInputMove},
        {HashNameLower("dead"), kInputDead},
    };
    const auto found = states.find(HashNameLower(name));
    return found == states.end() ? 0 : found->second;
}

int KeyNameCount() { return static_cast<int>(KeyNames().size()); }

std::uint32_t KeyCodeFromScanCode(std::uint8_t scanCode)
{
    if (scanCode == 0x01)
        return 1;
    // Codes in this range are one above the scan code, because code 2 is taken by pause. Q is scan
    // code 0x10, or 16, and gets 17; the last one, 0x53, gets 84, KeypadDot.
    if (scanCode >= 0x02 && scanCode <= 0x53)
        return scanCode + 1u;
    // From here the codes no longer follow the scan codes, so each is listed: 0x9D gives 92,
    // RightCtrl, while 0xB5 gives 91, KeypadSlash.
    switch (scanCode) {
    case 0x57: return 85;
    case 0x58: return 86;
    case 0x64: return 87;
    case 0x65: return 88;
    case 0x66: return 89;
    case 0x9C: return 90;
    case 0x9D: return 92;
    case 0xB5: return 91;
    case 0xB7: return 107;
    case 0xB8: return 93;
    case 0xC5: return 2;
    case 0xC7: return 94;
    case 0xC8: return 95;
    case 0xC9: return 96;
    case 0xCB: return 97;
    case 0xCD: return 98;
    case 0xCF: return 99;
    case 0xD0: return 100;
    case 0xD1: return 101;
    case 0xD2: return 102;
    case 0xD3: return 103;
    case 0xDB: return 104;
    case 0xDC: return 105;
    case 0xDD: return 106;
    default: return 0;
    }
}
