#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// printf-style formatting into a caller's buffer of capacity bytes. The
// result never exceeds the buffer: a longer one is cut and terminated. Returns
// the number of characters written, without the terminator (0 when nothing
// fits or the format cannot be rendered).
int FormatString(char* buffer, std::size_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));

// atoi's reading (leading blanks and a sign, then digits up to the first
// other character), saturated to 32 bits instead of overflowing.
std::int32_t ReadLeadingInt32(const char* text);

// Replaces the array held in member by a fresh copy of text; nothing happens
// when text is null. text may be the member's own array.
void AssignStringCopy(std::unique_ptr<char[]>& member, const char* text);
