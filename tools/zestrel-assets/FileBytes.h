#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The whole of a file; false (and error set) when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error);
