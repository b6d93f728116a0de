#pragma once

#include "engine/core/HashedString.h"
#include "engine/resources/TextureSource.h"

#include <memory>

class FileHandle;

namespace Brimsel {

// A texture image read through the mounted file systems. The file and its
// decoded image are held only while locked; nested locks share them.
class TextureLoader final : public TextureSource {
public:
    explicit TextureLoader(const HashedString& fileName);
    ~TextureLoader() override;

    Data* Lock() override;
    void Unlock(Data* data) override;
    HashedString GetName() const override;

    const HashedString& GetFileName() const { return m_fileName; }
    int GetLockCount() const { return m_lockCount; }

private:
    void Release();

    HashedString m_fileName;
    std::unique_ptr<FileHandle> m_file;
    std::unique_ptr<Data> m_data;
    int m_lockCount = 0;
};

}  // namespace Brimsel
