/*
 * Runs the waves of the mode in g_globals.gameMode. Update scales the frame time and cuts it into
 * fixed steps; each Step counts down the wave's delay, throws its spawns and, once the world is
 * clear and the wait is over, has ChooseNextWave draw the next wave by weight. Reset sets up a
 * game and makes the first choice itself. InitWaveChances must run before a choice, since it sets
 * the played counts and chances the draw works with. GetSpeedScale and GetCriticalFactor combine
 * the current wave's values with the running factors.
 */
#include "engine/core/NameHash.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cmath>

namespace {

// Handed out by reference when gameMode is outside the modes. They are cleared on each such call,
// so entries a caller added do not show up later.
std::vector<std::unique_ptr<WaveInfo>> g_noWaves;
std::vector<OverideProbability> g_noOverrides;

bool IsModeIndex(std::int32_t mode) { return mode >= 0 && mode < WaveManager::kModeCount; }

// The throw spacing of a spawn in a wave played that often.
float SpawnSpacing(const Spawn& spawn, float played) { return std::max(spawn.delay + spawn.delayInc * played, 0.0f); }

// The saved lock counts of the mode, keyed by wave index. Null without a save record or a valid
// mode: InitWaveChances then works on a throwaway map and ChooseNextWave stores nothing.
std::map<std::int32_t, std::int32_t>* ModeWaveCounts()
{
    if (g_globals.saveData == nullptr || !IsModeIndex(g_globals.gameMode))
        return nullptr;
    return &g_globals.saveData->waveCounts[static_cast<std::size_t>(g_globals.gameMode)];
}

}  // namespace

std::vector<std::unique_ptr<WaveInfo>>& WaveManager::ModeWaves()
{
    if (!IsModeIndex(g_globals.gameMode)) {
        g_noWaves.clear();
        return g_noWaves;
    }
    return m_waves[static_cast<std::size_t>(g_globals.gameMode)];
}

std::vector<OverideProbability>& WaveManager::ModeOverrides()
{
    if (!IsModeIndex(g_globals.gameMode)) {
        g_noOverrides.clear();
        return g_noOverrides;
    }
    return m_overrides[static_cast<std::size_t>(g_globals.gameMode)];
}

// Searches the current mode only and returns the first match or null. The list keeps ownership of
// the wave.
WaveInfo* WaveManager::FindWaveByIndex(std::int32_t index)
{
    for (const std::unique_ptr<WaveInfo>& wave : ModeWaves()) {
        if (wave->index == index)
            return wave.get();
    }
    return nullptr;
}

// One entry of -1 stands for a random fruit. With m_chooseFromWave at 0, a wave needs a waveNo
// above 0 to replace this list in ChooseNextWave.
void WaveManager::ClearPickList()
{
    m_chooseFromWave = 0;
    m_chooseFromCount = 1;
    m_typesToPickFrom.fill(-1);
}

// Both ends count: waveNo 3 with until 5 is eligible at counters 3, 4 and 5.
bool WaveManager::IsEligible(const WaveInfo& wave) const
{
    return m_waveCounter >= wave.waveNo && (m_waveCounter <= wave.until || wave.until == WaveInfo::kUntilForever);
}

void WaveManager::Update(float dt)
{
    m_bombScale = 1.0f;
    m_bombFactor = 1.0f;
    m_fruitFactor = 1.0f;
    m_criticalFactor = 1.0f;
    m_powerTimeFactor = 1.0f;
    const float d = m_timeScale * dt;

    if (g_globals.menuSlide < 1.0f && g_globals.gameMode == GameMode::ARCADE) {
        m_world->UpdatePowerUps(d);
        m_powerTimeFactor = m_world->GetPowerGameSpeed();
    } else {
        m_world->ResetPowerFactors();
    }

    // In menu mode from counter 1 on, only the meter moves: game time stands still and no steps
    // are made.
    if (g_globals.menuMode && m_waveCounter >= 1) {
        UpdateArcadeMeter(d);
        return;
    }

    if (IsModeIndex(g_globals.gameMode)) {
        const std::size_t m = static_cast<std::size_t>(g_globals.gameMode);
        // Grows with scaled time and is held between the mode's start and maximum. With an
        // increment of 0.01, ten scaled seconds add 0.1.
        m_globalWaveDt += m_globalDtInc[m] * d;
        if (m_globalWaveDt <= m_globalDtStart[m])
            m_globalWaveDt = m_globalDtStart[m];
        else if (m_globalWaveDt >= m_globalDtMax[m])
            m_globalWaveDt = m_globalDtMax[m];
    }

    const float before = g_globals.gameTime;
    g_globals.gameTime += d;
    // True only in the frame that crosses the mark: 10.49 to 10.51 erases the statistic, the next
    // frame starts above 10.5 and does not.
    if (g_globals.gameTime > 10.5f && before <= 10.5f && g_globals.saveData != nullptr) {
        static const std::uint32_t retriesHash = HashNameLower("retries_in_a_row");
        g_globals.saveData->EraseStat(retriesHash);
    }
    if (g_globals.upsideDown && g_globals.gameTime > 5.0f && d > 0.0f)
        g_globals.upsideDown = false;

    // Compared with the exact sixtieth, so that a frame of exactly two steps'
    // time makes two steps although the float step is a little above it.
    m_stepAccumulator += d;
    // The rest is carried into the next frame: 0.04 s makes two steps and leaves about 0.0067 s.
    while (static_cast<double>(m_stepAccumulator) > 1.0 / 60.0) {
        if (!ModeWaves().empty() && !m_holdSpawning)
            Step(0, kStep);
        // Time is used up even while spawning is held, so no backlog of steps runs when the hold
        // ends.
        m_stepAccumulator -= kStep;
    }
}

void WaveManager::Step(int player, float dt)
{
    UpdateArcadeMeter(dt);
    bool busy = false;

    if (WaveInfo* wave = m_currentWave) {
        if (m_waveDelay > 0.0f) {
            busy = true;
            m_waveDelay -= dt;
        } else {
            // Drops what the last step took below zero, so the overshoot is not carried along.
            m_waveDelay = 0.0f;
            for (Spawn& spawn : wave->spawns) {
                // A power factor above 1 speeds the timers up; one below 1 does not slow them.
                spawn.timer -= std::max(m_powerTimeFactor, 1.0f) * dt;
                // A spawn that resolved to no types gives up its count, so it throws nothing.
                if (spawn.typeCount <= 0) {
                    spawn.pending = 0;
                    spawn.timer = SpawnSpacing(spawn, wave->played);
                    continue;
                }
                const int burstStart = spawn.pending;
                int bombsThisBurst = 0;
                // The whole count is thrown within one step. The timer grows by the spacing after
                // each throw: from 0.2 with a spacing of 0.3, three throws see 0.2, 0.5 and 0.8.
                while (spawn.pending > 0) {
                    ThrowFromSpawn(spawn, bombsThisBurst, burstStart);
                    m_awaitingEntities = true;
                    --spawn.pending;
                    spawn.timer += SpawnSpacing(spawn, wave->played);
                }
            }
        }
    }

    // The wait test stands first, so it runs and may clear its flag even while the delay still
    // holds the wave.
    if (IsWaitingForEntities(player) || busy)
        return;
    if (m_currentWave == nullptr || m_waveWait <= 0.0f) {
        ChooseNextWave(player);
        return;
    }
    // Reached only when nothing is being waited for, so the wait starts after the wave has
    // cleared, not after its last throw.
    m_waveWait -= dt;
    if (m_waveWait <= 0.0f)
        ChooseNextWave(player);
}

// Which question the world is asked depends on the wave: without waitForProcessing none, without
// waitForEntities only whether throws are pending, otherwise whether any fruit or bomb is listed.
// The last also applies without a current wave.
bool WaveManager::IsWaitingForEntities(int)
{
    if (!m_awaitingEntities)
        return false;
    bool waiting = false;
    if (m_currentWave != nullptr && !m_currentWave->waitForProcessing)
        waiting = false;
    else if (m_currentWave != nullptr && !m_currentWave->waitForEntities)
        waiting = m_world->AnyThrowPending();
    else
        waiting = m_world->AnyFruitOrBombListed();
    // Stays cleared until a throw, a reset or a restore sets it, so the world is not asked again
    // in the meantime.
    if (!waiting)
        m_awaitingEntities = false;
    return waiting;
}

// Moves to the next wave and returns its index, or -1 for a mode without waves; the counter has
// advanced by then in either case.
std::int32_t WaveManager::ChooseNextWave(int)
{
    m_world->CheckWaveAchievements();

    ++m_waveCounter;
    // After Reset the counter goes from -1 to 0 and then 1, so leaving the first wave adds
    // nothing; from counter 2 on, the wave being left gains one.
    if (m_waveCounter > 1 && m_currentWave != nullptr)
        m_currentWave->played += 1.0f;

    std::vector<std::unique_ptr<WaveInfo>>& waves = ModeWaves();
    if (waves.empty())
        return -1;

    std::array<WaveInfo*, kMaxEligible> eligible{};
    int eligibleCount = 0;
    std::int64_t total = 0;
    for (const std::unique_ptr<WaveInfo>& wave : waves) {
        // Every wave regrows, eligible or not. Chance 40 with regrowth 0.25 wins back 10 per
        // choice. Chance 2 would win back 0.5, which the integer cast loses, hence the minimum of
        // 1. A regrowth of 0 leaves a locked wave at 0.
        if (wave->currentRegrowth > 0.0f) {
            if (wave->currentChance < wave->chance) {
                const float grown = static_cast<float>(wave->currentChance) +
                    std::max(static_cast<float>(wave->chance) * wave->currentRegrowth, 1.0f);
                wave->currentChance =
                    grown >= static_cast<float>(wave->chance) ? wave->chance : static_cast<std::int32_t>(grown);
            } else {
                wave->currentChance = wave->chance;
            }
        }
        if (IsEligible(*wave) && eligibleCount < kMaxEligible) {
            eligible[static_cast<std::size_t>(eligibleCount++)] = wave.get();
            total += wave->currentChance;
        }
    }
    // Stands when the draw below is skipped or finds nothing, as with all chances at 0. Without an
    // eligible wave the first of the mode is used.
    m_currentWave = eligibleCount > 0 ? eligible[0] : waves.front().get();

    if (eligibleCount > 0) {
        const WaveInfo& first = *eligible[0];
        // The list comes from the first eligible wave, not the drawn one, and only if its waveNo
        // is above that of the last list. Later choices therefore keep a list instead of picking
        // its random fruit again.
        if (first.chooseFromCount > 0 && first.waveNo > m_chooseFromWave) {
            m_chooseFromWave = first.waveNo;
            const int n = std::min(first.chooseFromCount, kPickListSize);
            m_chooseFromCount = n;
            const std::int32_t fruitCount = m_world->FruitCount();
            for (int i = 0; i < n; ++i) {
                std::int32_t id = m_world->FindFruitIndex(first.chooseFrom[static_cast<std::size_t>(i)].c_str());
                if (id < 0) {
                    // A name the fruit list lacks takes a fruit not yet in
                    // the list while enough are left; the tries are bounded
                    // so that a picker stuck on one fruit cannot hang.
                    id = m_world->PickRandomFruit(false);
                    for (int tries = 0; tries < 64 && i < fruitCount - 2; ++tries) {
                        const auto begin = m_typesToPickFrom.begin();
                        // Only the first i entries belong to the new list; the ones behind them
                        // are still from the old one.
                        if (std::find(begin, begin + i, id) == begin + i)
                            break;
                        id = m_world->PickRandomFruit(false);
                    }
                }
                m_typesToPickFrom[static_cast<std::size_t>(i)] = id;
            }
        }
    }

    if (eligibleCount >= 2) {
        // Limits and sums are both scaled by 10. Chances 30 and 10 give a range of 400 and sums of
        // 300 and 400, so r = 350 passes the first wave and takes the second. The clamp keeps the
        // range within the 32-bit cast.
        const std::int64_t range = std::clamp<std::int64_t>(10 * total, 0, 0xFFFFFFFFll);
        const std::int64_t r = m_random.NextInt(static_cast<std::uint32_t>(range));
        std::int64_t sum = 0;
        for (int i = 0; i < eligibleCount; ++i) {
            sum += 10 * static_cast<std::int64_t>(eligible[static_cast<std::size_t>(i)]->currentChance);
            if (sum > r) {
                m_currentWave = eligible[static_cast<std::size_t>(i)];
                break;
            }
        }
    }

    WaveInfo& wave = *m_currentWave;
    // A wave with gamesMin is locked once chosen: its number of games goes into the saved counts
    // and its regrowth stops. Equal limits skip the draw, because NextInt(0) gives the whole
    // 32-bit range.
    if (wave.gamesMin > 0) {
        const std::int32_t games = wave.gamesMin == wave.gamesMax ? wave.gamesMin
                                                                  : wave.gamesMin +
                static_cast<std::int32_t>(m_random.NextInt(static_cast<std::uint32_t>(wave.gamesMax - wave.gamesMin)));
        if (auto* counts = ModeWaveCounts())
            (*counts)[wave.index] = games;
        wave.currentRegrowth = 0.0f;
    }
    // The chosen wave regrows before the next draw, so it can come up again at once: chance 40
    // with regrowth 0.25 enters that draw with 10.
    wave.currentChance = 0;

    // A delay above 0 never shrinks to nothing: 1.0 with delayInc -0.05 and played 30 gives -0.5,
    // held at 0.05.
    m_waveDelay = wave.delay <= 0.0f ? 0.0f : std::max(wave.delay + wave.played * wave.delayInc, 0.05f);
    m_waveWait = wave.wait;
    if (wave.waitSpinc != 0.0f) {
        // Written as a negated test so that a NaN also ends up at 0.05.
        m_waveWait = wave.wait + m_meter * wave.waitSpinc;
        if (!(m_waveWait > 0.05f))
            m_waveWait = 0.05f;
    }

    // The count is drawn once per wave; Step then works pending down to 0.
    for (Spawn& spawn : wave.spawns) {
        spawn.pending = Count(spawn, wave.played, m_random);
        ResolveTypes(spawn);
        spawn.timer = SpawnSpacing(spawn, wave.played);
    }

    std::vector<OverideProbability>& overrides = ModeOverrides();
    for (auto it = overrides.begin(); it != overrides.end();) {
        // The order of the tests matters: the count goes down only for entries above 0 and not at
        // counter 0, so an entry for one wave survives the first choice of a game. Entries at 0 or
        // below do not run out here.
        if (it->numWaves > 0 && m_waveCounter != 0 && --it->numWaves == 0) {
            it = overrides.erase(it);
            continue;
        }
        it->spawnedThisWave = 0;
        ++it;
    }
    return wave.index;
}

// Puts each wave back to played 1 and full chance, then locks those with gamesMin whose saved
// count is above 0 or not there yet.
void WaveManager::InitWaveChances()
{
    auto* counts = ModeWaveCounts();
    for (const std::unique_ptr<WaveInfo>& wave : ModeWaves()) {
        wave->played = 1.0f;
        wave->currentChance = wave->chance;
        wave->currentRegrowth = wave->chanceRegrowth;
        if (wave->gamesMin <= 0)
            continue;
        std::map<std::int32_t, std::int32_t> unsaved;
        std::map<std::int32_t, std::int32_t>& map = counts != nullptr ? *counts : unsaved;
        const auto found = map.find(wave->index);
        if (found != map.end()) {
            if (found->second > 0) {
                // A saved count may exceed the wave's present maximum and is cut to it. A count of
                // 0 or less leaves the wave free with its full chance.
                found->second = std::min(found->second, wave->gamesMax);
                wave->currentChance = 0;
                wave->currentRegrowth = 0.0f;
            }
            continue;
        }
        // The first lock of a wave: a quarter of its mean games and a little.
        const std::int32_t mean = (wave->gamesMin + wave->gamesMax) / 2;
        const std::int32_t half = mean / 2;
        const std::uint32_t drawn = m_random.NextInt(static_cast<std::uint32_t>(half));
        // With no half to draw from, the draw gives the whole 32-bit range;
        // it is kept for the sequence but the lock stays small.
        const std::uint32_t n = half <= 0 ? 1u : std::max<std::uint32_t>(1u, drawn);
        // With gamesMin 4 and gamesMax 12 the mean is 8 and half of it 4; a drawn 3 makes the lock
        // 8 / 4 = 2 plus a draw from 3.
        map[wave->index] = mean / 4 + static_cast<std::int32_t>(m_random.NextInt(n));
        wave->currentChance = 0;
        wave->currentRegrowth = 0.0f;
    }
}

void WaveManager::Reset(bool newGame)
{
    if (g_globals.gameMode == GameMode::ARCADE)
        m_world->PreloadPowerTextures();

    m_stepAccumulator = 0.0f;
    g_globals.menuMode = false;
    m_blitzSpawnedThisGame = 0;
    m_blitzForceSpawnedCounter = 0;
    m_holdSpawning = false;
    m_blitzSpawnTime = 10.0f + m_random.NextFloat(10.0f);

    g_globals.score = 0;
    g_globals.misses = 0;
    m_world->ResetScoring();
    m_world->ResetEntityIds();

    m_waveWait = 0.0f;
    m_meter = 0.0f;
    // ChooseNextWave adds one first, so the first wave runs at counter 0.
    m_waveCounter = -1;
    m_desiredSpeed = 0.0f;
    m_blitzLevel = 0;
    m_speedLossTime = 0.0f;
    m_nextComboBonus = 0.0f;
    m_awaitingEntities = true;
    g_globals.gameTime = 0.0f;
    g_globals.upsideDown = true;
    // A mode without waves must not go on with a wave of the mode before.
    m_currentWave = nullptr;

    m_world->ResetCamera();
    m_world->ResetControls();
    m_world->DropPendingThrows();
    m_world->MarkLeftOvers();

    // Chances, override types and pick list must be ready before the first choice, which reads the
    // chances and may replace the list.
    InitWaveChances();
    for (OverideProbability& record : ModeOverrides())
        ResolveOverideTypes(record);
    ClearPickList();

    if (!ModeWaves().empty())
        ChooseNextWave(0);

    m_powerTimeFactor = 1.0f;
    m_globalWaveDt =
        IsModeIndex(g_globals.gameMode) ? m_globalDtStart[static_cast<std::size_t>(g_globals.gameMode)] : 1.0f;
    m_timeScale = 1.0f;

    if (newGame) {
        // Sets m_globalWaveDt to 1.0 over the start value from above; the clamp in Update brings
        // it back into the mode's range.
        ClearTemporaryEntries(1.0f);
        m_world->ClearPowerUps(true);
    }
}

// Starts from waveNo - 1 because ChooseNextWave adds one. A negative extraDelay shortens the
// wave's delay, but not below 0.
void WaveManager::JumpToWave(std::int32_t waveNo, float extraDelay)
{
    m_world->DropPendingThrows();
    m_waveCounter = waveNo - 1;
    ChooseNextWave(0);
    m_waveDelay = std::max(m_waveDelay + extraDelay, 0.0f);
}

float WaveManager::GetSpeedScale() const
{
    const WaveInfo* wave = m_currentWave;
    // With dt 1.0, dtInc 0.02, played 5 and the meter at 0 the wave gives 1.1; a global value of
    // 1.2 makes that 1.32. Without a wave its share is 1.
    const float a = wave != nullptr ? wave->played * wave->dtInc + wave->dt + wave->dtSpInc * m_meter : 1.0f;
    const float scale = m_powerTimeFactor * m_globalWaveDt * a * m_timeScale;
    return std::clamp(scale, -100.0f, 100.0f);
}

float WaveManager::GetCriticalFactor() const
{
    return m_criticalFactor * (m_currentWave != nullptr ? m_currentWave->criticalChance : 1.0f);
}

void WaveManager::ClearTemporaryEntries(float speed)
{
    std::vector<OverideProbability>& overrides = ModeOverrides();
    // A negative numWaves marks a lasting entry. Those at 0 go here too, although ChooseNextWave
    // does not count them down.
    std::erase_if(overrides, [](const OverideProbability& record) { return record.numWaves >= 0; });
    m_globalWaveDt = speed;
    m_stepAccumulator = 0.0f;
}

// Unlike Reset, leaves the score, the counter and the current wave alone.
void WaveManager::ResetForRetry()
{
    ClearTemporaryEntries(1.0f);
    m_world->ClearPowerUps(true);
}
