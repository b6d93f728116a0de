#pragma once

#include "engine/core/SmartPtr.h"
#include "engine/render/Texture.h"
#include "game/progress/achievements/AchievementSequence.h"

#include <cstdint>
#include <memory>
#include <string>

// The ways an achievement is earned, in the order of their numbers.
enum class AchievementType : std::int32_t {
    TOTAL = 0,
    SCORE,
    SCORE_UNSULLIED,
    END_SCORE,
    SPECIFIC,
    CONSECUTIVE,
    CONSECUTIVE_ANY,
    COMBO,
    COMBO_STAR,
    SPECIFIC_ORDER,
    BONUS_ACHIEVED,
};

inline constexpr int kAchievementTypeCount = 11;

// One "achievement" of the achievement list: a listed achievement (an id
// starting with a digit) or the unlock rule of an item (the item's name).
struct Achievement {
    static constexpr std::size_t kMaxTitleBytes = 63;

    std::string m_title;  // localised
    std::string m_id;
    std::uint32_t m_idHash = 0;
    Brimsel::SmartPtr<Brimsel::Texture> m_texture;
    const char* m_description = nullptr;  // the string table's, or null
    std::int32_t m_total = 0;
    std::int32_t m_score = 0;  // points shown in the banner
    std::int32_t m_type = -1;  // an AchievementType, -1 for none
    std::int32_t m_modeMask = -1;
    bool m_isGameOver = false;
    std::int32_t m_secret = 0;
    std::unique_ptr<AchievementSequence> m_sequence;

    bool IsListed() const { return !m_id.empty() && m_id[0] >= '0' && m_id[0] <= '9'; }
};
