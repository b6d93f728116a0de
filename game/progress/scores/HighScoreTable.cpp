/*
 * Keeps score lists by mode and type in one shared table and ranks the names inserted into them.
 * GetList creates a list on first request and hands it back emptied with its flags reset, whereas
 * PeekList changes nothing and may return null. Insert fills the list it is given, marks it
 * updated and ready, and renumbers the ranks if the list is sorted. List pointers stay valid until
 * Clear destroys the lists.
 */
#include "game/progress/scores/HighScoreTable.h"

#include "engine/core/NameHash.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/text/NumberFormat.h"

#include <algorithm>

namespace {

// The first 13 bytes upper-cased; past 10 of them, 10 and "...".
std::string DisplayNameOf(const std::string& name)
{
    std::string shown = name.substr(0, 13);
    for (char& c : shown) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // "abcdefghijkl" shows as "ABCDEFGHIJ...", while a name of exactly 10 bytes stays whole. A
    // character split by the 13-byte cut is removed here as well.
    if (shown.size() > 10)
        shown = CutAtUtf8Boundary(shown, 10) + "...";
    return shown;
}

}  // namespace

bool HighScoreEntry::IsDefaultPlayer(const HighScoreEntry& entry)
{
    return entry.m_nameHash == HashNameLower(HighScoreTable::DefaultPlayerName());
}

void HighScoreList::ResetFlags()
{
    m_failed = false;
    m_updated = false;
    m_ready = false;
}

HighScoreTable& HighScoreTable::GetInstance()
{
    static HighScoreTable table;
    return table;
}

int HighScoreTable::SlotOf(int mode, int type)
{
    if (mode < 0 || mode >= kModeCount || type < 0 || type >= kTypeCount)
        return -1;
    return mode * kTypeCount + type;
}

HighScoreList* HighScoreTable::GetList(int mode, int type)
{
    const int slot = SlotOf(mode, type);
    if (slot < 0)
        return nullptr;
    auto& list = m_lists[static_cast<std::size_t>(slot)];
    if (!list) {
        list = std::make_unique<HighScoreList>();
        // Type 1 keeps insertion order and the caller's ranks; type 2 is sorted but may hold a
        // name twice.
        list->m_sorted = type != 1;
        list->m_keepDuplicates = type == 2;
    }
    list->m_entries.clear();
    list->ResetFlags();
    return list.get();
}

HighScoreList* HighScoreTable::PeekList(int mode, int type) const
{
    const int slot = SlotOf(mode, type);
    return slot < 0 ? nullptr : m_lists[static_cast<std::size_t>(slot)].get();
}

void HighScoreTable::ClearList(int mode, int type)
{
    if (HighScoreList* list = PeekList(mode, type))
        list->m_entries.clear();
}

void HighScoreTable::Clear()
{
    for (auto& list : m_lists)
        list.reset();
}

const char* HighScoreTable::DefaultPlayerName()
{
    return Brimsel::NetworkManager::GetInstance().GetPreferredNetwork() == 1 ? "ZOBEK!!!" : "ZOBEK!";
}

bool HighScoreTable::Insert(const char* name, HighScoreList& list, std::int64_t score, std::int32_t rankForUnsorted)
{
    list.m_updated = true;
    // A null name adds no entry and only marks the list ready, which lets an empty result be
    // reported.
    if (!name) {
        list.m_ready = true;
        return true;
    }
    list.m_failed = false;

    HighScoreEntry entry;
    entry.m_name = CutAtUtf8Boundary(name, HighScoreEntry::kMaxNameLength);
    entry.m_displayName = DisplayNameOf(entry.m_name);
    entry.m_nameHash = HashNameLower(name);
    entry.m_rank = list.m_sorted ? 1 : rankForUnsorted;
    // Only the low 32 bits are kept, and scoreOf reads them as signed: -1 is stored as 4294967295
    // but still compares as -1.
    entry.m_score = static_cast<std::int64_t>(static_cast<std::uint32_t>(score));
    entry.m_isDefaultPlayer = HighScoreEntry::IsDefaultPlayer(entry);
    const auto scoreOf = [](const HighScoreEntry& e) { return static_cast<std::int32_t>(e.m_score); };

    if (list.m_keepDuplicates) {
        list.m_entries.push_back(entry);
    } else {
        const auto same = std::find_if(list.m_entries.begin(), list.m_entries.end(),
                                       [&](const HighScoreEntry& e) { return e.m_nameHash == entry.m_nameHash; });
        if (same == list.m_entries.end())
            list.m_entries.push_back(entry);
        else if (scoreOf(*same) < scoreOf(entry))
            same->m_score = entry.m_score;
        else
            return true;  // not beaten: the list stays as it was
    }

    if (list.m_sorted) {
        // Equal scores put the default player first; otherwise the stable sort keeps their earlier
        // order.
        std::stable_sort(list.m_entries.begin(), list.m_entries.end(),
                         [&](const HighScoreEntry& a, const HighScoreEntry& b) {
                             if (scoreOf(a) != scoreOf(b))
                                 return scoreOf(a) > scoreOf(b);
                             return a.m_isDefaultPlayer && !b.m_isDefaultPlayer;
                         });
        std::int32_t rank = 1;
        for (HighScoreEntry& e : list.m_entries) {
            // Scores of 50, 30, the default player's 0 and another player's 0 get ranks 1, 2, 3
            // and 0: without a positive score, only the default player is ranked.
            if (scoreOf(e) <= 0 && !e.m_isDefaultPlayer) {
                e.m_rank = 0;
                rank = 1;
            } else {
                e.m_rank = rank++;
            }
        }
    }
    list.m_updated = true;
    list.m_ready = true;
    return true;
}

bool HighScoreTable::InsertDefaultPlayer(HighScoreList& list, std::int64_t score)
{
    return Insert(DefaultPlayerName(), list, score, 1);
}
