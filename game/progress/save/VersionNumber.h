#pragma once

#include <cstdint>

// The packed number of a version text ("1.6.1" gives 16010); no text gives
// 10000, so a file without a version counts as version 1.
std::int32_t ParseVersionNumber(const char* text);
