#pragma once

#include "engine/files/IFileSystem.h"

#include <string>

namespace Brimsel {

// A directory tree on disk. Without a root folder, relative paths resolve
// against the current directory (the install folder); absolute paths are
// accepted only inside the save folder. Paths may use "\" or "/" and any
// letter case (see ResolveDirectPath).
class FileSystem_Direct final : public IFileSystem {
public:
    bool Exists(const char* path) override;
    std::int32_t GetSize(const char* path) override;
    bool Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData) override;
    IFile* Open(const char* path, int mode) override;
    bool GetFullPath(const char* path, std::string& fullPath) override;
    void SetRoot(const char* folder, bool readOnly) override;

    bool IsReadOnly() const { return m_readOnly; }

private:
    IFile* OpenReplacing(const std::string& fullPath);

    std::string m_root;
    bool m_readOnly = false;
};

}  // namespace Brimsel
