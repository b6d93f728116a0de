#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One row of a score list.
struct HighScoreEntry {
    std::string m_name;  // as inserted, at most kMaxNameLength bytes
    std::string m_displayName;  // upper-cased, shortened with "..."
    std::uint32_t m_nameHash = 0;
    std::int32_t m_rank = 0;
    std::int64_t m_score = 0;  // the low 32 bits of the score given
    bool m_isDefaultPlayer = false;

    static constexpr std::size_t kMaxNameLength = 31;

    // The name hash is that of the default player of the preferred network.
    static bool IsDefaultPlayer(const HighScoreEntry& entry);
};

// One score list of a mode and a list type. Types 0, 2 and 3 are kept in
// rank order; type 2 keeps every entry of a name.
struct HighScoreList {
    std::vector<HighScoreEntry> m_entries;
    bool m_failed = false;
    bool m_updated = false;
    bool m_ready = false;
    bool m_sorted = false;
    bool m_keepDuplicates = false;

    std::size_t Count() const { return m_entries.size(); }
    void ResetFlags();
};

// The score lists of the run, one per mode (0 to 3) and type (0 to 3),
// made on first request; nothing is saved. The game inserts the player's
// own final scores; no network fills the others on this platform.
class HighScoreTable {
public:
    static constexpr int kModeCount = 4;
    static constexpr int kTypeCount = 4;
    // Of the player's own scores, the list type the game fills.
    static constexpr int kOwnScoresType = 3;

    static HighScoreTable& GetInstance();

    // The list of mode and type, emptied; null outside the table.
    HighScoreList* GetList(int mode, int type);
    // The list as it is, or null when it was never made.
    HighScoreList* PeekList(int mode, int type) const;
    void ClearList(int mode, int type);
    // Deletes every list (shut-down).
    void Clear();

    // Adds or raises name's score; see the ordering rules in the source.
    // Without a name only the flags change. Always true.
    static bool Insert(const char* name, HighScoreList& list, std::int64_t score, std::int32_t rankForUnsorted);
    static bool InsertDefaultPlayer(HighScoreList& list, std::int64_t score);
    // "ZOBEK!!!" on the first network, "ZOBEK!" on the other.
    static const char* DefaultPlayerName();

private:
    static int SlotOf(int mode, int type);

    std::array<std::unique_ptr<HighScoreList>, kModeCount * kTypeCount> m_lists;
};
