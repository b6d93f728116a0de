#pragma once

#include <map>
#include <string>

namespace Platform {

// A read-only stand-in for the machine settings that the game reads at
// start-up. Keys and value names compare case-insensitively, as the
// originals do. The text form is an ini file:
//
//   [HKEY_LOCAL_MACHINE\Software\Tarnwell Studios\Zestrel]
//   InstallFolder=/opt/zestrel
class RegistryStore {
public:
    // Replaces the contents with the sections and values of an ini text.
    // Lines that are neither a section, a value nor a comment are skipped.
    void Parse(const std::string& text);
    // False when the file cannot be read; the store is then empty.
    bool LoadFile(const std::string& path);

    void Set(const std::string& key, const std::string& valueName, const std::string& value);
    bool Get(const std::string& key, const std::string& valueName, std::string& value) const;
    void Clear() { m_values.clear(); }

private:
    std::map<std::string, std::string> m_values;  // "key\nvalue name", both lower case
};

// The store in force: loaded on first use from the file named by
// ZESTREL_REGISTRY, else from "registry.ini" beside the executable; empty
// when neither can be read. SetRegistry(nullptr) returns to that store.
const RegistryStore& GetRegistry();
void SetRegistry(const RegistryStore* store);

}  // namespace Platform
