/*
 * Gives each play test the same starting world. SetUp clears the globals, seeds the random
 * generators, loads the fruit table and effect pools, and registers the recorders as the services
 * the game code calls. Those calls are stored as counters and lists, which a test reads directly
 * afterwards. TearDown shuts down the entities and then unregisters the recorders before the
 * fixture's members are destroyed.
 */
#pragma once

// A small world of fruit, bombs and slashes for the game-play tests: a fruit
// table of our own, the entity manager with the game's classes, the splat
// and flash pools, a cue pool to read what played, and recording stand-ins
// for the round flow, the HUD popups, progress, waves and power-ups.

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/slicing/SlashPower.h"
#include "game/play/slicing/SlicingSetup.h"
#include "game/play/slicing/SlicingSlash.h"
#include "game/play/splats/SplatEntity.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <array>
#include <string>
#include <vector>

namespace PlayWorld {

// apple 0, kiwi 1, strawberry 2 (coins 1 to 3), coconut 3, starfruit 4
// (score 50), frost 5 (a power fruit), lime 6 (only sprinkles).
inline const char* const kFruitList = R"(<fruitInfoFile>
  <critical new_life_at="100" score="5" chance="5" chance_inc="30" splats="10" colour="20,40,250,255"/>
  <bomb size="50" collision="60"/>
  <FruitInfo name="apple" colour="200,30,30" chance="10"><fact>fact_apple</fact></FruitInfo>
  <FruitInfo name="Kiwi" colour="120,200,60" chance="10"/>
  <FruitInfo name="strawberry" colour="220,20,40" chance="10" coinsMin="1" coinsMax="3"/>
  <FruitInfo name="coconut" colour="240,240,230" chance="10"/>
  <FruitInfo name="starfruit" colour="250,220,40" chance="1" score="50"/>
  <FruitInfo name="frost" colour="160,220,255" score="0"><power name="freeze"/></FruitInfo>
  <FruitInfo name="lime" colour="100,200,40" chance="10" onlySprinkle="true"/>
</fruitInfoFile>)";

// These values index the fruit table, so they must stay in the order of the FruitInfo elements
// above; an element inserted in the middle shifts those after it.
enum : int { kApple, kKiwi, kStrawberry, kCoconut, kStarfruit, kFrost, kLime };

inline void ReadFruitList(const char* text)
{
    TiXmlDocument document;
    document.Parse(text);
    // The previous table is unloaded before the new one is read, so a test can call this again
    // with a list of its own.
    UnloadFruitResources();
    ReadFruitDefinitions(document);
}

// Nothing is acted out: a game over or bomb hit is noted and the world simply runs on, so a test
// can look at the state straight after it. The last argument of BombHit is dropped and the stored
// z is 0.
struct RoundRecorder : RoundFlowService {
    void GameOver(int reason, float) override { gameOvers.push_back(reason); }
    void BombHit(float x, float y, float) override { bombHits.push_back({x, y, 0.0f}); }
    void StartBombFlash(float, float, float) override { ++bombFlashes; }
    void StartScreenFlash(const Vector3&, Colour colour) override { screenFlashes.push_back(colour.argb); }
    void ScatterFruitAndBombs() override { ++scatters; }
    std::vector<int> gameOvers;
    std::vector<Vector3> bombHits;
    int bombFlashes = 0;
    std::vector<std::uint32_t> screenFlashes;
    int scatters = 0;
};

// Popups are slots of its own array, handed out as opaque pointers.
struct PopupRecorder : PopupService {
    struct Shown {
        std::string kind;
        Vector3 at;
        int value = 0;
        bool textured = false;
    };
    MissControl* AcquirePopup() override
    {
        // Only the address of a slot matters; the recorder never reads it as a MissControl. The 12
        // slots go round in a circle: the 13th call has next at 12, and 12 % 12 gives slot 0
        // again, so its stored position and handler then belong to the newer popup.
        MissControl* popup = reinterpret_cast<MissControl*>(&slots[next % slots.size()]);
        ++next;
        return popup;
    }
    int Index(const MissControl* popup) const
    {
        // A slot is one char wide, so the distance in bytes is the index: the address of the
        // fourth slot minus the start gives 3. The pointer must come from AcquirePopup, as the
        // result indexes the arrays unchecked.
        return static_cast<int>(reinterpret_cast<const char*>(popup) - reinterpret_cast<const char*>(slots.data()));
    }
    void ShowPopupAt(MissControl* popup, const Vector3& at, int value, Brimsel::SmartPtr<Brimsel::Texture> t) override
    {
        // The kind depends on the texture alone: a popup shown without one is logged as a miss.
        shown.push_back({t ? "texture" : "miss", at, value, static_cast<bool>(t)});
        positions[static_cast<std::size_t>(Index(popup))] = at;
    }
    void ShowComboPopup(MissControl* popup, float x, float y, float z, int count) override
    {
        shown.push_back({"combo", {x, y, z}, count, false});
        positions[static_cast<std::size_t>(Index(popup))] = {x, y, z};
    }
    void ShowCriticalPopup(MissControl*, float x, float y, float z) override
    {
        // Logged without touching positions, so GetPosition keeps returning what was stored
        // earlier for that slot. The ultra-rare popup works the same way.
        shown.push_back({"critical", {x, y, z}});
    }
    void ShowUltraRarePopup(MissControl*, float x, float y, float z) override { shown.push_back({"ultra", {x, y, z}}); }
    void SetLayerMask(MissControl*, std::uint32_t mask) override { layerMasks.push_back(mask); }
    Vector3 GetPosition(const MissControl* popup) override { return positions[static_cast<std::size_t>(Index(popup))]; }
    void SetOnRemoved(MissControl* popup, Brimsel::Delegate1<void, MissControl*> handler) override
    {
        // The handler is stored and not called by the recorder; a test that wants a popup to end
        // has to invoke the entry in removed itself.
        removed[static_cast<std::size_t>(Index(popup))] = handler;
    }
    int Count(const std::string& kind) const
    {
        int n = 0;
        for (const Shown& s : shown)
            n += s.kind == kind ? 1 : 0;
        return n;
    }
    std::array<char, 12> slots{};
    std::array<Vector3, 12> positions{};
    std::array<Brimsel::Delegate1<void, MissControl*>, 12> removed{};
    std::size_t next = 0;
    std::vector<Shown> shown;
    std::vector<std::uint32_t> layerMasks;
};

// Keeps the values in call order, so tests can check both how often and in which order progress
// was told. Of a combo only the count is kept; the pointer passed with it is not stored.
struct ProgressRecorder : ProgressService {
    void CheckSpecificOrder(std::uint32_t hash) override { specificOrders.push_back(hash); }
    void CheckCombo(int count, const int*) override { combos.push_back(count); }
    void AddComboBonus(int count) override { comboBonuses.push_back(count); }
    std::vector<std::uint32_t> specificOrders;
    std::vector<int> combos;
    std::vector<int> comboBonuses;
};

// Works in both directions: the factors are plain fields a test may change to steer the game code,
// and the other members record what it asked for. Spawns are summed, so calls for 3 and then 2
// fruit read as 5, and no fruit is really thrown.
struct WaveStandIn : WaveService {
    float GetCriticalFactor() override { return criticalFactor; }
    float GetFruitFactor() override { return fruitFactor; }
    float GetBombFactor() override { return bombFactor; }
    void SpawnFruit(int count, const Spawn&) override { fruitSpawned += count; }
    void SpawnBombs(int count) override { bombsSpawned += count; }
    void AddBlitz(float amount) override { blitz.push_back(amount); }
    void ResetBlitz() override { ++blitzResets; }
    float criticalFactor = 1.0f;
    float fruitFactor = 1.0f;
    float bombFactor = 1.0f;
    int fruitSpawned = 0;
    int bombsSpawned = 0;
    std::vector<float> blitz;
    int blitzResets = 0;
};

// A power activated twice leaves two entries, as the hashes are appended without looking for
// duplicates.
struct PowerRecorder : PowerService {
    void Activate(std::uint32_t hash, const Vector3&) override { activated.push_back(hash); }
    void CancelTimedPowers() override { ++cancels; }
    std::vector<std::uint32_t> activated;
    int cancels = 0;
};

class Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first, since the lines after it fill in globals that this call would wipe.
        ClearGameGlobals();
        g_globals.saveData = &m_save;
        g_globals.soundEffectPool = &m_cues;
        g_globals.frameTime = 1.0f / 60.0f;
        // Expected scores have to count from 10, not from 0.
        g_globals.score = 10;
        g_globals.criticalCounter = 35;
        GlobalRandom.Seed(1234);
        // The wave manager draws from a generator of its own, so seeding GlobalRandom alone would
        // not make its choices repeat.
        WaveManager::GetInstance().random.Seed(GameRandom::kDefaultSeed);
        ReadFruitList(kFruitList);
        CreateSliceEffectPool();
        CreateSplatPool();
        EntityManager& entities = EntityManager::GetInstance();
        // The manager is a singleton shared by the tests in the process, so whatever an earlier
        // one left is shut down before Init. The factory is what lets Create build the game's own
        // classes from a type number.
        entities.Shutdown();
        entities.Init();
        entities.SetFactory(EntityManager::Factory(&CreateEntityByType));
        SetUpSlicing();
        SetRoundFlowService(&m_round);
        SetPopupService(&m_popups);
        SetProgressService(&m_progress);
        SetWaveService(&m_waves);
        SetPowerService(&m_powers);
        // These functions return references to state that lives outside the fixture, so it is
        // reset by assigning fresh values; otherwise a streak or power from one test would carry
        // over into the next.
        GetFruitStreak() = FruitStreak{};
        GetSlashPower() = 0;
        GetSlicingBlock() = SlicingBlock{};
        SetScoreFilter(ScoreFilter());
        BestComboAward() = -1;
    }
    void TearDown() override
    {
        // Entities go first, while the services and the splat and fruit resources are still there
        // for them. The services are set to null next because the recorders are members of this
        // fixture and end with it.
        EntityManager::GetInstance().Shutdown();
        SetRoundFlowService(nullptr);
        SetPopupService(nullptr);
        SetProgressService(nullptr);
        SetWaveService(nullptr);
        SetPowerService(nullptr);
        GetSlicingBlock() = SlicingBlock{};
        GetSlashPower() = 0;
        UnloadSplatResources();
        UnloadFruitResources();
    }

    // How often a cue of that name is playing, then every cue slot freed.
    int CueCount(const char* name) const
    {
        int n = 0;
        const std::uint32_t hash = HashNameLower(name);
        // A cue playing in two slots counts twice, and one whose slot has been freed no longer
        // counts, even if it was heard earlier in the test.
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i)
            n += m_cues.Slot(i).free == 0 && m_cues.Slot(i).name == hash ? 1 : 0;
        return n;
    }
    void ForgetCues()
    {
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
            m_cues.Slot(i).free = 1;
            m_cues.Slot(i).name = 0;
        }
    }
    template <class T>
    T* Make(std::int32_t type)
    {
        // The cast is unchecked, so T must be the class the factory makes for this type. A failed
        // creation is reported, but EXPECT does not stop the test and null is still returned.
        auto* entity = static_cast<T*>(EntityManager::GetInstance().Create(type));
        EXPECT_NE(entity, nullptr);
        return entity;
    }
    int Stat(const char* name) const { return m_save.GetStat(HashNameLower(name)); }

    // Being the first member, it is built before and destroyed after m_save and m_cues, whose
    // addresses SetUp puts into g_globals.
    ScopedValue<GameGlobals> m_globals{g_globals};
    SaveData m_save;
    SoundEffectPool m_cues;
    RoundRecorder m_round;
    PopupRecorder m_popups;
    ProgressRecorder m_progress;
    WaveStandIn m_waves;
    PowerRecorder m_powers;
};

}  // namespace PlayWorld
