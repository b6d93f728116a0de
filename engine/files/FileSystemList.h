#pragma once

#include "engine/files/IFileSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

// The one ordered list of mounted file systems, highest priority first and
// equal priorities in mount order. Lookups walk it in that order; key 0
// asks every file system, any other key only the one mounted with it.
class FileSystemList {
public:
    static FileSystemList& Instance();

    // Takes ownership of fs; a null fs is ignored.
    static void Mount(Brimsel::IFileSystem* fs, std::int32_t priority, std::uint32_t key);
    static void UnmountAll();
    static bool Exists(std::uint32_t key, const char* path);
    // The size the first file system holding path reports, else -1.
    static std::int32_t GetSize(std::uint32_t key, const char* path);
    static bool Read(std::uint32_t key, const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData);
    // The first file that a matching file system opens, or null.
    static Brimsel::IFile* Open(std::uint32_t key, const char* path, int mode);

    // The mounted file systems in lookup order.
    const std::vector<std::unique_ptr<Brimsel::IFileSystem>>& Mounted() const { return m_systems; }

private:
    FileSystemList() = default;

    std::vector<std::unique_ptr<Brimsel::IFileSystem>> m_systems;
};
