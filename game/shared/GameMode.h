#pragma once

#include "engine/core/NameHash.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace GameModes {

// The modes of play; ALL stands for every mode in a mask or an unknown name.
// The namespace keeps the short value names out of the global one: code says
// GameMode::ZEN, and a mode still converts to the int the records keep.
enum GameMode : std::int32_t {
    CLASSIC = 0,
    CASINO = 1,
    ARCADE = 2,
    ZEN = 3,
    ALL = 4,
};

}  // namespace GameModes

using GameModes::GameMode;

// The names of the modes, indexed by GameMode; ALL last.
inline constexpr std::array<const char*, 5> GameModeNames = {"CLASSIC", "CASINO", "ARCADE", "ZEN", "ALL"};

// The mode whose name hashes (case-insensitively) to hash; ALL for any other.
// Inline in the header, as the data readers of every floor use it.
inline GameMode GameModeFromNameHash(std::uint32_t hash)
{
    static const std::array<std::uint32_t, 4> modeHashes = {
        HashNameLower(GameModeNames[GameMode::CLASSIC]),
        HashNameLower(GameModeNames[GameMode::CASINO]),
        HashNameLower(GameModeNames[GameMode::ARCADE]),
        HashNameLower(GameModeNames[GameMode::ZEN]),
    };
    for (std::size_t mode = 0; mode < modeHashes.size(); ++mode) {
        if (modeHashes[mode] == hash)
            return static_cast<GameMode>(mode);
    }
    return GameMode::ALL;
}
