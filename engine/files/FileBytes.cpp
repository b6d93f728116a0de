/*
 * Copies what a FileHandle has read into a vector, so that the bytes stay valid after the handle
 * is gone.
 */
#include "engine/files/FileBytes.h"

#include "engine/files/FileHandle.h"

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const char* path)
{
    FileHandle file(path);
    if (!file.ReadAll())
        return std::nullopt;
    const std::uint8_t* data = file.GetData();
    if (data == nullptr)
        return std::vector<std::uint8_t>{};
    return std::vector<std::uint8_t>(data, data + file.GetLength());
}
