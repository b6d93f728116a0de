#pragma once

#include <cstdint>
#include <string>

namespace Brimsel {

class IFile;

// One mounted source of files: a directory tree or the asset archive.
// Reads hand back whole files: when data is null on entry a buffer of the
// file's size is allocated with new[] (ownsData := true, the caller frees it
// with delete[]); otherwise at most length bytes go into the caller's buffer.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual bool Exists(const char* path) = 0;
    // -1 when missing.
    virtual std::int32_t GetSize(const char* path) = 0;
    virtual bool Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData) = 0;
    // A new file owned by the caller, or null. Mode 0 reads, 1 updates in
    // place, anything else replaces the file.
    virtual IFile* Open(const char* path, int mode) = 0;
    // Directory file systems only.
    virtual bool GetFullPath(const char*, std::string&) { return false; }
    virtual void SetRoot(const char*, bool) {}

    std::uint32_t GetKey() const { return m_key; }
    std::int32_t GetPriority() const { return m_priority; }
    void SetKey(std::uint32_t key) { m_key = key; }
    void SetPriority(std::int32_t priority) { m_priority = priority; }

private:
    std::uint32_t m_key = 0;  // name hash; 0 = unnamed
    std::int32_t m_priority = 0;
};

// An open file.
class IFile {
public:
    enum SeekOrigin { kSeekStart = 0, kSeekCurrent = 1, kSeekEnd = 2 };

    virtual ~IFile() = default;

    virtual std::uint32_t GetSize() = 0;
    virtual void Close() = 0;
    virtual bool Read(void* buffer, std::uint32_t length) = 0;
    // Writes the bytes scrambled by the file position at which they land.
    virtual bool WriteScrambled(const void*, std::uint32_t) { return false; }
    virtual bool Write(const void* bytes, std::uint32_t length) = 0;
    virtual bool Seek(int origin, std::int32_t offset) = 0;
    virtual std::uint32_t GetPosition() = 0;
    // Makes what was written durable. A file opened to replace another only
    // takes its place here; closed without a successful Commit, it leaves
    // the old file as it was.
    virtual bool Commit() { return false; }
};

}  // namespace Brimsel
