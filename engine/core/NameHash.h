#pragma once

#include <cstddef>
#include <cstdint>

// 32-bit identifiers of names, compared case-insensitively. Everything with a
// name (cues, statistics, actions, files, archive entries) is found by these.
std::uint32_t HashNameLower(const char* text);
std::uint32_t HashNameLower(const char* text, std::size_t length);
// As HashNameLower, with '\' read as '/', so path spellings agree.
std::uint32_t HashPathLower(const char* text);
std::uint32_t HashPathLower(const char* text, std::size_t length);
