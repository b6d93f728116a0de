#include "engine/files/XmlFile.h"

#include "engine/files/FileHandle.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/ScrambleTable.h"

#include <cstdio>
#include <string>

namespace {

// Line ends become LF, as the XML library does for files it reads itself.
std::string NormaliseLineEnds(const std::uint8_t* data, std::uint32_t length)
{
    std::string text;
    text.reserve(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        const char c = static_cast<char>(data[i]);
        if (c == '\r') {
            text += '\n';
            if (i + 1 < length && data[i + 1] == '\n')
                ++i;
        } else {
            text += c;
        }
    }
    return text;
}

bool LoadOne(TiXmlDocument& document, const char* name)
{
    document.SetValue(name ? name : "");
    FileHandle handle(name, 0);
    return LoadFileHandle(document, handle);
}

bool LoadBackup(TiXmlDocument& document, const char* name)
{
    const std::string backup = std::string(name) + ".bak";
    if (!FileHandle::Exists(backup.c_str()))
        return false;
    TiXmlDocument fallback;
    if (!LoadOne(fallback, backup.c_str()))
        return false;
    fallback.SetValue(name);
    document = fallback;
    return true;
}

// Renames the first mounted copy of name on disk to "<name><suffix>".
void MoveAside(const char* name, const char* suffix)
{
    for (const auto& fs : FileSystemList::Instance().Mounted()) {
        std::string fullPath;
        if (!fs->Exists(name) || !fs->GetFullPath(name, fullPath))
            continue;
        std::rename(fullPath.c_str(), (fullPath + suffix).c_str());
        return;
    }
}

}  // namespace

bool LoadFile(TiXmlDocument& document, const char* name)
{
    if (LoadOne(document, name))
        return true;
    // A missing file has nothing to mend; only a damaged one turns to its backup.
    if (!FileHandle::Exists(name))
        return false;
    return LoadBackup(document, name);
}

bool LoadPlayerFile(TiXmlDocument& document, const char* name)
{
    if (LoadOne(document, name))
        return true;
    if (!name || !FileHandle::Exists(name))
        return false;
    MoveAside(name, ".corrupt");
    return LoadBackup(document, name);
}

bool LoadFileHandle(TiXmlDocument& document, FileHandle& handle)
{
    document.Clear();
    document.ClearError();
    std::uint32_t length = 0;
    if (handle.Open()) {
        length = handle.GetLength();
        handle.Close();
    }
    if (length == 0) {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (!handle.ReadAll()) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const std::string text = NormaliseLineEnds(handle.GetData(), handle.GetLength());
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    handle.Close();
    return !document.Error();
}

bool SaveFile(const TiXmlDocument& document, const char* name)
{
    FileHandle handle(name, 7);
    if (!handle.Open())
        return false;
    TiXmlPrinter printer;
    document.Accept(&printer);
    Brimsel::IFile* file = handle.GetFile();
    const auto size = static_cast<std::uint32_t>(printer.Size());
    const bool scrambled = IsXmlScrambling() && IsScrambledPath(handle.GetPath().c_str());
    const bool written = scrambled ? file->WriteScrambled(printer.CStr(), size) : file->Write(printer.CStr(), size);
    const bool saved = written && file->Commit();
    handle.Close();
    return saved;
}
