#pragma once

#include "engine/files/IFileSystem.h"

#include <cstdio>
#include <string>

namespace Brimsel {

// An open file on disk. A file opened to replace another is written to a
// temporary file beside it; Commit moves it into place and keeps the old
// file as "<name>.bak", so a failed or interrupted save loses nothing.
class IFile_Direct final : public IFile {
public:
    // Takes ownership of stream. With a non-empty replaceTarget, stream is
    // the temporary file tempPath that Commit renames over replaceTarget.
    IFile_Direct(IFileSystem* owner, std::FILE* stream, std::uint32_t size, std::string tempPath = {},
                 std::string replaceTarget = {});
    ~IFile_Direct() override;
    IFile_Direct(const IFile_Direct&) = delete;
    IFile_Direct& operator=(const IFile_Direct&) = delete;

    std::uint32_t GetSize() override { return m_size; }
    void Close() override;
    bool Read(void* buffer, std::uint32_t length) override;
    bool WriteScrambled(const void* bytes, std::uint32_t length) override;
    bool Write(const void* bytes, std::uint32_t length) override;
    bool Seek(int origin, std::int32_t offset) override;
    std::uint32_t GetPosition() override { return m_position; }
    bool Commit() override;

    IFileSystem* GetOwner() const { return m_owner; }

private:
    IFileSystem* m_owner;
    std::FILE* m_stream;
    std::uint32_t m_size;
    std::uint32_t m_position = 0;
    bool m_writeFailed = false;
    std::string m_tempPath;
    std::string m_replaceTarget;
};

}  // namespace Brimsel
