#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The whole content of a string-table file read through the mounted file
// systems, or nothing when none holds it; the reader LoadStringTables takes.
std::optional<std::vector<std::uint8_t>> ReadStringTableFile(const char* path);
