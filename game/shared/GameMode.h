#pragma once

#include "engine/core/NameHash.h"
#include "game/shared/GameGlobals.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The names of the modes, indexed by GameMode; ALL last.
inline constexpr std::array<const char*, 5> GameModeNames = {"CLASSIC", "CASINO", "ARCADE", "ZEN", "ALL"};

// The mode whose name hashes (case-insensitively) to hash; ALL for any other.
// Kept in the header so that the data readers of every game library can use
// it without linking the application library.
inline GameMode GameModeFromNameHash(std::uint32_t hash)
{
    static const std::array<std::uint32_t, 4> modeHashes = {
        HashNameLower(GameModeNames[CLASSIC]),
        HashNameLower(GameModeNames[CASINO]),
        HashNameLower(GameModeNames[ARCADE]),
        HashNameLower(GameModeNames[ZEN]),
    };
    for (std::size_t mode = 0; mode < modeHashes.size(); ++mode) {
        if (modeHashes[mode] == hash)
            return static_cast<GameMode>(mode);
    }
    return ALL;
}
