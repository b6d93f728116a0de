/*
 * Reads and decodes a texture file on the first Lock and shares the result among nested locks by
 * counting them. The last Unlock frees it, and a later Lock reads the file again.
 */
#include "engine/resources/TextureLoader.h"

#include "engine/files/FileHandle.h"
#include "engine/resources/TextureFileReader.h"

#include <span>

namespace Brimsel {

TextureLoader::TextureLoader(const HashedString& fileName) : m_fileName(fileName) {}

TextureLoader::~TextureLoader() = default;

TextureSource::Data* TextureLoader::Lock()
{
    if (m_lockCount++ == 0) {
        m_file = std::make_unique<FileHandle>(m_fileName.GetText(), 0);
        if (m_file->ReadAll() && m_file->GetData() != nullptr)
            m_data = TextureFileFormat::ReadTextureFile(
                std::span<const std::uint8_t>(m_file->GetData(), m_file->GetLength()));
    }
    if (!m_data) {
        // A failed Lock takes back its own count, so the caller has nothing to undo.
        if (--m_lockCount == 0)
            Release();
        return nullptr;
    }
    return m_data.get();
}

void TextureLoader::Unlock(Data* data)
{
    // A null or foreign pointer must not lower the count.
    if (data == nullptr || data != m_data.get())
        return;
    if (--m_lockCount == 0)
        Release();
}

void TextureLoader::Release()
{
    if (m_file)
        m_file->Close();
    m_file.reset();
    m_data.reset();
}

HashedString TextureLoader::GetName() const { return HashedString::Concat("(TextureLoader)", m_fileName); }

}  // namespace Brimsel
