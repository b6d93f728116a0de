/*
 * Reads settings from ini text into a map and looks them up without regard to case. Set and Get
 * build their map key with the same function, which is what makes them agree. GetRegistry prefers
 * the store given to SetRegistry and otherwise uses one loaded from a file.
 */
#include "platform/system/Registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Platform {

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for most negative values.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string StoreKey(const std::string& key, const std::string& valueName)
{
    // A parsed line cannot contain a newline, so it parts the two names clearly: "ab" with "c"
    // differs from "a" with "bc".
    return Lower(key) + '\n' + Lower(valueName);
}

std::string DefaultRegistryFile()
{
    if (const char* path = std::getenv("ZESTREL_REGISTRY"); path && *path)
        return path;
    std::error_code error;
    // On Linux this link names the running executable. If it cannot be read, the path is empty and
    // GetRegistry loads no file.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return (executable.parent_path() / "registry.ini").string();
}

const RegistryStore* g_override = nullptr;

}  // namespace

void RegistryStore::Parse(const std::string& text)
{
    m_values.clear();
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
        // Trimming also drops the carriage return of Windows line ends, which would otherwise hide
        // the closing bracket of a section.
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        // Only the first equals sign splits the line, so "a=b=c" stores "b=c" under "a". Values
        // before the first section are skipped, and a repeated name keeps its last value.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || section.empty())
            continue;
        Set(section, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
}

bool RegistryStore::LoadFile(const std::string& path)
{
    m_values.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream text;
    text << file.rdbuf();
    Parse(text.str());
    return true;
}

void RegistryStore::Set(const std::string& key, const std::string& valueName, const std::string& value)
{
    m_values[StoreKey(key, valueName)] = value;
}

bool RegistryStore::Get(const std::string& key, const std::string& valueName, std::string& value) const
{
    const auto found = m_values.find(StoreKey(key, valueName));
    if (found == m_values.end())
        return false;
    // Written only on success, so a caller can put a default in value beforehand.
    value = found->second;
    return true;
}

const RegistryStore& GetRegistry()
{
    if (g_override)
        return *g_override;
    // Built on the first call without an override, then kept: later changes to the file or the
    // variable are not seen.
    static const RegistryStore fileStore = [] {
        RegistryStore store;
        if (const std::string path = DefaultRegistryFile(); !path.empty())
            store.LoadFile(path);
        return store;
    }();
    return fileStore;
}

void SetRegistry(const RegistryStore* store) { g_override = store; }

}  // namespace Platform
