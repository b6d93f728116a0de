#pragma once

// A round of ARCADE in the small play world, frame-stepped: the one wave
// manager and power-up manager with the powers of a test's own file, the
// control list, a mode clock that runs as the HUD clock does, and recording
// stand-ins for the HUD's reward displays.

#include "engine/core/NameHash.h"
#include "game/play/modifiers/SlashModifier.h"
#include "game/play/powerups/GamePowerService.h"
#include "game/play/powerups/PowerHudService.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/waves/WaveManager.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/HUDControl3d.h"
#include "tests/game/play/PlayWorld.h"
#include "tests/game/play/waves/RecordingWaveWorld.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace PowerRound {

// The waves hand the power-ups their frame as the game's world does.
struct PoweredWaveWorld : RecordingWaveWorld {
    void UpdatePowerUps(float dt) override { PowerUpManager::GetInstance().Update(dt); }
    float GetPowerGameSpeed() override { return PowerUpManager::GetInstance().m_gameSpeed; }
    void ResetPowerFactors() override { PowerUpManager::GetInstance().ResetFactors(); }
    void ClearPowerUps(bool newGame) override { PowerUpManager::GetInstance().Clear(newGame); }
    void StartPowerEffect(std::uint32_t hash) override { PowerUpManager::GetInstance().StartEffect(hash); }
};

struct HudRecorder : PowerHudService {
    void AddModeTime(float seconds) override
    {
        added.push_back(seconds);
        if (clock != nullptr)
            *clock += seconds;
    }
    void ResetModeTimer() override { ++timerResets; }
    HUDControl3d* CreateScoreBoard(PowerUp* owner) override
    {
        boardOwners.push_back(owner);
        return new HUDControl3d;
    }
    void HandOverScoreBoard(HUDControl3d* board, int payout) override
    {
        payouts.push_back(payout);
        board->m_removeRequested = true;
    }
    float* clock = nullptr;
    std::vector<float> added;
    int timerResets = 0;
    std::vector<PowerUp*> boardOwners;
    std::vector<int> payouts;
};

class Test : public PlayWorld::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        PlayWorld::Test::SetUp();
        g_globals.gameMode = GameMode::ARCADE;
        g_globals.menuSlide = 0.0f;
        g_globals.controlList = &m_list;
        g_globals.score = 0;
        m_save.timer = 60.0f;
        m_hud.clock = &m_save.timer;
        SetPowerHudService(&m_hud);
        SetPowerService(&m_powerService);
        WaveManager& waves = WaveManager::GetInstance();
        waves.ClearWaveLists();
        waves.SetWorld(&m_world);
        waves.m_timeScale = 1.0f;
        PowerUpManager& powers = PowerUpManager::GetInstance();
        powers.m_powerDtApplied = 1.0f;
        powers.ResetFactors();
        BladeOverrideDepth() = 0;
    }
    void TearDown() override
    {
        PowerUpManager& powers = PowerUpManager::GetInstance();
        powers.Clear(false);
        powers.m_definitions.clear();
        powers.m_effects.clear();
        WaveManager& waves = WaveManager::GetInstance();
        waves.SetWorld(nullptr);
        waves.ClearWaveLists();
        m_list.DestroyAll();
        SetPowerHudService(nullptr);
        SetScoreFilter(ScoreFilter());
        PlayWorld::Test::TearDown();
    }

    // A power file of these "power" and "effect" elements.
    static void ReadPowers(const std::string& body)
    {
        TiXmlDocument document;
        document.Parse(("<powerInfoFile>" + body + "</powerInfoFile>").c_str());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        PowerUpManager::GetInstance().ReadDefinitions(document);
    }

    static PowerUp* Activate(const char* name, const float* time = nullptr)
    {
        return PowerUpManager::GetInstance().Activate(HashNameLower(name), Vector3(), time);
    }

    // One frame as the game runs it: the waves (and with them the powers),
    // the entities, the controls and the ARCADE clock.
    void Frame(float dt = kFrame)
    {
        g_globals.frameTime = dt;
        WaveManager::GetInstance().Update(dt);
        EntityManager::GetInstance().Update(dt);
        m_list.Update(dt);
        const PowerUpManager& powers = PowerUpManager::GetInstance();
        if (powers.m_clockStop <= 0.0f)
            m_save.timer -= dt * powers.m_clockRate;
    }
    void Run(float seconds)
    {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame();
    }

    static PowerUpManager& Powers() { return PowerUpManager::GetInstance(); }

    ControlList m_list;
    PoweredWaveWorld m_world;
    HudRecorder m_hud;
    GamePowerService m_powerService;
};

}  // namespace PowerRound
