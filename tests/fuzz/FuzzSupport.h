#pragma once

#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/ScrambleTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// What every fuzz target shares: a scratch folder of the process's own for
// readers that only take files, and a sink that keeps what a target reads
// from being optimised away.
namespace Fuzz {

// Made on first use under the temporary folder, removed at exit. It is also
// the data home, so the save folder lies inside it and no player file is
// ever touched.
inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::error_code error;
        std::string pattern = (std::filesystem::temp_directory_path(error) / "zestrel-fuzz-XXXXXX").string();
        if (error || !::mkdtemp(pattern.data()))
            std::abort();
        ::setenv("XDG_DATA_HOME", pattern.c_str(), 1);
        static const std::string removed = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return pattern;
    }();
    return folder;
}

// The scratch folder alone in the mounted list, writable, XML scrambled as
// in the game.
inline void MountScratchFolder()
{
    FileSystemList::UnmountAll();
    auto* folder = new Brimsel::FileSystem_Direct;
    folder->SetRoot(ScratchFolder().c_str(), false);
    FileSystemList::Mount(folder, 0, 0);
    SetXmlScrambling(true);
}

// Writes bytes to a file, making its folders, scrambled when the game
// would read that path scrambled.
inline void WriteFileAt(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::string stored(bytes.begin(), bytes.end());
    if (IsXmlScrambling() && IsScrambledPath(path.filename().string().c_str()))
        ScrambleBytes(reinterpret_cast<std::uint8_t*>(stored.data()), stored.size(), 0);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << stored;
}

// The same under the scratch folder (name may hold folders); the full path.
inline std::string WriteScratchFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / name;
    WriteFileAt(path, bytes);
    return path.string();
}

// Folds what was read into a value the compiler cannot drop.
inline void UseBytes(const void* bytes, std::size_t length)
{
    static volatile std::uint8_t sink = 0;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint8_t folded = 0;
    for (std::size_t i = 0; i < length; ++i)
        folded = static_cast<std::uint8_t>(folded * 31u + p[i]);
    sink = static_cast<std::uint8_t>(sink + folded);
}

template <class T>
void Use(const T& value)
{
    UseBytes(&value, sizeof value);
}

inline void Use(std::string_view text) { UseBytes(text.data(), text.size()); }
inline void Use(const std::string& text) { UseBytes(text.data(), text.size()); }
inline void Use(const char* text)
{
    if (text)
        Use(std::string_view(text));
}

}  // namespace Fuzz
