#pragma once

#include "game/shared/GameMode.h"

#include <string>

// Per-mode names of the save file and statistics: prefix, the mode's name,
// suffix ("CLASSIC" + "highscore", "wave_counts_" + "ZEN").
inline std::string ModeKey(const char* prefix, int mode, const char* suffix)
{
    return std::string(prefix) + GameModeNames[static_cast<std::size_t>(mode)] + suffix;
}
