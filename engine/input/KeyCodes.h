#pragma once

#include <cstdint>

// Key codes of the mapping files. Pointer codes 137 and up are matched
// exactly; the two mouse axes below 137 are matched by a shared bit.
enum KeyCode : std::uint32_t {
    kKeyMouseButton1 = 108,
    kKeyMouseAxisX = 116,
    kKeyMouseAxisY = 117,
    kKeyTouch1 = 137,
    kKeyTouchAxisX1 = 153,
    kKeyTouchAxisY1 = 169,
    kKeyAccelAxisX = 185,
};

// The code of a key name, matched case-insensitively; 0 for an unknown name.
std::uint32_t KeyCodeFromName(const char* name);
// The state bit of a state name ("pressed", "down", ...); 0 when unknown.
std::uint32_t InputStateFromName(const char* name);
// How many key names the table knows.
int KeyNameCount();
// The key code of a keyboard scan code (PC set 1, 0x80 and up for the
// extended keys); 0 for codes the game has no name for.
std::uint32_t KeyCodeFromScanCode(std::uint8_t scanCode);
