/*
 * Tests a sum of statistics against award rules and picks the best-paid award that passes.
 * FindBest refreshes the statistics first, because Matches reads the values stored in the type.
 * Matches is more than a query: on success it fills the award's text and may report an
 * achievement.
 */
#include "game/progress/awards/BonusAward.h"

#include "engine/core/ScalarMath.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/text/NumberFormat.h"

#include <algorithm>

std::int32_t BonusAward::Matches(std::int32_t sum, const BonusType& type)
{
    if (sum < m_min || sum > m_max)
        return 0;
    if (m_multiple > 0 && sum % m_multiple != 0)
        return 0;
    // A statistic without its own bound must lie in 0 to 1000000; bounds on statistics outside
    // this type have no effect.
    for (const auto& [hash, value] : type.m_stats) {
        const auto low = m_minByStat.find(hash);
        const auto high = m_maxByStat.find(hash);
        if (value < (low == m_minByStat.end() ? 0 : low->second) ||
            value > (high == m_maxByStat.end() ? 1000000 : high->second))
            return 0;
    }
    for (std::size_t i = 0; i < m_valuesEqual.size(); ++i) {
        const auto stat = type.m_stats.find(m_valuesEqual[i]);
        if (stat == type.m_stats.end())
            return 0;
        // The first name was already found at i == 0, so this lookup cannot miss. Values 3, 3, 3
        // pass; 0, 0, 0 fail.
        const std::int32_t first = type.m_stats.find(m_valuesEqual[0])->second;
        if ((i == 0 && first <= 0) || stat->second != first)
            return 0;
    }
    if (m_achievementHash != 0 && m_points > 0)
        AchievementManager::GetInstance()->CheckBonusAchieved(m_achievementHash);
    m_text = CutAtUtf8Boundary(FormatNumberText(m_format.c_str(), sum), kMaxTextBytes);
    return m_points;
}

std::int32_t BonusType::Refresh()
{
    // Summed in 64 bits so that large statistics saturate instead of overflowing.
    std::int64_t sum = 0;
    for (auto& [hash, value] : m_stats) {
        value = GetStatValue(hash);
        sum += value;
    }
    return SaturateToInt32(sum);
}

BonusAward* BonusType::FindBest()
{
    const std::int32_t sum = Refresh();
    BonusAward* best = nullptr;
    std::int32_t bestPoints = 0;
    for (BonusAward& award : m_awards) {
        // Starting from 0 points, this passes over awards worth 0 or -1.
        if (award.m_points <= bestPoints)
            continue;
        if (award.Matches(sum, *this) != 0) {
            best = &award;
            bestPoints = award.m_points;
        }
    }
    return best;
}
