#pragma once

#include "game/progress/save/BoundedIntList.h"
#include "game/progress/save/SaveDataEvents.h"
#include "game/progress/save/SaveSnapshots.h"
#include "game/progress/stats/StatMap.h"
#include "game/progress/stats/UnlockRecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class ControlList;
class TiXmlElement;
class TiXmlNode;

constexpr int kSaveModeCount = 4;  // CLASSIC, CASINO, ARCADE, ZEN

// The player's progress record, "VaradoZuziRO.xml" on disk. One live record
// exists for the run; saves write a copy filled with the game in progress, so
// the live record is never changed by saving.
class SaveData {
public:
    SaveData() = default;
    SaveData(const SaveData&) = default;
    SaveData& operator=(const SaveData&) = default;
    ~SaveData() = default;

    // Reads the save file into a freshly made record. A missing or damaged
    // file leaves the defaults (a damaged one is kept beside as ".corrupt").
    // gameVersion is the running game's version text: a file of another
    // version keeps the lasting progress but not the game in progress.
    void Load(const char* gameVersion);
    // Writes the record, stamped with gameVersion. False when the file could
    // not be written; the previous file is then untouched.
    bool Save(const char* gameVersion);

    // Every non-negative wave count of the four modes goes down by one.
    void AgeWaveCounts();
    // A day streak lapses once a day without a game of its mode has passed.
    // A finished game of gameMode on day today: the mode's day streak grows on
    // the day after its last game, starts again at 1 after a gap, stays on
    // the same day; today becomes the mode's last day.
    void CountDayStreak(std::int32_t gameMode, std::int32_t today);
    void PruneDayStreaks(std::int32_t today);
    void PruneDayStreaks();
    bool HasZenStreakToday(std::int32_t today) const;
    bool HasZenStreakToday() const;
    void ClearPrimaryStats() { primaryStats.clear(); }
    // 2 queued, 1 unlocked, 0 neither.
    std::int32_t GetUnlockState(std::uint32_t hash) const;
    void ResetBestCombo() { bestCombo.Clear(); }
    void SetVersion(const char* text);

    // Statistics: lookups try the primary map, then the secondary one; a
    // name in neither reads 0.
    std::int32_t AddStat(const char* name, std::uint32_t hash, std::int32_t delta, bool useSecondary, bool notify);
    std::int32_t GetStat(std::uint32_t hash) const;
    std::int32_t GetStatByName(const char* name) const;
    // Returns the old value; the difference goes to the lifetime map.
    std::int32_t SetStat(const char* name, std::int32_t value);
    void EraseStat(std::uint32_t hash);
    // Offers every statistic to Events().statReviewed.
    void CheckStatAchievements();

    // Unlock banners: one record runs at a time, smallest timer first.
    bool QueueUnlock(const char* name, std::uint32_t hash);
    void UpdateUnlockQueue(float dt, ControlList* controlList);

    // The events every record raises; the achievements subscribe to them.
    static SaveDataEvents& Events();

    StatMap primaryStats;  // the game in progress
    StatMap secondaryStats;  // lifetime
    std::uint16_t sfxVolume = 50;
    std::uint16_t musicVolume = 40;
    bool sessionResumable = false;
    bool rated = false;
    std::vector<EntitySnapshot> savedEntities;
    bool p2pCancelled = false;
    std::int32_t highScore = 0;
    std::array<std::int32_t, kSaveModeCount> modeHighScores = {};
    std::array<std::int32_t, kSaveModeCount> unpostedScores = {};
    // Snapshot of the game in progress.
    std::int32_t score = 0;
    std::int32_t misses = 0;
    std::int32_t mode = 0;  // also the mode the game starts in
    bool hasDropped = false;
    std::int32_t consecutiveType = -1;
    std::int32_t consecutiveCount = 0;
    BoundedIntList<32> typesToPickFrom;
    float speedLossTime = 0.0f;
    float desiredSpeed = 0.0f;
    float nextComboBonus = 0.0f;
    // The game clock, read and written live during play; -1 without one.
    float timer = -1.0f;
    std::int32_t criticalChance = 70;
    std::int32_t goState = -1;
    float goTime = -1.0f;
    std::int32_t goBody = -1;
    std::int32_t goHead = -1;
    std::int32_t goFruit = -1;
    std::int32_t goFact = -1;
    bool goShowHighScore = false;
    bool goSetScore = false;
    float goBombHitTime = 0.0f;
    float goTransition = -1.0f;
    float shakeTime = 0.0f;
    float shakeMaxTime = 1.0f;
    std::int32_t waveCount = 0;
    float waveDelay = 0.0f;
    float waveWait = 0.0f;
    float globalWaveDt = 1.0f;
    std::vector<WaveSnapshot> savedWaves;
    UnlockMap unlockQueue;
    UnlockMap unlocked;
    std::int32_t blitzSpawnedThisGame = 0;
    std::int32_t blitzForceSpawnedCounter = 0;
    float blitzSpawnTime = 0.0f;
    // Per mode: wave index -> games the wave stays counted.
    std::array<std::map<std::int32_t, std::int32_t>, kSaveModeCount> waveCounts;
    std::int32_t version = 0;  // packed version of the file read; 0 before any
    std::array<std::int32_t, kSaveModeCount> dayOfLastGame = {};
    BoundedIntList<11> bestCombo;

private:
    void Parse(const TiXmlNode* node, std::int32_t gameVersion);
    void ParseUnlockList(const TiXmlElement* element, bool intoQueue);
    void ParseWaveInfo(const TiXmlElement* element);
    bool ParseElement(const TiXmlElement* element, std::int32_t gameVersion);
    // True when it dropped the game in progress.
    bool DiscardGameInProgressIfUnsound();

    float m_unpostedHold = 0.0f;  // seconds the pointer has stayed right of centre
};

// The running score for "score", else the live record's statistic.
std::int32_t GetStatValue(std::uint32_t hash);
