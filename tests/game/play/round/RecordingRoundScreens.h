#pragma once

#include "game/play/round/RoundFlow.h"
#include "game/play/round/RoundScreens.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <vector>

// The HUD and the screens as far as the round needs them: a title screen
// state, a pause screen, a game-over screen per GameOver, the mode timer of
// ARCADE and ZEN (60.9 s; it ends the round whenever it is below 0.5 s and
// no menu is up).
class RecordingRoundScreens : public RoundScreens {
public:
    void CreateControls() override { ++m_created; }
    void DestroyControls() override { ++m_destroyed; }
    void UpdateControls(float dt) override
    {
        const bool timed = g_globals.gameMode == GameMode::ARCADE || g_globals.gameMode == GameMode::ZEN;
        if (!timed || g_globals.menuMode || g_globals.paused)
            return;
        m_timeLeft -= dt;
        if (g_globals.saveData != nullptr)
            g_globals.saveData->timer = m_timeLeft;
        if (m_timeLeft < 0.5f && !g_globals.menuMode)
            GameOver(2, -1.0f);
    }
    void ResetControls() override
    {
        ++m_resets;
        m_timeLeft = 60.9f;
    }
    void ForcedPauseControls() override { ++m_forcedPauses; }

    bool HasMainScreen() override { return true; }
    std::int32_t GetMainScreenState() override { return m_mainState; }
    void SetMainScreenState(std::int32_t state) override { m_mainState = state; }
    void MoveMainScreenAway() override { ++m_movedAway; }

    bool HasPauseScreen() override { return true; }
    void OpenPauseMenu() override { m_pauseState = 3; }
    std::int32_t GetPauseScreenState() override { return m_pauseState; }

    void ShowGameOver(std::int32_t reason, float, const std::array<std::int32_t, 4>&) override
    {
        m_gameOvers.push_back(reason);
    }
    bool HasGameOverScreen() override { return !m_gameOvers.empty(); }
    GameOverSnapshot GetGameOverSnapshot() override
    {
        GameOverSnapshot snapshot;
        snapshot.state = m_gameOvers.empty() ? -1 : 10;
        return snapshot;
    }

    int m_created = 0;
    int m_destroyed = 0;
    int m_resets = 0;
    int m_forcedPauses = 0;
    int m_movedAway = 0;
    std::int32_t m_mainState = 0;
    std::int32_t m_pauseState = 0;
    float m_timeLeft = 60.9f;
    std::vector<std::int32_t> m_gameOvers;
};
