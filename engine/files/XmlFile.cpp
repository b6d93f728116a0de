#include "engine/files/XmlFile.h"

#include "engine/files/FileHandle.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/ScrambleTable.h"

#include <cctype>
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

// The XML library recurses once per element level while parsing, copying and
// freeing a document, so a file nested thousands deep would overflow the
// stack. Deeper than any of our files, far below what the stack survives.
constexpr int kMaxNesting = 256;

bool IsXmlSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
// The parser takes every byte from 127 up as a letter.
bool IsNameStart(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}
bool IsNameChar(char c)
{
    return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == ':';
}

// Walks the markup as the XML library reads it, to bound the depth its
// parse will reach. It has to agree with the parser on where every
// declaration, comment and tag ends: a guard that ends one elsewhere hides
// openings from itself or counts closings the parser never sees. Wherever
// the parser would stop with an error the document is refused outright, so
// the walk never has to guess what the parser makes of the rest.
class NestingGuard {
public:
    explicit NestingGuard(const std::string& text) : m_text(text) {}

    // False when elements nest deeper than limit or the markup is broken.
    bool Passes(int limit)
    {
        while ((m_at = m_text.find('<', m_at)) != std::string::npos) {
            if (!StepOverMarkup() || m_refused)
                return false;
            if (m_depth > limit)
                return false;
        }
        return true;
    }

private:
    bool StartsWith(const char* prefix, bool ignoreCase = false) const
    {
        const std::size_t length = std::strlen(prefix);
        if (m_text.size() - m_at < length)
            return false;
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(m_text[m_at + i]);
            if ((ignoreCase ? std::tolower(c) : c) != static_cast<unsigned char>(prefix[i]))
                return false;
        }
        return true;
    }
    char At() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    void SkipSpace()
    {
        while (m_at < m_text.size() && IsXmlSpace(m_text[m_at]))
            ++m_at;
        // The parser skips U+FEFF, U+FFFE and U+FFFF as spaces in markup only
        // when it has taken the document as UTF-8, so one there is refused
        // rather than guessed at.
        if (StartsWith("\xef\xbb\xbf") || StartsWith("\xef\xbf\xbe") || StartsWith("\xef\xbf\xbf"))
            m_refused = true;
    }
    // Moves past the first end found from offset on; false when there is none.
    bool SkipPast(const char* end, std::size_t offset)
    {
        const std::size_t found = m_text.find(end, m_at + offset);
        m_at = found == std::string::npos ? m_text.size() : found + std::strlen(end);
        return found != std::string::npos;
    }
    bool SkipName()
    {
        if (!IsNameStart(At()))
            return false;
        while (IsNameChar(At()))
            ++m_at;
        return true;
    }
    // name = "value", 'value' or a bare value up to a space, '/' or '>'.
    bool SkipAttribute()
    {
        SkipSpace();
        if (!SkipName())
            return false;
        SkipSpace();
        if (At() != '=')
            return false;
        ++m_at;
        SkipSpace();
        const char quote = At();
        if (quote == '"' || quote == '\'') {
            const std::size_t end = m_text.find(quote, m_at + 1);
            m_at = end == std::string::npos ? m_text.size() : end + 1;
            return end != std::string::npos;
        }
        for (; m_at < m_text.size() && !IsXmlSpace(At()) && At() != '/' && At() != '>'; ++m_at)
            if (At() == '"' || At() == '\'')
                return false;
        return m_at < m_text.size();
    }
    // "<?xml" ends at the first '>' outside the values of its three known
    // attributes; anything else in it is read over up to a space or '>'.
    bool StepOverDeclaration()
    {
        m_at += 5;
        while (m_at < m_text.size()) {
            if (At() == '>') {
                ++m_at;
                return true;
            }
            SkipSpace();
            if (StartsWith("version", true) || StartsWith("encoding", true) || StartsWith("standalone", true)) {
                if (!SkipAttribute())
                    return false;
            } else {
                while (m_at < m_text.size() && At() != '>' && !IsXmlSpace(At()))
                    ++m_at;
            }
        }
        return false;
    }
    bool StepOverElement()
    {
        ++m_at;
        SkipName();
        for (;;) {
            SkipSpace();
            if (At() == '/') {
                ++m_at;
                if (At() != '>')
                    return false;
                ++m_at;
                return true;
            }
            if (At() == '>') {
                ++m_at;
                ++m_depth;
                return true;
            }
            if (!SkipAttribute())
                return false;
        }
    }
    // m_at is on a '<'.
    bool StepOverMarkup()
    {
        if (StartsWith("</") && m_depth > 0) {
            --m_depth;
            return SkipPast(">", 2);
        }
        if (StartsWith("<?xml", true))
            return StepOverDeclaration();
        if (StartsWith("<!--"))
            return SkipPast("-->", 4);
        if (StartsWith("<![CDATA["))
            return SkipPast("]]>", 9);
        if (m_at + 1 < m_text.size() && IsNameStart(m_text[m_at + 1]))
            return StepOverElement();
        // Anything else, a stray closing tag among them, is read to its first '>'.
        SkipPast(">", 1);
        return true;
    }

    const std::string& m_text;
    std::size_t m_at = 0;
    int m_depth = 0;
    bool m_refused = false;
};

// The parser takes a multi-byte sequence's length from its first byte and
// steps over that many bytes, NUL or not, so a cut sequence walks it off the
// end of the text and can swallow a '<' or a quote.
bool IsCleanUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead == 0)
            return false;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (text.size() - at < length)
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = code << 6 | (next & 0x3Fu);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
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
    std::string text = NormaliseLineEnds(handle.GetData(), handle.GetLength());
    handle.Close();
    if (!IsCleanUtf8(text) || !NestingGuard(text).Passes(kMaxNesting)) {
        document.SetError(TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // Padding the parser cannot step past, whatever it makes of the last bytes.
    text.append(4, '\0');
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
