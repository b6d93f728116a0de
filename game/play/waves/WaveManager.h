#pragma once

#include "engine/core/GameRandom.h"
#include "game/play/waves/CoinChanceList.h"
#include "game/play/waves/GlobalProbabilityOveride.h"
#include "game/play/waves/OverideProbability.h"
#include "game/play/waves/WaveInfo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SpeedControl;
class TiXmlDocument;

// Chooses and steps the waves of fruit and bombs. The game reaches the one
// instance through GetInstance; tests may build their own.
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

    static WaveManager& GetInstance()
    {
        static WaveManager instance;
        return instance;
    }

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

    void Reset(int /*full*/) {}

    bool holdSpawning = false;
    SpeedControl* meterControl = nullptr;
    GameRandom random{GameRandom::kDefaultSeed};
    float globalWaveDt = 1.0f;
    float powerTimeFactor = 1.0f;
    float timeScale = 1.0f;
    std::array<float, kModeCount> globalDtInc = {0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, kModeCount> globalDtStart = {1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, kModeCount> globalDtMax = {1.0f, 1.0f, 1.0f, 1.0f};
    // Player 0's lists; the files' lists for other players are not kept.
    std::array<std::vector<std::unique_ptr<WaveInfo>>, kModeCount> waves;
    std::array<WaveDefaults, kModeCount> defaults;
    std::array<CoinChanceList, kModeCount> coinChances;
    std::array<std::vector<OverideProbability>, kModeCount> overrides;
    WaveInfo* currentWave = nullptr;
    std::uint8_t blitzSpawnedThisGame = 0;
    std::uint8_t blitzForceSpawnedCounter = 0;
    float blitzSpawnTime = 0.0f;
    std::vector<std::unique_ptr<GlobalProbabilityOveride>> globalProbabilities;
};
