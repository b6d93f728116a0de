#pragma once

#include "engine/core/Delegate.h"
#include "game/ui/widgets/ScrollingMenu.h"
#include "game/ui/widgets/ScrollingMenuItem.h"

#include <cstdint>

struct HighScoreList;

// A scrolling list of score rows, filled once per source from one of the
// local score lists, or by its owner when it has no source.
class LeaderboardList : public ScrollingMenu {
public:
    LeaderboardList() = default;
    ~LeaderboardList() override;

    void Update(float dt) override;

    void SetOnPopulated(const Brimsel::Delegate0<void>& handler) { m_onPopulated = handler; }
    void SetSource(int mode, int type);

    bool m_populated = false;
    HighScoreList* m_source = nullptr;
    Brimsel::Delegate0<void> m_onPopulated;
};

// A plain row: "rank. NAME" on the left, the score on the right.
class LeaderboardItem : public ScrollingMenuItem {
public:
    LeaderboardItem(const char* name, int rank, int score);

    void Render() override;

    std::int32_t m_score = 0;
    std::int32_t m_rank = 0;
};

// The taller row of the results panel's friends page; a row without a
// score this week offers a challenge picture instead of numbers.
class FriendLeaderboardItem : public LeaderboardItem {
public:
    FriendLeaderboardItem(const char* userName, int rank, int score, const char* displayName);

    void Render() override;
    void CancelTouch() override { m_challengePressed = false; }
    bool OnTouch(int touchIndex) override;
    void OnTap() override;

    // The letter after an English rank: 1S, 2N, 3R, 4T, 11T, 21S...
    static const char* RankSuffix(int rank, int language);

    bool m_isOwnRow = false;
    bool m_challengeShown = false;
    bool m_challengePressed = false;
    bool m_challengeEnabled = true;
    char m_userName[512] = {};
    char m_displayName[32] = {};
    std::int32_t m_challengeCooldown = 0;
    // The text of the last challenge made; nothing sends it on this platform.
    std::string m_lastChallenge;
};
