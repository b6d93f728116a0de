#include "engine/files/XmlFile.h"

#include "engine/files/FileHandle.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/ScrambleTable.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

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

// Deeper than any of our files; the XML library recurses once per level, so a
// hostile file nested thousands deep would otherwise overflow the stack.
constexpr int kMaxNesting = 256;

// True when elements nest deeper than limit. Quoted attribute values,
// comments, CDATA, declarations and processing instructions are skipped; the
// count only has to be safe, the parser still judges the document.
bool NestsDeeperThan(const std::string& text, int limit)
{
    int depth = 0;
    std::size_t at = 0;
    const auto skipPast = [&](const char* end) {
        const std::size_t found = text.find(end, at);
        at = found == std::string::npos ? text.size() : found + std::strlen(end);
    };
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(at, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(at, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(at, 2, "</") == 0) {
            --depth;
            skipPast(">");
        } else {
            char quote = 0;
            char previous = 0;
            for (++at; at < text.size(); ++at) {
                const char c = text[at];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                previous = c;
            }
            ++at;
            if (previous != '/' && ++depth > limit)
                return true;
        }
    }
    return false;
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

// The disk path of the first mounted copy of name, or "".
std::string DiskPathOf(const std::string& name)
{
    for (const auto& fs : FileSystemList::Instance().Mounted()) {
        std::string fullPath;
        if (fs->Exists(name.c_str()) && fs->GetFullPath(name.c_str(), fullPath))
            return fullPath;
    }
    return {};
}

void MoveAside(const char* name, const char* suffix)
{
    const std::string path = DiskPathOf(name);
    if (!path.empty())
        std::rename(path.c_str(), (path + suffix).c_str());
}

// Copies "<name>.bak" back to name; the backup itself stays.
void RestoreFromBackup(const char* name)
{
    const std::string backup = DiskPathOf(std::string(name) + ".bak");
    if (backup.empty())
        return;
    const std::string target = backup.substr(0, backup.size() - 4);
    std::error_code ignored;
    std::filesystem::copy_file(backup, target, std::filesystem::copy_options::overwrite_existing, ignored);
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
    if (!name)
        return false;
    // A damaged file goes aside and the backup takes its place, so a later
    // start finds the good copy even if no save happens in between.
    if (FileHandle::Exists(name))
        MoveAside(name, ".corrupt");
    if (!LoadBackup(document, name))
        return false;
    RestoreFromBackup(name);
    return true;
}

bool LoadFileHandle(TiXmlDocument& document, FileHandle& handle)
{
    document.Clear();
    document.ClearError();
    if (!handle.ReadAll() || handle.GetLength() == 0) {
        // A missing or empty file is told apart from one that is there but
        // cannot be read.
        const bool empty = FileSystemList::GetSize(handle.GetKey(), handle.GetPath().c_str()) <= 0;
        document.SetError(empty ? TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY : TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr,
                          nullptr, TIXML_ENCODING_UNKNOWN);
        handle.Close();
        return false;
    }
    const std::string text = NormaliseLineEnds(handle.GetData(), handle.GetLength());
    handle.Close();
    if (NestsDeeperThan(text, kMaxNesting)) {
        document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    // A file cut short can still parse, as a lone "<" does; without a root
    // element it holds no document and counts as damaged.
    if (!document.Error() && !document.RootElement())
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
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
