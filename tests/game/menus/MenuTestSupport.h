#pragma once

// Screens driven as the game drives them: a control list, a stand-in world
// whose fruit a swipe cuts, touch points written and aged frame by frame,
// the cues the pool was asked for, and recording screen services.
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameQueries.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The round and the application as the screens see them: every call is
// written down; the world's counts and the flash are set by the test.
class RecordingServices : public ScreenServices {
public:
    RecordingServices() { ScreenServices::SetInstance(this); }
    ~RecordingServices() override { ScreenServices::SetInstance(nullptr); }
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

    int FindFruitIndex(const char* name) override
    {
        const auto found = std::find(fruitNames.begin(), fruitNames.end(), std::string(name));
        return found == fruitNames.end() ? -1 : static_cast<int>(found - fruitNames.begin());
    }
    const char* GetFruitName(int fruit) override
    {
        return fruit >= 0 && fruit < static_cast<int>(fruitNames.size()) ? fruitNames[fruit].c_str() : nullptr;
    }
    const char* GetFruitFact(int* fruit, int* fact) override
    {
        if (*fruit < 0)
            *fruit = 0;
        if (*fact < 0)
            *fact = 0;
        return factText.c_str();
    }
    int CountOfType(int type) override { return type == 0 ? liveFruit : liveBombs; }
    void SpawnCoins(const char* fly, const Vector3&, std::int32_t total, std::int32_t valuePerCoin, const Vector3&,
                    float, float, float, float, const char* landing, const CoinLandedDelegate& onLanded) override
    {
        coinCalls.push_back(CoinCall{fly ? fly : "", landing ? landing : "", total, valuePerCoin, onLanded});
    }
    void ShakeCamera(const Vector3&, float, float) override { Record("ShakeCamera"); }
    void AddScore(std::int32_t points) override { g_globals.score += points; }
    void ResetWaves(bool full) override { Record(full ? "ResetWaves(full)" : "ResetWaves"); }
    void ResetWavesForRetry() override { Record("ResetWavesForRetry"); }
    void StartRound() override { Record("StartRound"); }
    void ResetRound() override { Record("ResetRound"); }
    void StartBombFlash(const Vector3& at) override
    {
        Record("StartBombFlash");
        flashAt = at;
    }
    bool IsBombFlashInSecondHalf() override { return flashInSecondHalf; }
    void SaveGame(bool withSession) override { Record(withSession ? "SaveGame(session)" : "SaveGame"); }
    void ClearPowerUps(bool) override { Record("ClearPowerUps"); }
    void SetResumeRequested(bool requested) override { Record(requested ? "Resume" : "NoResume"); }
    void Quit() override { Record("Quit"); }
    const char* GetVersionText() override { return "1.6.1"; }

    void Record(const std::string& call) { calls.push_back(call); }
    int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

    struct CoinCall {
        std::string fly;
        std::string landing;
        std::int32_t total;
        std::int32_t valuePerCoin;
        CoinLandedDelegate onLanded;
    };

    std::vector<std::string> fruitNames = {"apple",        "orange", "pear",          "mango",     "watermelon",
                                           "apple_red",    "banana", "strawberry",    "pineapple", "plum",
                                           "passionfruit", "kiwi",   "banana_locked", "lemon"};
    std::string factText = "Fact.";
    std::vector<std::string> calls;
    std::vector<CoinCall> coinCalls;
    int liveFruit = 0;
    int liveBombs = 0;
    bool flashInSecondHalf = false;
    Vector3 flashAt;
};

// The cues asked of the game's pool, in order; the slots are given back at
// once so the pool never fills.
class CueRecorder {
public:
    CueRecorder() : m_pool(g_globals.soundEffectPool, &m_ownPool) {}

    void Collect()
    {
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
            SoundEffectSlot& slot = m_ownPool.Slot(i);
            if (slot.free)
                continue;
            heard.push_back(slot.name);
            slot.free = 1;
            slot.name = 0;
        }
    }
    int Count(const char* cue) const
    {
        return static_cast<int>(std::count(heard.begin(), heard.end(), HashNameLower(cue)));
    }
    void Clear() { heard.clear(); }

    std::vector<std::uint32_t> heard;

private:
    SoundEffectPool m_ownPool;
    ScopedValue<SoundEffectPool*> m_pool;
};

// One screen world: list, world of play, services, cues and a save record.
class MenuScene {
public:
    MenuScene()
        : m_save(g_globals.saveData, &save),
          m_slide(g_globals.menuSlide, 0.0f),
          m_menuMode(g_globals.menuMode, false),
          m_paused(g_globals.paused, false),
          m_mode(g_globals.gameMode, 0),
          m_score(g_globals.score, 0),
          m_countdown(g_globals.bombCountdown, 0.0f),
          m_gameTime(g_globals.gameTime, 0.0f),
          m_back(g_globals.backRequested, false),
          m_bombSize(g_globals.bombSize, 50.0f),
          m_frameTime(g_globals.frameTime, kFrame)
    {}

    // A frame of the game state: touches age, the input writes new ones,
    // the slashes cut, the controls update.
    void Frame(const std::function<void()>& input = {}, float dt = kFrame)
    {
        TouchDriver::Age();
        if (input)
            input();
        LetScatteredGo();
        world.Slice();
        list.List().Update(dt);
        cues.Collect();
        g_globals.backRequested = false;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Frames until the condition holds; false when it never does.
    bool FramesUntil(const std::function<bool()>& condition, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    // What the world does to scattered entities: a fruit counts as cut with
    // its halves moving together, a bomb as hit; their buttons let them go
    // without firing.
    void LetScatteredGo()
    {
        for (StandInEntity& entity : world.entities) {
            if (!entity.m_scattered)
                continue;
            if (entity.m_bomb) {
                entity.m_hit = true;
            } else if (!entity.m_split) {
                entity.m_split = true;
                entity.m_velocity = entity.m_halfVelocity = Vector3{0.0f, -3.0f, 0.0f};
            }
        }
    }
    // A blade stroke across the point from left to right, one step a frame.
    void Swipe(const Vector3& at, int touch = 0)
    {
        Frame([&] { TouchDriver::Press(touch, at.x - 60.0f, at.y + 3.0f); });
        for (int step = 1; step <= 4; ++step)
            Frame([&] { TouchDriver::Move(touch, at.x - 60.0f + 30.0f * static_cast<float>(step), at.y + 3.0f); });
        Frame([&] { TouchDriver::Release(touch); });
    }
    // A touch pressed and released on the point.
    void Tap(const Vector3& at, int touch = 0)
    {
        Frame([&] { TouchDriver::Press(touch, at.x, at.y); });
        Frame([&] { TouchDriver::Release(touch); });
    }
    // The back key for one frame.
    void Back()
    {
        Frame([] { g_globals.backRequested = true; });
    }

    // The last listed control of that class that is not leaving, or null.
    template <class Control>
    Control* Find(const std::function<bool(Control*)>& accept = {})
    {
        Control* found = nullptr;
        list.List().ForEach([&](HUDControl* control) {
            auto* candidate = dynamic_cast<Control*>(control);
            if (candidate && !candidate->m_removeRequested && (!accept || accept(candidate)))
                found = candidate;
        });
        return found;
    }
    // The button made at that place.
    MenuButton* FindButtonAt(float x, float y)
    {
        return Find<MenuButton>([x, y](MenuButton* button) {
            return std::fabs(button->m_position.x - x) < 0.01f && std::fabs(button->m_position.y - y) < 0.01f;
        });
    }

    // A persistent control of the test: taken out and deleted first.
    template <class Control>
    Control* Keep(Control* control)
    {
        m_kept.push_back(control);
        return control;
    }
    ~MenuScene()
    {
        list.List().DestroyAll();
        for (HUDControl* control : m_kept)
            delete control;
    }

    TouchDriver touches;
    StandInWorld world;
    RecordingServices services;
    CueRecorder cues;
    SaveData save;
    ListScope list;

private:
    std::vector<HUDControl*> m_kept;
    ScopedValue<SaveData*> m_save;
    ScopedValue<float> m_slide;
    ScopedValue<bool> m_menuMode;
    ScopedValue<bool> m_paused;
    ScopedValue<std::int32_t> m_mode;
    ScopedValue<std::int32_t> m_score;
    ScopedValue<float> m_countdown;
    ScopedValue<float> m_gameTime;
    ScopedValue<bool> m_back;
    ScopedValue<float> m_bombSize;
    ScopedValue<float> m_frameTime;
};
