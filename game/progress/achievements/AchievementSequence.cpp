/*
 * Turns a comma-separated text into an ordered row of name-hash groups, then matches hashes
 * against it one at a time. Parse fills the groups and rewinds the position; Feed tests the group
 * at that position and advances, restarts or rewinds. Both leave the position below the group
 * count whenever there are groups, so Feed can index with it directly.
 */
#include "game/progress/achievements/AchievementSequence.h"

#include "engine/core/NameHash.h"

#include <algorithm>
#include <cstring>

bool AchievementSequence::Group::Holds(std::uint32_t hash) const
{
    return std::find(hashes.begin(), hashes.begin() + count, hash) != hashes.begin() + count;
}

void AchievementSequence::Parse(const char* text)
{
    m_current = 0;
    m_groupCount = 0;
    m_groups = {};
    if (!text)
        return;
    const char* at = text;
    while (*at && m_groupCount < kMaxGroups) {
        while (*at == ' ' || *at == '\t')
            ++at;
        Group& group = m_groups[static_cast<std::size_t>(m_groupCount)];
        const bool list = *at == '(';
        if (list)
            ++at;
        // Names up to the comma (or, in a list, up to the closing bracket).
        while (*at) {
            while (list && (*at == ' ' || *at == '\t'))
                ++at;
            const char* end = at;
            while (*end && *end != ',' && !(list && *end == ')'))
                ++end;
            if (end > at && group.count < kMaxNames)
                group.hashes[static_cast<std::size_t>(group.count++)] =
                    HashNameLower(at, static_cast<std::size_t>(end - at));
            at = end;
            if (!list || *at != ',')
                break;
            ++at;
        }
        if (list && *at == ')')
            ++at;
        // The slot counts only once it holds a name, so the empty item in "a,,b" leaves its slot
        // to b.
        if (group.count > 0)
            ++m_groupCount;
        else
            group = Group{};
        // On to the comma that ends this item.
        while (*at && *at != ',')
            ++at;
        if (*at == ',')
            ++at;
    }
}

bool AchievementSequence::Feed(std::uint32_t hash)
{
    if (m_groupCount <= 0)
        return false;
    if (m_groups[static_cast<std::size_t>(m_current)].Holds(hash)) {
        if (++m_current == m_groupCount) {
            m_current = 0;
            return true;
        }
        return false;
    }
    // A wrong hash is also tried as the first item: with "apple, banana", the run apple, apple,
    // banana still completes, because the second apple keeps the position at 1.
    if (m_current > 0) {
        if (m_groups[0].Holds(hash)) {
            m_current = 1;
            if (m_current == m_groupCount) {
                m_current = 0;
                return true;
            }
        } else {
            m_current = 0;
        }
    }
    return false;
}
