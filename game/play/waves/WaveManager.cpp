#include "game/play/waves/WaveManager.h"

#include "engine/files/XmlFile.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// Waves without an "until" last until the next higher wave number starts;
// numbers from 1000000 on count as none.
void FillOpenEnds(std::vector<std::unique_ptr<WaveInfo>>& waves)
{
    for (const std::unique_ptr<WaveInfo>& wave : waves) {
        if (wave->until != WaveInfo::kUntilNotGiven)
            continue;
        std::int32_t next = 1000000;
        for (const std::unique_ptr<WaveInfo>& other : waves) {
            if (other->waveNo > wave->waveNo && other->waveNo < next)
                next = other->waveNo;
        }
        wave->until = next == 1000000 ? WaveInfo::kUntilForever : next - 1;
    }
}

}  // namespace

void WaveManager::Load()
{
    globalWaveDt = 1.0f;
    powerTimeFactor = 1.0f;
    timeScale = 1.0f;
    holdSpawning = false;
    currentWave = nullptr;
    blitzSpawnedThisGame = 0;
    blitzForceSpawnedCounter = 0;
    blitzSpawnTime = 10.0f + random.NextFloat(10.0f);
    globalDtInc.fill(0.0f);
    globalDtStart.fill(1.0f);
    globalDtMax.fill(1.0f);

    for (int mode = 0; mode < kModeCount; ++mode) {
        TiXmlDocument document;
        if (LoadFile(document, kWaveFiles[static_cast<std::size_t>(mode)]))
            ReadWaveFile(mode, document);
    }
    LoadGlobalProbabilities();
    meterControl = nullptr;
}

void WaveManager::ReadWaveFile(int mode, const TiXmlDocument& document)
{
    if (mode < 0 || mode >= kModeCount)
        return;
    const TiXmlElement* root = document.FirstChildElement("waveManagerFile");
    if (root == nullptr)
        return;
    const std::size_t m = static_cast<std::size_t>(mode);
    WaveDefaults& modeDefaults = defaults[m];
    modeDefaults = WaveDefaults();
    const bool arcadeFile = mode == GameMode::ARCADE;
    std::int32_t index = 0;

    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const char* name = child->Value();
        const bool forPlayer0 = modeDefaults.players[0] == 0;
        if (std::strcmp(name, "WaveInfo") == 0) {
            std::unique_ptr<WaveInfo> wave = WaveInfo::Read(*child, modeDefaults, arcadeFile, index++);
            if (forPlayer0)
                waves[m].push_back(std::move(wave));
        } else if (std::strcmp(name, "defaults") == 0) {
            modeDefaults.Read(*child);
            ReadFloatAttribute(*child, "globalDtInc", globalDtInc[m]);
            ReadFloatAttribute(*child, "globalDtStart", globalDtStart[m]);
            ReadFloatAttribute(*child, "globalDtMax", globalDtMax[m]);
        } else if (std::strcmp(name, "coin_chances") == 0) {
            CoinChanceList::Parse(coinChances[m], *child);
        } else if (std::strcmp(name, "OverideProbability") == 0) {
            OverideProbability record;
            OverideProbability::Parse(record, *child);
            // An override without types could never name what it throws.
            if (forPlayer0 && record.typeCount > 0)
                overrides[m].push_back(record);
        }
    }
    FillOpenEnds(waves[m]);
}

void WaveManager::LoadGlobalProbabilities()
{
    TiXmlDocument document;
    if (LoadFile(document, kGlobalProbabilityFile))
        ReadGlobalProbabilities(document);
}

void WaveManager::ReadGlobalProbabilities(const TiXmlDocument& document)
{
    const TiXmlElement* root = document.FirstChildElement("probabilityFile");
    if (root == nullptr)
        return;
    for (const TiXmlElement* element = root->FirstChildElement("globalProbability"); element != nullptr;
         element = element->NextSiblingElement("globalProbability")) {
        auto record = std::make_unique<GlobalProbabilityOveride>();
        GlobalProbabilityOveride::Parse(*element, *record);
        globalProbabilities.push_back(std::move(record));
    }
}

void WaveManager::ClearWaveLists()
{
    currentWave = nullptr;
    for (auto& list : waves)
        list.clear();
    for (auto& list : overrides)
        list.clear();
    for (CoinChanceList& list : coinChances)
        list = CoinChanceList();
    globalProbabilities.clear();
}
