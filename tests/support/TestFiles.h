#pragma once

#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/ScrambleTable.h"
#include "tests/support/TempFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empties the mounted list around each test.
struct MountedListScope {
    MountedListScope() { FileSystemList::UnmountAll(); }
    ~MountedListScope() { FileSystemList::UnmountAll(); }
};

// Turns XML scrambling on or off for one scope, then puts back what was set.
class ScopedXmlScrambling {
public:
    explicit ScopedXmlScrambling(bool enabled) : m_old(IsXmlScrambling()) { SetXmlScrambling(enabled); }
    ~ScopedXmlScrambling() { SetXmlScrambling(m_old); }
    ScopedXmlScrambling(const ScopedXmlScrambling&) = delete;
    ScopedXmlScrambling& operator=(const ScopedXmlScrambling&) = delete;

private:
    bool m_old;
};

// One folder alone in the mounted list, as a direct file system, for one scope.
class MountedFolder : private MountedListScope {
public:
    explicit MountedFolder(const std::string& root, bool readOnly = true)
    {
        auto* folder = new Brimsel::FileSystem_Direct;
        folder->SetRoot(root.c_str(), readOnly);
        FileSystemList::Mount(folder, 0, 0);
    }
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;
};
