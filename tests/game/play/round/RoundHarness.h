#pragma once

#include "engine/core/GameRandom.h"
#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/FileSystem_Zip.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/round/GameState.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "platform/input/InputContext.h"

#include <gtest/gtest.h>

// Whole rounds played frame by frame through the game state on the built
// pack: the program's set-up as far as the game state needs it, a fixed dt,
// reseeded generators and touch contacts in the window's pixels. Fixtures
// build on it and add their own screens and services.
class RoundHarness : public ::testing::Test {
protected:
    using Touch = Brimsel::InputDevicePCTouch;
    static constexpr float kRoundDt = 1.0f / 60.0f;

    // A clean game state on the given save and cue pool, on a 640 x 480 screen.
    void ResetRoundGlobals(SaveData& save, SoundEffectPool& cues)
    {
        ClearGameGlobals();
        g_gameState = GameStateVariables();
        g_globals.saveData = &save;
        g_globals.soundEffectPool = &cues;
        g_globals.soundOn = true;
        Brimsel::DisplayManagerPC::Instance().SetScreenRect(0, 480, 0, 640);
    }

    // The loose files of the built pack, then its archive over them.
    static void MountPack()
    {
        auto* loose = new Brimsel::FileSystem_Direct;
        loose->SetRoot(ZESTREL_GAMEDATA_DIR, true);
        FileSystemList::Mount(loose, 0, 0);
        auto* archive = new Brimsel::FileSystem_Zip;
        ASSERT_TRUE(archive->OpenArchive(ZESTREL_GAMEDATA_DIR "/fruit.bin", Brimsel::ArchivePassword()));
        FileSystemList::Mount(archive, 0, 0);
    }

    // The input devices on a touch screen of the window's size, the
    // generators reseeded and the shipped fruit read.
    static void OpenInputAndFruit()
    {
        Platform::SetInputContextCanOpen(true);
        Platform::InputContext* context = Platform::OpenInputContext();
        ASSERT_NE(context, nullptr);
        context->SetTouchAvailable(true);
        context->SetClientSize(640, 480);
        Brimsel::InputManager::GetInstance().CreateDevices();
        GlobalRandom.Seed(1234);
        WaveManager::GetInstance().m_random.Seed(GameRandom::kDefaultSeed);
        ASSERT_TRUE(LoadFruitDefinitions());
    }

    // Undoes OpenInputAndFruit and MountPack.
    static void CloseInputAndPack()
    {
        Brimsel::InputManager::GetInstance().Shutdown();
        Platform::CloseInputContext();
        UnloadFruitResources();
        FileSystemList::UnmountAll();
    }

    // One frame of the game state; the program clock moves only when asked.
    void Frame()
    {
        g_globals.frameTime = kRoundDt;
        if (m_advanceClock)
            g_globals.elapsedMilliseconds += 16;
        GameState::Update(kRoundDt, !g_globals.paused);
        GameState::Draw(static_cast<float>(m_frame) * kRoundDt, true);
        ++m_frame;
    }

    // Runs the start-up logo out and starts a round of the mode.
    void StartRoundOf(GameMode mode)
    {
        for (int i = 0; i < 50; ++i)
            Frame();
        g_globals.gameMode = mode;
        StartRound();
        for (int i = 0; i < 10 && g_globals.menuMode; ++i)
            Frame();
        ASSERT_FALSE(g_globals.menuMode);
    }

    // A logical point's window pixel.
    static float PixelX(float x) { return x / 0.75f + 320.0f; }
    static float PixelY(float y) { return 240.0f - y / 0.75f; }

    bool m_advanceClock = false;
    Touch* m_touch = nullptr;
    int m_frame = 0;
    int m_swipe = 0;
    Vector3 m_target;
};
