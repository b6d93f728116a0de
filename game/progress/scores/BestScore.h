#pragma once

#include <cstdint>

// The save record's best score of the mode being played. Both do nothing
// useful (false, 0) outside the four modes or without a save record.
bool UpdateBestScore(std::int32_t score);
std::int32_t GetBestScore();
