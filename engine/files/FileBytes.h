#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The whole content of a file read through the mounted file systems, or
// nothing when none holds it. An empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const char* path);
