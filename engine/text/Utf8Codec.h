#pragma once

#include <cstdint>

// One code point at a time, for editing and laying out text.

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// Reads the code point at the cursor and moves the cursor past it. At the
// terminating zero it returns 0 and stays put; malformed bytes give U+FFFD,
// and a byte that breaks a sequence off is left to be read again.
std::uint32_t DecodeUtf8Char(const char*& cursor);

// Writes the UTF-8 form of codePoint at buffer[position] (1 to 6 bytes, no
// terminator) and advances position. Values above 0x7FFFFFFF write nothing.
void EncodeUtf8Char(char* buffer, int& position, std::uint32_t codePoint);
