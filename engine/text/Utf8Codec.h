#pragma once

#include <cstdint>

#include "engine/core/Utf8StringProxy.h"

// One code point at a time, for editing and laying out text; decoding
// lives with the iterator in core.

// Writes the UTF-8 form of codePoint at buffer[position] (1 to 6 bytes, no
// terminator) and advances position. Values above 0x7FFFFFFF write nothing.
void EncodeUtf8Char(char* buffer, int& position, std::uint32_t codePoint);
