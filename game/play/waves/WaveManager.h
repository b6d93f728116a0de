#pragma once

#include "engine/core/GameRandom.h"
#include "game/play/waves/CoinChanceList.h"
#include "game/play/waves/GlobalProbabilityOveride.h"
#include "game/play/waves/OverideProbability.h"
#include "game/play/waves/WaveInfo.h"
#include "game/play/waves/WaveWorld.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HUDControl;
class SaveData;
class TiXmlDocument;

// Chooses and steps the waves of fruit and bombs, throws their fruit and
// bombs, and runs the ARCADE speed meter and blitz levels. The game reaches
// the one instance through GetInstance; tests may build their own.
class WaveManager {
public:
    static constexpr int kModeCount = 4;
    // The wave file of each GameMode, and the global probabilities.
    static constexpr std::array<const char*, kModeCount> kWaveFiles = {
        "xml/originalwavelist.xml",
        "xml/combowavelist.xml",
        "xml/arcadewavelist.xml",
        "xml/zenwavelist.xml",
    };
    static constexpr const char* kGlobalProbabilityFile = "xml/globalprobabilities.xml";

    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr int kMaxEligible = 20;
    static constexpr int kPickListSize = 32;
    static constexpr float kMaxDesiredSpeed = 14.0f;

    static WaveManager& GetInstance()
    {
        static WaveManager instance;
        return instance;
    }

    WaveManager();
    WaveManager(const WaveManager&) = delete;
    WaveManager& operator=(const WaveManager&) = delete;

    // What the waves reach outside themselves; null puts back the one that
    // does nothing. Not owned.
    void SetWorld(WaveWorld* world);
    WaveWorld& GetWorld() const { return *m_world; }

    // Reads the four wave files and the global probabilities through the
    // file layer, once at game set-up. A file that is missing or does not
    // parse leaves its mode without waves.
    void Load();
    // One mode's wave file, already parsed: appends its waves and overrides.
    void ReadWaveFile(int mode, const TiXmlDocument& document);
    void LoadGlobalProbabilities();
    void ReadGlobalProbabilities(const TiXmlDocument& document);
    // Forgets everything the files gave.
    void ClearWaveLists();

    // Prepares a game (newGame) or a menu scene and chooses the first wave.
    void Reset(bool newGame);
    // Per frame; the waves advance in fixed steps of kStep.
    void Update(float dt);
    void Step(int player, float dt);
    bool IsWaitingForEntities(int player);
    // Chooses and starts the next wave; its index in the file, or -1 when
    // the mode has none.
    std::int32_t ChooseNextWave(int player);
    void InitWaveChances();
    void JumpToWave(std::int32_t waveNo, float extraDelay);

    float GetSpeedScale() const;
    float GetCriticalFactor() const;
    void RaiseSpeedLevel(float amount);
    float GetBlitzProgress() const;
    void UpdateArcadeMeter(float dt);
    void AddBlitz(float amount);
    void ResetBlitz();
    void OnMeterControlClosed(HUDControl* control);

    // Removes the overrides a wave modifier added.
    void ClearTemporaryEntries(float speed);
    void ResetForRetry();

    // Hands the wave state to record, a copy of the save record; false when
    // there is no game in progress to keep.
    bool SaveWaveState(SaveData& record) const;
    // Rebuilds the game in progress of the live save record. A saved state
    // that does not fit the loaded waves and fruit counts as none.
    void RestoreSession();

    // Spawning: one throw of spawn, and the throws of single things.
    void ThrowFromSpawn(Spawn& spawn, int& bombsThisBurst, int burstStart);
    void* SpawnFruit(int enabled, std::int32_t id, const Spawn* spawn, int player);
    void SpawnBombs(int count, const Spawn* spawn);
    const Spawn* PickBuiltInSpawn(bool any);
    GlobalProbabilityOveride* PickGlobalProbability(std::int32_t& id);
    void ResolveTypes(Spawn& spawn);
    void ResolveOverideTypes(OverideProbability& record);
    static std::int32_t Count(const Spawn& spawn, float played, GameRandom& random);

    // The current mode's lists (empty for a mode out of range).
    std::vector<std::unique_ptr<WaveInfo>>& ModeWaves();
    std::vector<OverideProbability>& ModeOverrides();
    WaveInfo* FindWaveByIndex(std::int32_t index);

    bool m_holdSpawning = false;
    HUDControl* m_meterControl = nullptr;
    GameRandom m_random{GameRandom::kDefaultSeed};
    // The same generator under the name the fruit and bomb set-up use.
    GameRandom& random = m_random;
    float m_speedLossTime = 0.0f;
    float m_meter = 0.0f;
    float m_desiredSpeed = 0.0f;
    std::int32_t m_blitzLevel = 0;
    float m_nextComboBonus = 0.0f;
    float m_bombScale = 1.0f;
    float m_bombFactor = 1.0f;
    float m_fruitFactor = 1.0f;
    float m_criticalFactor = 1.0f;
    float m_globalWaveDt = 1.0f;
    float m_powerTimeFactor = 1.0f;
    float m_timeScale = 1.0f;
    std::array<float, kModeCount> m_globalDtInc = {0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, kModeCount> m_globalDtStart = {1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, kModeCount> m_globalDtMax = {1.0f, 1.0f, 1.0f, 1.0f};
    // Player 0's lists; the files' lists for other players are not kept.
    std::array<std::vector<std::unique_ptr<WaveInfo>>, kModeCount> m_waves;
    std::array<WaveDefaults, kModeCount> m_defaults;
    std::array<CoinChanceList, kModeCount> m_coinChances;
    std::array<std::vector<OverideProbability>, kModeCount> m_overrides;
    WaveInfo* m_currentWave = nullptr;
    // 0 before the first Reset, so that the choice the menus make at start-up
    // counts as a game's first and the menus throw no wave (their throw
    // delays never run out there).
    std::int32_t m_waveCounter = 0;
    float m_waveDelay = 0.0f;
    float m_waveWait = 0.0f;
    bool m_awaitingEntities = true;
    std::uint8_t m_blitzSpawnedThisGame = 0;
    std::uint8_t m_blitzForceSpawnedCounter = 0;
    float m_blitzSpawnTime = 0.0f;
    std::array<std::int32_t, kPickListSize> m_typesToPickFrom;
    std::int32_t m_chooseFromWave = 0;
    std::int32_t m_chooseFromCount = 0;
    float m_stepAccumulator = 0.0f;
    std::vector<std::unique_ptr<GlobalProbabilityOveride>> m_globalProbabilities;

private:
    std::int32_t ResolveTypeName(const std::string& name);
    void ClearPickList();
    bool IsEligible(const WaveInfo& wave) const;
    bool IsSavedGameSound(const SaveData& record);
    void RestoreWaves(const SaveData& record);
    // The name drawn last by ThrowFromSpawn was "1fruit".
    bool m_drewOneFruitName = false;

    WaveWorld* m_world = nullptr;
};
