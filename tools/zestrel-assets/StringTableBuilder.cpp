/*
 * Turns a text source of keys and per-language texts into string table files: a header that lists
 * the keys, and one file of texts for each language. The parser gathers entries in source order,
 * gaps between numbered keys are filled, and the keys are sorted. A key's place after sorting
 * becomes both its id and its text index, so the header and the language files must be written
 * from the same sorted list. The first failure sets the shared error string and ends the build
 * before anything reaches the archive.
 */
#include "tools/zestrel-assets/StringTableBuilder.h"

#include "engine/text/StringTableWriter.h"
#include "engine/text/StringTables.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr std::string_view kTableName = "translations";
constexpr std::string_view kBaseLanguage = "english_us";
constexpr int kLanguageCount = 14;  // the numbers LanguageName knows

struct Entry {
    std::string key;
    // The transparent comparison lets a string_view such as kBaseLanguage be looked up without
    // making a string first.
    std::map<std::string, std::string, std::less<>> texts;  // language -> text
};

// An unindented line starts a key and an indented line adds a text to the latest key. The parser
// holds references to the source name and the error string, so both must outlive it. Entries pile
// up across calls, so use one parser for one source.
class SourceParser {
public:
    SourceParser(const std::string& sourceName, std::string& error) : m_sourceName(sourceName), m_error(error) {}

    bool Parse(std::string_view source)
    {
        std::size_t start = 0;
        int lineNumber = 0;
        // The comparison includes the end, so an empty source or one that ends in a newline yields
        // one last empty line, which ParseLine skips.
        while (start <= source.size()) {
            std::size_t end = source.find('\n', start);
            if (end == std::string_view::npos)
                end = source.size();
            std::string_view line = source.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ++lineNumber;
            if (!ParseLine(line, lineNumber))
                return false;
            start = end + 1;
        }
        // This waits until the whole source is read, because the English text may follow the other
        // languages of its key. Later steps rely on it as the fallback for missing translations.
        // The error names the line of the key, not the last line read.
        for (const Entry& entry : m_entries) {
            if (!entry.texts.contains(kBaseLanguage))
                return Fail(m_keyLines.at(entry.key), "key " + entry.key + " has no english_us text");
        }
        return true;
    }

    std::vector<Entry>& Entries() { return m_entries; }
    const std::set<std::string, std::less<>>& Languages() const { return m_languages; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

    static std::string_view Trim(std::string_view text)
    {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    static bool IsKnownLanguage(std::string_view name)
    {
        for (int language = 0; language < kLanguageCount; ++language) {
            if (name == LanguageName(language))
                return true;
        }
        return false;
    }

    bool Fail(int lineNumber, const std::string& message)
    {
        m_error = m_sourceName + " line " + std::to_string(lineNumber) + ": " + message;
        return false;
    }

    bool ParseLine(std::string_view line, int lineNumber)
    {
        const std::string_view content = Trim(line);
        if (content.empty() || content.front() == '#')
            return true;
        // The indentation is tested on the untrimmed line, which cannot be empty here because its
        // trimmed content is not. A "#" starts a comment even when indented, so no key can begin
        // with one.
        if (!IsBlank(line.front()))
            return ParseKey(content, lineNumber);
        return ParseText(content, lineNumber);
    }

    bool ParseKey(std::string_view key, int lineNumber)
    {
        if (std::any_of(key.begin(), key.end(), IsBlank))
            return Fail(lineNumber, "a key has no blanks: \"" + std::string(key) + "\"");
        // The map both detects a repeated key and remembers where the key stood, for the check at
        // the end of Parse.
        if (!m_keyLines.emplace(std::string(key), lineNumber).second)
            return Fail(lineNumber, "key " + std::string(key) + " given twice");
        m_entries.push_back(Entry{std::string(key), {}});
        return true;
    }

    bool ParseText(std::string_view content, int lineNumber)
    {
        if (m_entries.empty())
            return Fail(lineNumber, "a text comes before any key");
        // Only the first colon separates, so "english_us: Time: 5" gives the text "Time: 5".
        // Nothing after the colon gives an empty text, which still counts as present.
        const std::size_t colon = content.find(':');
        if (colon == std::string_view::npos)
            return Fail(lineNumber, "expected \"<language>: <text>\"");
        const std::string_view language = Trim(content.substr(0, colon));
        if (!IsKnownLanguage(language))
            return Fail(lineNumber, "unknown language \"" + std::string(language) + "\"");
        std::optional<std::string> text = Unescape(Trim(content.substr(colon + 1)));
        if (!text)
            return Fail(lineNumber, "only \\n and \\\\ may follow a backslash");
        Entry& entry = m_entries.back();
        if (!entry.texts.emplace(std::string(language), std::move(*text)).second)
            return Fail(lineNumber, "key " + entry.key + " has two " + std::string(language) + " texts");
        // A language gets an output file only if at least one text names it.
        m_languages.emplace(language);
        return true;
    }

    static std::optional<std::string> Unescape(std::string_view text)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\\') {
                out.push_back(text[i]);
                continue;
            }
            // Steps onto the character after the backslash; a backslash at the very end has none
            // and is refused. Both characters are consumed together, so two backslashes followed
            // by n give one backslash and a plain n, not a newline.
            if (++i == text.size())
                return std::nullopt;
            if (text[i] == 'n')
                out.push_back('\n');
            else if (text[i] == '\\')
                out.push_back('\\');
            else
                return std::nullopt;
        }
        return out;
    }

    const std::string& m_sourceName;
    std::string& m_error;
    std::vector<Entry> m_entries;
    std::map<std::string, int, std::less<>> m_keyLines;
    std::set<std::string, std::less<>> m_languages;
};

// The id a numbered key asks for ("S0821" -> 821), or -1.
int NumberOfKey(const std::string& key)
{
    // The exact length keeps "S821" and "S00821" as named keys and limits the result to 0..9999.
    if (key.size() != 5 || key[0] != 'S')
        return -1;
    int number = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9')
            return -1;
        number = number * 10 + (key[i] - '0');
    }
    return number;
}

std::string NumberedKey(int number)
{
    char key[16];
    std::snprintf(key, sizeof key, "S%04d", number);
    return key;
}

// Numbered keys are stored behind a "#", which sorts before every key a
// source line can start, so that named keys in any letter case (such as the
// fixed "ACHIEVEMENT_DESC_01" of the achievement list) never shift a number.
std::string StoredKey(const std::string& key) { return NumberOfKey(key) >= 0 ? "#" + key : key; }

// Undoes StoredKey. A named key cannot be mistaken for a numbered one, since the parser takes a
// line that starts with "#" as a comment.
int NumberOfStoredKey(const std::string& stored)
{
    return stored.size() > 1 && stored[0] == '#' ? NumberOfKey(stored.substr(1)) : -1;
}

// Adds the empty numbered entries that keep every id at its number.
void FillNumberGaps(std::vector<Entry>& entries)
{
    std::set<int> numbers;
    for (const Entry& entry : entries) {
        if (const int number = NumberOfKey(entry.key); number >= 0)
            numbers.insert(number);
    }
    if (numbers.empty())
        return;
    // The set is ordered, so its last element is the highest number. With S0000 and S0003 given,
    // S0001 and S0002 are added; a lone S9999 adds 9999 entries.
    for (int number = 0; number < *numbers.rbegin(); ++number) {
        // The empty English text satisfies the fallback lookup, so a filler is empty in every
        // language.
        if (!numbers.contains(number))
            entries.push_back(Entry{NumberedKey(number), {{std::string(kBaseLanguage), std::string()}}});
    }
}

std::string LanguageFilePath(std::string_view language)
{
    return "stringtables/" + std::string(kTableName) + "_" + std::string(language) + ".str";
}

}  // namespace

bool BuildStringTableFiles(std::string_view source, const std::string& sourceName, std::vector<StringTableFile>& files,
                           std::string& error)
{
    files.clear();
    SourceParser parser(sourceName, error);
    if (!parser.Parse(source))
        return false;
    std::vector<Entry>& entries = parser.Entries();
    // This must come before byKey is filled: it appends to the vector, which may move the entries
    // and leave the stored pointers dangling.
    FillNumberGaps(entries);

    // Sort the keys, then lay the texts out in key order so that a key's
    // text index is its id too.
    std::vector<StringTableKey> keys;
    std::map<std::string, const Entry*> byKey;
    for (const Entry& entry : entries) {
        keys.push_back(StringTableKey{StoredKey(entry.key), 0});
        byKey.emplace(keys.back().key, &entry);
    }
    SortStringTableKeys(keys);
    for (std::size_t id = 0; id < keys.size(); ++id) {
        keys[id].textIndex = static_cast<std::uint32_t>(id);
        // With the gaps filled, number n has exactly n numbered keys ahead of it, so its id
        // differs only if another key sorts in between. One named key in front would move S0000 to
        // id 1. At the first mismatch, the key just before it is the intruder.
        const int number = NumberOfStoredKey(keys[id].key);
        if (number >= 0 && static_cast<std::size_t>(number) != id) {
            error = sourceName + ": key " + byKey.at(keys[id - 1].key)->key +
                " sorts among the numbered keys and shifts " + byKey.at(keys[id].key)->key + " to id " +
                std::to_string(id);
            return false;
        }
    }

    files.push_back(
        {"stringtables/" + std::string(kTableName) + "_header.str", WriteStringTableHeaderFile(kTableName, keys)});
    // English is listed first and skipped in the loop, so it is written once, and also when the
    // source has no entries. The others follow in the set's alphabetical order.
    std::vector<std::string> languages{std::string(kBaseLanguage)};
    for (const std::string& language : parser.Languages()) {
        if (language != kBaseLanguage)
            languages.push_back(language);
    }
    for (const std::string& language : languages) {
        std::vector<std::string> texts;
        for (const StringTableKey& key : keys) {
            const Entry& entry = *byKey.at(key.key);
            const auto text = entry.texts.find(language);
            // A missing translation takes the English text, which keeps every language file the
            // same length. The second lookup cannot fail: Parse demands that text and the fillers
            // carry it.
            texts.push_back(text != entry.texts.end() ? text->second : entry.texts.find(kBaseLanguage)->second);
        }
        files.push_back({LanguageFilePath(language), WriteStringTableLanguageFile(kTableName, texts)});
    }
    return true;
}

bool AddStringTables(ArchiveWriter& archive, const std::string& dataFolder, std::string& error)
{
    const std::filesystem::path sourcePath = std::filesystem::path(dataFolder) / "strings" / "strings.txt";
    // A data folder without texts (a test pack) gets no tables; the game
    // then shows "STRING NOT FOUND" wherever it asks for one.
    std::error_code ignored;
    // The error_code overload does not throw; a failed check counts as no file.
    if (!std::filesystem::exists(sourcePath, ignored))
        return true;
    std::vector<std::uint8_t> bytes;
    if (!ReadFileBytes(sourcePath, bytes, error))
        return false;
    const std::string source(bytes.begin(), bytes.end());
    std::vector<StringTableFile> files;
    // All tables are built before the first is added, so a malformed source leaves the archive
    // untouched.
    if (!BuildStringTableFiles(source, sourcePath.string(), files, error))
        return false;
    for (StringTableFile& file : files)
        archive.AddFile("fruit/" + file.path, std::move(file.bytes));
    return true;
}
