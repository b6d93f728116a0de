#pragma once

#include "engine/files/IFileSystem.h"

#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace Brimsel {

// The encrypted asset archive, read-only. Only entries under "fruit/" are
// visible, found by the HashPathLower of the path behind that prefix, so
// lookups ignore case and slash direction. Every read loads a whole entry.
// An archive that cannot be opened, a wrong password, a damaged entry or one
// under an encryption other than traditional PKWARE all look like missing files.
class FileSystem_Zip final : public IFileSystem {
public:
    // Entries claiming more than this are treated as missing rather than
    // allocated.
    static constexpr std::uint32_t kMaxEntrySize = 64u * 1024u * 1024u;

    FileSystem_Zip();
    ~FileSystem_Zip() override;
    FileSystem_Zip(const FileSystem_Zip&) = delete;
    FileSystem_Zip& operator=(const FileSystem_Zip&) = delete;

    // Opens "fruit.bin" in the current directory with the build's password.
    bool OpenArchive();
    bool OpenArchive(const char* archivePath, const char* password);

    bool Exists(const char* path) override;
    std::int32_t GetSize(const char* path) override;
    bool Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData) override;
    IFile* Open(const char* path, int mode) override;

    std::size_t GetEntryCount() const { return m_entries.size(); }

private:
    struct Entry {
        std::uint32_t hash;  // HashPathLower of the name behind the prefix
        std::uint32_t size;  // uncompressed
        std::uint32_t index;  // in the archive
    };

    void CloseArchive();
    void BuildEntryTable();
    const Entry* Find(const char* path) const;
    bool ReadEntry(const Entry& entry, std::uint8_t* buffer, std::uint32_t length);

    zip* m_archive = nullptr;
    std::string m_prefix = "fruit/";
    std::vector<Entry> m_entries;  // sorted by hash
};

}  // namespace Brimsel
