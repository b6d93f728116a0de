#pragma once

#include <cstddef>
#include <memory>

// printf-style formatting into a caller's buffer of capacity bytes. The
// result never exceeds the buffer: a longer one is cut and terminated. Returns
// the number of characters written, without the terminator (0 when nothing
// fits or the format cannot be rendered).
int FormatString(char* buffer, std::size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Replaces the array held in member by a fresh copy of text; nothing happens
// when text is null. text may be the member's own array.
void AssignStringCopy(std::unique_ptr<char[]>& member, const char* text);
