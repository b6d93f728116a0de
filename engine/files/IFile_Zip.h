#pragma once

#include "engine/files/IFileSystem.h"

namespace Brimsel {

// A read-only view of one whole archive entry, held in memory.
class IFile_Zip final : public IFile {
public:
    // Takes ownership of data (allocated with new[]).
    IFile_Zip(IFileSystem* owner, std::uint8_t* data, std::uint32_t size);
    ~IFile_Zip() override;
    IFile_Zip(const IFile_Zip&) = delete;
    IFile_Zip& operator=(const IFile_Zip&) = delete;

    std::uint32_t GetSize() override { return m_size; }
    void Close() override;
    bool Read(void* buffer, std::uint32_t length) override;
    bool Write(const void*, std::uint32_t) override { return false; }
    bool Seek(int origin, std::int32_t offset) override;
    std::uint32_t GetPosition() override { return m_position; }

    IFileSystem* GetOwner() const { return m_owner; }

private:
    IFileSystem* m_owner;
    std::uint8_t* m_data;
    std::uint32_t m_size;
    std::uint32_t m_position = 0;
};

}  // namespace Brimsel
