#pragma once

#include <cstdint>

// The blade power word that blade modifiers and power-ups set.
enum SlashPowerBit : std::uint32_t {
    kPushFruit = 0x01,
    kPullFruit = 0x02,  // wins over kPushFruit
    kPushBomb = 0x04,
    kPullBomb = 0x08,  // only without kPushBomb
    kBombHit = 0x10,  // a touched bomb is knocked along instead of exploding
    kFruitBounce = 0x20,
    kMenuDrag = 0x40,  // a menu list is dragged: slashes test nothing
    kNoComboPopup = 0x80,
};

std::uint32_t& GetSlashPower();
// The bit of a power name in any letter case; 0 for an empty or unknown name.
std::uint32_t ParseSlashPower(const char* name);
