/*
 * Stands in for the game when a WaveManager is tested: each call that asks for a throw, sound,
 * score or effect is appended to a vector or counter, and nothing is played out. Questions are
 * answered from public fields that a test sets beforehand, so the test steers the manager through
 * them and then reads the records in call order.
 */
#pragma once

#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveSnapshots.h"

#include <string>
#include <vector>

// A wave world that keeps what the waves asked of it: the throws, cues,
// scores and effects, with a fruit list of its own names.
class RecordingWaveWorld : public WaveWorld {
public:
    struct Bomb {
        ThrowLaunch launch;
        float scale = 1.0f;
        bool arcade = false;
    };

    bool AnyFruitOrBombListed() override { return m_listed; }
    bool AnyThrowPending() override { return m_pending; }
    void DropPendingThrows() override { ++m_drops; }
    // The pointer handed back points into m_fruit, so it holds only until a later launch makes the
    // vector grow.
    void* LaunchFruit(const ThrowLaunch& launch) override
    {
        m_fruit.push_back(launch);
        // Launches without gravity add nothing here, so m_fruitGravity can be shorter than m_fruit
        // and their indices need not match.
        if (launch.gravity != nullptr)
            m_fruitGravity.push_back(*launch.gravity);
        return &m_fruit.back();
    }
    void LaunchBomb(const ThrowLaunch& launch, float scale, bool arcade) override
    {
        m_bombs.push_back({launch, scale, arcade});
    }
    void WatchFruitDrop(void*, GlobalProbabilityOveride* probability) override { m_watched.push_back(probability); }
    bool RestoreEntity(const EntitySnapshot& entity, bool) override
    {
        m_restored.push_back(entity);
        return true;
    }

    std::int32_t FruitCount() override { return static_cast<std::int32_t>(m_fruitNames.size()); }
    std::int32_t FindFruitIndex(const char* name) override
    {
        // An index found here is the position in m_fruitNames: "apple" gives 0, "plum" 3, and an
        // unlisted name such as "bomb" -1.
        for (std::size_t i = 0; i < m_fruitNames.size(); ++i) {
            if (m_fruitNames[i] == name)
                return static_cast<std::int32_t>(i);
        }
        return -1;
    }
    std::int32_t PickRandomFruit(bool) override { return m_randomFruit; }

    void AddScore(std::int32_t points) override { m_scores.push_back(points); }
    void StartPowerEffect(std::uint32_t hash) override { m_effects.push_back(hash); }
    void PlayCue(const char* name) override { m_cues.emplace_back(name); }
    void PauseGame(bool force) override { m_pauses.push_back(force); }
    void RestoreRoundState(std::int32_t state, float, float, float countdown) override
    {
        m_roundStates.push_back(state);
        m_roundCountdowns.push_back(countdown);
    }
    void RestoreCameraShake(float time, float duration) override
    {
        m_shakeTime = time;
        m_shakeDuration = duration;
    }
    float GetArcadeTimeLeft() override { return m_arcadeTimeLeft; }

    std::vector<std::string> m_fruitNames = {"apple", "banana", "mango", "plum"};
    // Index of "plum" in the list above; a shorter list needs a smaller value.
    std::int32_t m_randomFruit = 3;
    bool m_listed = false;
    bool m_pending = false;
    float m_arcadeTimeLeft = 60.9f;
    int m_drops = 0;
    std::vector<ThrowLaunch> m_fruit;
    std::vector<Vector3> m_fruitGravity;
    std::vector<Bomb> m_bombs;
    std::vector<GlobalProbabilityOveride*> m_watched;
    std::vector<EntitySnapshot> m_restored;
    std::vector<std::int32_t> m_scores;
    std::vector<std::uint32_t> m_effects;
    std::vector<std::string> m_cues;
    std::vector<bool> m_pauses;
    std::vector<std::int32_t> m_roundStates;
    std::vector<float> m_roundCountdowns;
    // Negative until RestoreCameraShake runs, so a restored time of 0 can be told from no call.
    float m_shakeTime = -1.0f;
    float m_shakeDuration = -1.0f;
};
