/*
 * Carries a wave game in progress to and from the save record. SaveWaveState writes the counters,
 * the eligible waves and the spawners of the current wave. RestoreSession has IsSavedGameSound
 * test the whole record first, then brings back score and entities, and after them either the
 * saved round state or, through RestoreWaves, the waves. RestoreWaves looks up waves and indexes
 * spawners without tests of its own, so it must not run on an unchecked record.
 */
#include "engine/core/NameHash.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <cmath>

namespace {

// Infinity would pass a test such as shakeTime >= 0, so saved floats are tested with this as well.
bool Finite(float value) { return std::isfinite(value); }

bool Finite(const Vector3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

}  // namespace

bool WaveManager::SaveWaveState(SaveData& record) const
{
    // Zeroed before the early return below, so a save without waves does not keep these values
    // from an earlier one.
    record.speedLossTime = 0.0f;
    record.nextComboBonus = 0.0f;
    record.desiredSpeed = 0.0f;
    record.blitzSpawnedThisGame = m_blitzSpawnedThisGame;
    record.blitzForceSpawnedCounter = m_blitzForceSpawnedCounter;
    record.blitzSpawnTime = m_blitzSpawnTime;
    record.savedWaves.clear();

    // ModeWaves is not const; the loop below only reads through the cast.
    auto& self = const_cast<WaveManager&>(*this);
    if ((g_globals.menuMode && m_waveCounter >= 0) || self.ModeWaves().empty())
        return false;

    record.globalWaveDt = m_globalWaveDt;
    int eligibleCount = 0;
    for (const std::unique_ptr<WaveInfo>& wave : self.ModeWaves()) {
        // The same cap and list order as in ChooseNextWave. A wave left out here starts again at
        // played 1, which InitWaveChances sets on restore.
        if (!IsEligible(*wave) || eligibleCount >= kMaxEligible)
            continue;
        ++eligibleCount;
        WaveSnapshot& saved = record.savedWaves.emplace_back();
        saved.index = wave->index;
        saved.inc = wave->played;
        // Only the current wave stores spawners, and that is how RestoreWaves recognises it.
        if (wave.get() != m_currentWave)
            continue;
        for (const Spawn& spawn : wave->spawns)
            saved.spawners.push_back({spawn.pending, spawn.timer});
    }

    record.waveCount = m_waveCounter;
    record.waveDelay = m_waveDelay;
    record.waveWait = m_waveWait;
    record.speedLossTime = m_speedLossTime;
    record.nextComboBonus = m_nextComboBonus;
    record.desiredSpeed = m_desiredSpeed;
    record.typesToPickFrom.Clear();
    // The list a game starts with (one random fruit) is kept as no list:
    // the save file holds fruit indices only.
    const bool startList = m_chooseFromCount == 1 && m_typesToPickFrom[0] < 0;
    // A stored -1 would fail the id test in IsSavedGameSound. An empty list makes RestoreWaves
    // keep the list ClearPickList has made.
    if (!startList) {
        for (int i = 0; i < m_chooseFromCount && i < kPickListSize; ++i)
            record.typesToPickFrom.Append(m_typesToPickFrom[static_cast<std::size_t>(i)]);
    }
    return true;
}

// The saved values that index or divide must fit the loaded waves and fruit.
bool WaveManager::IsSavedGameSound(const SaveData& record)
{
    const std::int32_t fruitCount = m_world->FruitCount();
    bool sound = record.misses >= 0 && record.misses <= 3 && record.score >= 0;
    sound = sound && record.consecutiveType >= -1 && record.consecutiveType < fruitCount + 1;
    sound = sound && record.consecutiveCount >= 0;
    sound = sound && record.typesToPickFrom.count >= 0 && record.typesToPickFrom.count <= kPickListSize;
    for (int i = 0; sound && i < record.typesToPickFrom.count; ++i) {
        const std::int32_t id = record.typesToPickFrom.values[static_cast<std::size_t>(i)];
        sound = id >= 0 && id < fruitCount;
    }
    // The duration may be 0 only while no shake runs: time 0 with duration 0 passes, time 0.5 with
    // duration 0 does not.
    sound = sound && Finite(record.shakeTime) && Finite(record.shakeMaxTime) && record.shakeTime >= 0.0f &&
        (record.shakeTime == 0.0f || record.shakeMaxTime > 0.0f);
    sound = sound && Finite(record.waveDelay) && Finite(record.waveWait) && Finite(record.globalWaveDt) &&
        Finite(record.blitzSpawnTime) && Finite(record.speedLossTime) && Finite(record.nextComboBonus) &&
        Finite(record.desiredSpeed) && Finite(record.goTime) && Finite(record.goTransition) &&
        Finite(record.goBombHitTime);
    sound = sound && record.desiredSpeed >= 0.0f && record.desiredSpeed <= kMaxDesiredSpeed;
    // The upper limits keep both blitz counters within the 8-bit casts in RestoreWaves.
    sound = sound && record.waveCount >= -1 && record.blitzSpawnedThisGame >= 0 && record.blitzSpawnedThisGame <= 255 &&
        record.blitzForceSpawnedCounter >= 0 && record.blitzForceSpawnedCounter <= 2;
    int withSpawns = 0;
    for (const WaveSnapshot& saved : record.savedWaves) {
        // The search covers the waves of the current mode only, so gameMode must be set before.
        // The loop breaks on a null wave before it is dereferenced.
        const WaveInfo* wave = FindWaveByIndex(saved.index);
        sound = sound && wave != nullptr && Finite(saved.inc);
        if (!sound)
            break;
        if (saved.spawners.empty())
            continue;
        ++withSpawns;
        // RestoreWaves walks the wave's spawns and indexes the saved spawners with the same
        // number, so the sizes must be equal.
        sound = saved.spawners.size() == wave->spawns.size();
        for (const SpawnerSnapshot& spawner : saved.spawners)
            sound = sound && spawner.toSpawn >= 0 && Finite(spawner.delay);
    }
    // Each wave with spawners would make itself the current wave on restore, so two of them
    // contradict each other.
    sound = sound && withSpawns <= 1;
    for (const EntitySnapshot& entity : record.savedEntities) {
        sound = sound && Finite(entity.position) && Finite(entity.velocity) && Finite(entity.gravity) &&
            Finite(entity.wait);
    }
    return sound;
}

void WaveManager::RestoreSession()
{
    SaveData* save = g_globals.saveData;
    if (save == nullptr)
        return;
    SaveData& record = *save;
    if (!IsSavedGameSound(record)) {
        // A game in progress that does not fit is no game in progress; the
        // rest of the record stays as it was.
        record.savedEntities.clear();
        record.savedWaves.clear();
        record.savedPowers.clear();
        record.goState = -1;
        record.goBombHitTime = 0.0f;
        record.shakeTime = 0.0f;
        record.typesToPickFrom.Clear();
        record.sessionResumable = false;
        return;
    }

    g_globals.score = record.score;
    g_globals.misses = static_cast<std::uint8_t>(record.misses);
    m_world->RestoreScoring(record);

    for (OverideProbability& entry : ModeOverrides())
        ResolveOverideTypes(entry);
    // Comes before RestoreWaves, which replaces the list only if one was saved.
    ClearPickList();

    const bool arcade = g_globals.gameMode == GameMode::ARCADE;
    bool rebuilt = false;
    // The call stands left of the ||, so every entity is rebuilt, not just those up to the first
    // success.
    for (const EntitySnapshot& entity : record.savedEntities)
        rebuilt = m_world->RestoreEntity(entity, arcade) || rebuilt;
    if (!record.savedEntities.empty())
        m_world->UpdateEntities(0.0f);

    if (arcade)
        m_world->PreloadPowerTextures();

    // A saved round state wins over the waves. With goState -1 and goBombHitTime 1.5 this branch
    // is taken outside ARCADE; in ARCADE the same record goes on to the test below.
    if ((record.goBombHitTime > 0.0f && !arcade) || record.goState >= 0) {
        m_world->RestoreRoundState(record.goState, record.goTime, record.goTransition, record.goBombHitTime);
    } else if ((rebuilt || !record.savedWaves.empty()) && record.misses < 3) {
        m_world->PauseGame(true);
        RestoreWaves(record);
    }

    m_world->RestoreCameraShake(record.shakeTime, record.shakeMaxTime);
    record.savedEntities.clear();
}

void WaveManager::RestoreWaves(const SaveData& record)
{
    if (record.typesToPickFrom.count > 0) {
        m_chooseFromCount = record.typesToPickFrom.count;
        for (int i = 0; i < m_chooseFromCount; ++i)
            m_typesToPickFrom[static_cast<std::size_t>(i)] = record.typesToPickFrom.values[static_cast<std::size_t>(i)];
    }
    m_waveCounter = record.waveCount;
    m_waveDelay = record.waveDelay;
    m_waveWait = record.waveWait;
    m_globalWaveDt = record.globalWaveDt;
    m_blitzSpawnedThisGame = static_cast<std::uint8_t>(record.blitzSpawnedThisGame);
    m_blitzForceSpawnedCounter = static_cast<std::uint8_t>(record.blitzForceSpawnedCounter);
    m_blitzSpawnTime = record.blitzSpawnTime;
    m_speedLossTime = record.speedLossTime;
    m_nextComboBonus = record.nextComboBonus;
    // Not part of the record; set so that the next step asks the world again before a new wave is
    // chosen.
    m_awaitingEntities = true;
    static const std::uint32_t blitzHash = HashNameLower("blitz_bonus");
    m_blitzLevel = record.GetStat(blitzHash);
    m_meter = record.desiredSpeed;
    m_desiredSpeed = record.desiredSpeed;

    // Must come before the loop: it sets played to 1 on each wave of the mode and would overwrite
    // the restored counts.
    InitWaveChances();
    for (const WaveSnapshot& saved : record.savedWaves) {
        WaveInfo* wave = FindWaveByIndex(saved.index);
        wave->played = saved.inc;
        if (saved.spawners.empty())
            continue;
        m_currentWave = wave;
        for (std::size_t i = 0; i < wave->spawns.size(); ++i) {
            Spawn& spawn = wave->spawns[i];
            spawn.pending = saved.spawners[i].toSpawn;
            spawn.timer = saved.spawners[i].delay;
            // The record holds count and timer but no types, so these are resolved anew.
            ResolveTypes(spawn);
        }
    }
}
