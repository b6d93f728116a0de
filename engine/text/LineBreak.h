#pragma once

#include <cstdint>

// Whether wrapped text may start a new line before the character ch, whose
// first byte is at position; scanStart is where the caller's scan began, and
// nothing before it is read. Latin text breaks before white space and after a
// hyphen, CJK text between any two characters, both within the kinsoku rules.
bool CanBreakBefore(const char* position, std::uint32_t ch, const char* scanStart);
