// Writing the record as the save file.
#include "engine/core/ScalarMath.h"
#include "engine/files/XmlFile.h"
#include "game/progress/save/ModeKeys.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/GameMode.h"

#include <tinyxml.h>

#include <cstdio>
#include <string>

namespace {

// Six decimals are written, so 0.5 becomes "0.500000". The longest finite float takes a sign, 39
// digits, a point and six decimals, 47 characters in all, which fits the buffer.
void SetFloat(TiXmlElement& element, const char* name, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    element.SetAttribute(name, text);
}

void SetFlag(TiXmlElement& element, const char* name, bool value)
{
    element.SetAttribute(name, value ? "true" : "false");
}

// Three numbers of up to 47 characters, two commas and the ending zero need at most 144 of the
// 160. ReadVector splits the text at the same commas.
void SetVector(TiXmlElement& element, const char* name, const Vector3& v)
{
    char text[160];
    std::snprintf(text, sizeof text, "%f,%f,%f", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    element.SetAttribute(name, text);
}

// The counterpart of ReadIntList: 3, 0 and 5 become "3,0,5". The second loop bound keeps the index
// inside the array even if count exceeds Capacity.
template <int Capacity>
void SetIntList(TiXmlElement& element, const char* name, const BoundedIntList<Capacity>& list)
{
    std::string text;
    for (int i = 0; i < list.count && i < Capacity; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(list.values[static_cast<std::size_t>(i)]);
    }
    element.SetAttribute(name, text.c_str());
}

// LinkEndChild takes ownership of the new element, so nothing is deleted here, and the result
// stays valid as long as the document does.
TiXmlElement* AddChild(TiXmlNode& parent, const char* name)
{
    return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

}  // namespace

// Builds the whole tree in memory before the file is written: lasting progress, then the game in
// progress if there is one, then wave counts and powers. The names used here must match those in
// ParseElement and its helpers, or a value is silently lost on the next load.
bool SaveData::Save(const char* gameVersion)
{
    PruneDayStreaks();

    TiXmlDocument document;
    TiXmlElement& root = *AddChild(document, "save_file");
    // The caller's version goes in, not the version field that Load filled; the next Load compares
    // this text with its own game version.
    root.SetAttribute("version", gameVersion ? gameVersion : "");
    root.SetAttribute("highscore", highScore);
    for (int m = 0; m < kSaveModeCount; ++m) {
        const auto index = static_cast<std::size_t>(m);
        root.SetAttribute(ModeKey("", m, "highscore").c_str(), modeHighScores[index]);
        if (unpostedScores[index] > 0)
            root.SetAttribute(ModeKey("", m, "_unposted").c_str(), unpostedScores[index]);
        root.SetAttribute(ModeKey("", m, "_dolg").c_str(), dayOfLastGame[index]);
    }
    root.SetAttribute("critical_chance", criticalChance);
    SetFlag(root, "rated", rated);
    SetFlag(root, "p2pCancelled", p2pCancelled);

    TiXmlElement& volume = *AddChild(root, "volume");
    volume.SetAttribute("sfx", sfxVolume);
    volume.SetAttribute("music", musicVolume);

    // Both maps use the same element, and the "u" mark below sends an entry back to the lifetime
    // one. Values of 0 or less are written too, but ParseElement passes over them.
    for (const auto& [hash, entry] : primaryStats) {
        TiXmlElement& total = *AddChild(root, "total");
        total.SetAttribute("type", entry.name.c_str());
        total.SetAttribute("score", entry.value);
    }
    for (const auto& [hash, entry] : secondaryStats) {
        TiXmlElement& total = *AddChild(root, "total");
        total.SetAttribute("u", "true");
        total.SetAttribute("type", entry.name.c_str());
        total.SetAttribute("score", entry.value);
    }

    TiXmlElement& queue = *AddChild(root, "que");
    for (const auto& [hash, record] : unlockQueue) {
        TiXmlElement& entry = *AddChild(queue, "ach");
        entry.SetAttribute("name", record.name.c_str());
        SetFloat(entry, "time", record.timer);
    }
    TiXmlElement& done = *AddChild(root, "unlocked");
    for (const auto& [hash, record] : unlocked)
        AddChild(done, "ach")->SetAttribute("name", record.name.c_str());

    // Without a resumable session or a bomb hit under way no state element is written, and the
    // next Load finds no game to resume.
    if (sessionResumable || goBombHitTime > 0.0f) {
        TiXmlElement& state = *AddChild(root, "state");
        SetFlag(state, "hasDropped", hasDropped);
        state.SetAttribute("score", score);
        state.SetAttribute("misses", misses);
        // An out-of-range mode is written under the name of ALL, so it never serves as an index.
        state.SetAttribute("mode",
                           mode >= 0 && mode < kSaveModeCount ? GameModeNames[static_cast<std::size_t>(mode)]
                                                              : GameModeNames[GameMode::ALL]);
        state.SetAttribute("consecutiveCount", consecutiveCount);
        state.SetAttribute("consecutiveType", consecutiveType);
        SetFloat(state, "timer", timer);
        SetFloat(state, "globalWaveDt", globalWaveDt);
        // An empty list is left out, because ReadIntList would turn an empty text into a list with
        // one 0.
        if (!typesToPickFrom.Empty())
            SetIntList(state, "typesToPickFrom", typesToPickFrom);
        if (!bestCombo.Empty())
            SetIntList(state, "best_combo", bestCombo);
        state.SetAttribute("go_state", goState);
        SetFloat(state, "go_time", goTime);
        SetFloat(state, "go_bombHitTime", goBombHitTime);
        SetFloat(state, "go_transition", goTransition);
        state.SetAttribute("go_body", goBody);
        state.SetAttribute("go_head", goHead);
        state.SetAttribute("go_fruit", goFruit);
        state.SetAttribute("go_fact", goFact);
        SetFlag(state, "go_showHighScore", goShowHighScore);
        SetFlag(state, "go_setScore", goSetScore);
        // The three speed values are written together or not at all; when absent, loading leaves
        // their fields alone.
        if (desiredSpeed > 0.0f) {
            SetFloat(state, "speedLossTime", speedLossTime);
            SetFloat(state, "desiredSpeed", desiredSpeed);
            SetFloat(state, "nextComboBonus", nextComboBonus);
        }
        SetFloat(state, "shake_time", shakeTime);
        SetFloat(state, "shake_max_time", shakeMaxTime);

        // Nested in state, so the walk reaches it only after the state's mode and version were
        // accepted.
        TiXmlElement& waveInfo = *AddChild(state, "wave_info");
        waveInfo.SetAttribute("waveCount", waveCount);
        SetFloat(waveInfo, "waveDelay", waveDelay);
        SetFloat(waveInfo, "waveWait", waveWait);
        waveInfo.SetAttribute("blitzSpawnedThisGame", blitzSpawnedThisGame);
        waveInfo.SetAttribute("blitzForceSpawnedCounter", blitzForceSpawnedCounter);
        SetFloat(waveInfo, "blitzSpawnTime", blitzSpawnTime);
        for (const WaveSnapshot& wave : savedWaves) {
            // An inc of 2.995 becomes 3.005 and is stored as 3, while 2.5 is stored as 2.
            TiXmlElement& waveElement = *AddChild(waveInfo, "wave");
            // A wave nearly through its steps counts as through them.
            waveElement.SetAttribute("inc", TruncateToInt32(wave.inc + 0.01f));
            waveElement.SetAttribute("index", wave.index);
            for (const SpawnerSnapshot& spawner : wave.spawners) {
                TiXmlElement& spawnerElement = *AddChild(waveElement, "spawner");
                SetFloat(spawnerElement, "delay", spawner.delay);
                spawnerElement.SetAttribute("toSpawn", spawner.toSpawn);
            }
        }

        // The saving routine gathers the entities in play into the snapshot:
        // fruit first, then bombs, then blasts.
        for (const EntitySnapshot& entity : savedEntities) {
            TiXmlElement& ent = *AddChild(state, "ent");
            SetVector(ent, "pos", entity.position);
            // A blast gets just the attributes ParseElement demands for a negative type.
            if (entity.type < 0) {
                SetFloat(ent, "wait", entity.wait);
                ent.SetAttribute("type", entity.type);
                continue;
            }
            // Without vel, grav, type or wait, ParseElement would drop the entity on the next
            // load.
            SetVector(ent, "vel", entity.velocity);
            SetVector(ent, "grav", entity.gravity);
            ent.SetAttribute("type", entity.type);
            // Only bombs can be hit while in play; a fruit's false reads the same.
            SetFlag(ent, "hit", entity.hit);
            SetFloat(ent, "wait", entity.wait);
        }
    }

    // Kept outside state, so the counts are saved even when there is no game to resume.
    for (int m = 0; m < kSaveModeCount; ++m) {
        TiXmlElement& counts = *AddChild(root, ModeKey("wave_counts_", m, "").c_str());
        for (const auto& [wave, games] : waveCounts[static_cast<std::size_t>(m)]) {
            TiXmlElement& entry = *AddChild(counts, "game_count");
            entry.SetAttribute("waveIdx", wave);
            entry.SetAttribute("games", games);
        }
    }
    // Attached to the root, where Load looks for it, and filled by the listeners before the file
    // is written.
    Events().powersWritten.Invoke(*AddChild(root, "powers"));

    const std::string& path = GetSaveFilePath();
    // The empty path is tested first, so SaveFile is not called with it.
    if (path.empty() || !SaveFile(document, path.c_str())) {
        std::fprintf(stderr, "Zestrel: could not write the save file %s\n",
                     path.empty() ? "(no save folder)" : path.c_str());
        return false;
    }
    return true;
}
