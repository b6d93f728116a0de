#pragma once

#include "game/play/waves/CoinChanceList.h"
#include "game/play/waves/Spawn.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// Defaults of every WaveInfo read after a "defaults" element of a wave file.
struct WaveDefaults {
    static constexpr std::int32_t kNoPlayer = -1;

    std::int32_t waveChance = 10;
    float waveChanceRegrowth = 0.25f;
    float criticalChance = 1.0f;
    float dt = 1.0f;
    float dtInc = 0.0f;
    float dtSpInc = 0.0f;
    float beforeDelay = 2.0f;
    float beforeDelayInc = 0.0f;
    float nextDelay = 0.0f;
    float nextDelayInc = 0.0f;
    float nextDelaySpInc = 0.0f;
    bool waitForEntities = true;
    bool waitForProcessing = true;
    float speedLoss = 0.0f;
    std::int32_t overideProbabiltyPool = 100;
    std::array<std::int32_t, 2> players = {0, kNoPlayer};

    // Every field back to its default, then the attributes of element.
    void Read(const TiXmlElement& element);
};

// One wave of a mode: its spawns, timing, speed and the odds of being chosen.
struct WaveInfo {
    // "until" values: not given (the load fills it in) and no end.
    static constexpr std::int32_t kUntilNotGiven = -1;
    static constexpr std::int32_t kUntilForever = -2;

    std::int32_t waveNo = 0;
    std::int32_t until = kUntilNotGiven;
    std::vector<Spawn> spawns;
    std::int32_t spawnCount = 0;
    float dt = 1.0f;
    float dtInc = 0.0f;
    float dtSpInc = 0.0f;
    float speedLoss = 0.0f;
    float delay = 2.0f;
    float delayInc = 0.0f;
    float wait = 0.0f;
    float waitInc = 0.0f;
    float waitSpinc = 0.0f;
    float played = 0.0f;
    bool waitForEntities = true;
    bool waitForProcessing = true;
    std::int32_t chance = 10;
    std::int32_t currentChance = 0;
    float chanceRegrowth = 0.25f;
    float currentRegrowth = 0.25f;
    std::int32_t gamesMin = -1;
    std::int32_t gamesMax = -1;
    std::vector<std::string> chooseFrom;
    std::int32_t chooseFromCount = 0;
    float criticalChance = 1.0f;
    std::int32_t index = 0;  // position among the file's "WaveInfo" elements
    std::unique_ptr<CoinChanceList> coinChances;
    std::int32_t overideProbabiltyPool = 100;
    std::int32_t expectedCount = 0;

    // A wave with the given defaults read from a "WaveInfo" element. Only the
    // ARCADE file keeps negative wave numbers (and starts them at -1).
    // Spawns without types would throw nothing and are left out.
    static std::unique_ptr<WaveInfo> Read(const TiXmlElement& element, const WaveDefaults& defaults, bool arcadeFile,
                                          std::int32_t index);
};
