/*
 * Loads the wave lists of the modes and the global probabilities, and clears them again. Load
 * resets the timing state and passes each parsed file to ReadWaveFile, which walks the elements in
 * file order, so a "defaults" element affects only what follows it. Reading appends to the lists,
 * so a second load without ClearWaveLists in between would double them. The constructor and
 * SetWorld keep m_world pointing at an object, so calls through it need no null test.
 */
#include "game/play/waves/WaveManager.h"

#include "engine/files/XmlFile.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cstring>

namespace {

// Installed while no game world is: every outside call does nothing.
WaveWorld g_noWorld;

// Waves without an "until" last until the next higher wave number starts;
// numbers from 1000000 on count as none.
void FillOpenEnds(std::vector<std::unique_ptr<WaveInfo>>& waves)
{
    // The inner scan takes the smallest number above the wave's own, so the order in the file does
    // not matter: waves 1, 5 and 5 give the first an end of 4 and both others no end.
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

float WaveWorld::GetArcadeTimeLeft() { return g_globals.saveData != nullptr ? g_globals.saveData->timer : -1.0f; }

// The pick list has no initializer in the class, so it is filled here before it can be read.
WaveManager::WaveManager() : m_world(&g_noWorld) { m_typesToPickFrom.fill(-1); }

void WaveManager::SetWorld(WaveWorld* world) { m_world = world != nullptr ? world : &g_noWorld; }

void WaveManager::Load()
{
    m_globalWaveDt = 1.0f;
    m_powerTimeFactor = 1.0f;
    m_timeScale = 1.0f;
    m_holdSpawning = false;
    m_currentWave = nullptr;
    m_blitzSpawnedThisGame = 0;
    m_blitzForceSpawnedCounter = 0;
    m_blitzSpawnTime = 10.0f + m_random.NextFloat(10.0f);
    m_globalDtInc.fill(0.0f);
    m_globalDtStart.fill(1.0f);
    m_globalDtMax.fill(1.0f);

    for (int mode = 0; mode < kModeCount; ++mode) {
        TiXmlDocument document;
        if (LoadFile(document, kWaveFiles[static_cast<std::size_t>(mode)]))
            ReadWaveFile(mode, document);
    }
    LoadGlobalProbabilities();
    // The control is forgotten, not closed; the next meter update in ARCADE asks the world for a
    // new one.
    m_meterControl = nullptr;
}

void WaveManager::ReadWaveFile(int mode, const TiXmlDocument& document)
{
    if (mode < 0 || mode >= kModeCount)
        return;
    const TiXmlElement* root = document.FirstChildElement("waveManagerFile");
    if (root == nullptr)
        return;
    const std::size_t m = static_cast<std::size_t>(mode);
    WaveDefaults& modeDefaults = m_defaults[m];
    // Keeps the defaults of an earlier read of this mode from leaking into waves that stand before
    // the first "defaults" element.
    modeDefaults = WaveDefaults();
    const bool arcadeFile = mode == GameMode::ARCADE;
    std::int32_t index = 0;

    for (const TiXmlElement* child = root->FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const char* name = child->Value();
        // Taken anew for each child, because a "defaults" element can change the player partway
        // through the file.
        const bool forPlayer0 = modeDefaults.players[0] == 0;
        if (std::strcmp(name, "WaveInfo") == 0) {
            // The index advances for waves that are not kept too, so it is a position in the file,
            // not in m_waves: if the first of three waves is for another player, the kept ones
            // have 1 and 2.
            std::unique_ptr<WaveInfo> wave = WaveInfo::Read(*child, modeDefaults, arcadeFile, index++);
            if (forPlayer0)
                m_waves[m].push_back(std::move(wave));
        } else if (std::strcmp(name, "defaults") == 0) {
            modeDefaults.Read(*child);
            // Unlike the defaults above, these three are not reset first, so a missing attribute
            // leaves the mode's earlier value.
            ReadFloatAttribute(*child, "globalDtInc", m_globalDtInc[m]);
            ReadFloatAttribute(*child, "globalDtStart", m_globalDtStart[m]);
            ReadFloatAttribute(*child, "globalDtMax", m_globalDtMax[m]);
        } else if (std::strcmp(name, "coin_chances") == 0) {
            CoinChanceList::Parse(m_coinChances[m], *child);
        } else if (std::strcmp(name, "OverideProbability") == 0) {
            OverideProbability record;
            OverideProbability::Parse(record, *child);
            // An override without types could never name what it throws.
            if (forPlayer0 && record.typeCount > 0)
                m_overrides[m].push_back(record);
        }
    }
    // Has to wait for the end of the file, since a later element can hold the next higher number.
    // Ends that are already set are left alone.
    FillOpenEnds(m_waves[m]);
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
        // Each record gets its own allocation, so a pointer to it stays valid while the list
        // grows.
        auto record = std::make_unique<GlobalProbabilityOveride>();
        GlobalProbabilityOveride::Parse(*element, *record);
        m_globalProbabilities.push_back(std::move(record));
    }
}

void WaveManager::ClearWaveLists()
{
    // A bare pointer that may lead into the lists emptied below, so it is dropped before the waves
    // are destroyed.
    m_currentWave = nullptr;
    for (auto& list : m_waves)
        list.clear();
    for (auto& list : m_overrides)
        list.clear();
    for (CoinChanceList& list : m_coinChances)
        list = CoinChanceList();
    m_globalProbabilities.clear();
}
