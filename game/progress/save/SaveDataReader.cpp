// Reading the save file into the record.
#include "engine/core/NameHash.h"
#include "engine/core/StringHelpers.h"
#include "engine/files/XmlFile.h"
#include "game/progress/save/ModeKeys.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/progress/save/VersionNumber.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameMode.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Statistics that belong to the lifetime map even when a file stores them
// without the lifetime mark.
bool IsLifetimeStatName(const char* name)
{
    // The comparison is exact, so a name in other letter case does not count as one of these.
    for (const char* lifetime : {"all", "games", "totalscore", "sessions", "bomb", "coming_soon", "unrated_games"}) {
        if (std::strcmp(name, lifetime) == 0)
            return true;
    }
    return false;
}

// "3,,5" reads as 3, 0, 5; values past the list's capacity are ignored.
template <int Capacity>
void ReadIntList(const char* text, BoundedIntList<Capacity>& list)
{
    // Cleared before the null check, so null text leaves an empty list and not the old entries.
    list.Clear();
    if (!text)
        return;
    const char* item = text;
    while (true) {
        // Traced on "3,,5": 3 is read and item moves past the first comma; the next item starts at
        // a comma and reads 0; then 5 is read, no comma follows and the loop ends. A text without
        // a comma still gives one entry.
        list.Append(ReadLeadingInt32(item));
        const char* comma = std::strchr(item, ',');
        if (!comma)
            break;
        item = comma + 1;
    }
}

// Three comma-separated floats; missing or unreadable parts read 0.
Vector3 ReadVector(const TiXmlElement& element, const char* name)
{
    float parts[3] = {0.0f, 0.0f, 0.0f};
    const char* item = element.Attribute(name);
    // strtod stops at the comma, so each pass reads one part: "1.5,,2" gives 1.5, 0 and 2. A
    // missing attribute or a text with fewer parts makes item null and ends the loop, leaving the
    // zeros set above.
    for (int i = 0; item && i < 3; ++i) {
        const double value = std::strtod(item, nullptr);
        // Converting a double outside float's range is undefined in C++, so the value is checked
        // before the cast.
        parts[i] = IsStorableAsFloat(value) ? static_cast<float>(value) : 0.0f;
        const char* comma = std::strchr(item, ',');
        item = comma ? comma + 1 : nullptr;
    }
    return Vector3{parts[0], parts[1], parts[2]};
}

bool HasAttributes(const TiXmlElement& element, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (!element.Attribute(name))
            return false;
    }
    return true;
}

}  // namespace

// The order of the steps matters. Parse fills the record, the version and soundness checks then
// undo what cannot be kept, and only after that do the powers go to their listeners, with a mode
// already in range. When there is no path or the file does not load, the later checks still run on
// the record as it stands.
void SaveData::Load(const char* gameVersion)
{
    const std::int32_t gamePacked = ParseVersionNumber(gameVersion);
    const std::string& path = GetSaveFilePath();
    TiXmlDocument document;
    bool loaded = false;
    if (!path.empty()) {
        savedEntities.clear();
        loaded = LoadPlayerFile(document, path.c_str());
        if (loaded)
            Parse(&document, gamePacked);
        // The state element can leave an out-of-range mode, which ParseElement takes as a sign to
        // pass over the game in progress. It is put back to 0 only after parsing, so that sign
        // lasts for the whole walk.
        if (mode < 0 || mode >= kSaveModeCount)
            mode = 0;
    }
    // Runs after Parse, which fills the very values reset here. A file without a version packs to
    // 10000 and so differs from a 1.6.1 game at 16010; it loses its rating flag, wave counts and
    // unrated_games total but keeps its other lasting progress. A version of 0 skips the step.
    if (version != 0 && version != gamePacked) {
        EraseStat(HashNameLower("unrated_games"));
        for (auto& counts : waveCounts)
            counts.clear();
        rated = false;
    }
    const bool discarded = DiscardGameInProgressIfUnsound();
    // The powers belong to the game in progress, so they are handed on only
    // once that game has passed its checks.
    if (loaded && !discarded && version == gamePacked) {
        if (const TiXmlElement* root = document.RootElement()) {
            for (const TiXmlElement* powers = root->FirstChildElement("powers"); powers;
                 powers = powers->NextSiblingElement("powers"))
                Events().powersRead.Invoke(*powers, mode);
        }
    }
    PruneDayStreaks();
}

// Walks the tree depth first in file order. The document node is no element, so ParseElement is
// skipped for it and its children are all followed; below an element only child elements are.
// Parents are read before their children, which lets save_file set the version and state set the
// mode that nested elements are tested against.
void SaveData::Parse(const TiXmlNode* node, std::int32_t gameVersion)
{
    const TiXmlElement* element = node->ToElement();
    if (element && !ParseElement(element, gameVersion))
        return;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement() || !element)
            Parse(child, gameVersion);
    }
}

// Reads one element; false when its children are not to be walked.
bool SaveData::ParseElement(const TiXmlElement* element, std::int32_t gameVersion)
{
    const char* name = element->Value();
    // Worked out anew for each element, because version changes when save_file is read.
    const bool ofThisVersion = version == gameVersion;

    if (std::strcmp(name, "save_file") == 0) {
        version = ParseVersionNumber(element->Attribute("version"));
        ReadIntAttribute(*element, "highscore", highScore);
        ReadIntAttribute(*element, "critical_chance", criticalChance);
        rated = IsTrueAttribute(*element, "rated");
        p2pCancelled = IsTrueAttribute(*element, "p2pCancelled");
        // The general high score goes in first, so that classic mode's own attribute, read in the
        // loop below, can replace it. After the loop, this line would overwrite the mode's own
        // score.
        modeHighScores[GameMode::CLASSIC] = highScore;
        for (int m = 0; m < kSaveModeCount; ++m) {
            const auto index = static_cast<std::size_t>(m);
            ReadIntAttribute(*element, ModeKey("", m, "highscore").c_str(), modeHighScores[index]);
            ReadIntAttribute(*element, ModeKey("", m, "_unposted").c_str(), unpostedScores[index]);
            ReadIntAttribute(*element, ModeKey("", m, "_dolg").c_str(), dayOfLastGame[index]);
        }
        return true;
    }
    if (std::strcmp(name, "volume") == 0) {
        // Read into 32 bits and range-checked before narrowing to 16: unchecked, 65636 would wrap
        // to 100 and -1 to 65535. An out-of-range value leaves the old volume.
        std::int32_t volume = sfxVolume;
        if (ReadIntAttribute(*element, "sfx", volume) && volume >= 0 && volume <= 100)
            sfxVolume = static_cast<std::uint16_t>(volume);
        volume = musicVolume;
        if (ReadIntAttribute(*element, "music", volume) && volume >= 0 && volume <= 100)
            musicVolume = static_cast<std::uint16_t>(volume);
        return true;
    }
    if (std::strcmp(name, "que") == 0 || std::strcmp(name, "unlocked") == 0) {
        // The first letter tells the two apart: "que" fills the queue, "unlocked" the finished
        // list. The call handles the children, so the walk stops here.
        ParseUnlockList(element, name[0] == 'q');
        return false;
    }
    if (std::strcmp(name, "total") == 0) {
        std::int32_t value = 0;
        ReadIntAttribute(*element, "score", value);
        const char* type = element->Attribute("type");
        if (type && type[0] && value > 0) {
            // Either the writer's "u" mark or a listed name makes the total a lifetime one.
            const bool secondary = IsTrueAttribute(*element, "u") || IsLifetimeStatName(type);
            AddStat(type, HashNameLower(type), value, secondary, false);
        }
        return true;
    }
    if (std::strcmp(name, "state") == 0) {
        // Set as soon as a state element is seen; DiscardGameInProgressIfUnsound clears it again
        // if the game is dropped.
        g_globals.reseedOnResume = true;
        savedEntities.clear();
        if (const char* modeName = element->Attribute("mode"); modeName && modeName[0])
            mode = GameModeFromNameHash(HashNameLower(modeName));
        // Returning false also keeps the entities and wave_info nested in state from being
        // visited, so no part of a game saved by another version is restored except its mode,
        // which is already set by now.
        if (mode < 0 || mode >= kSaveModeCount || !ofThisVersion)
            return false;
        const std::pair<const char*, std::int32_t*> integers[] = {
            {"score", &score},
            {"misses", &misses},
            {"consecutiveCount", &consecutiveCount},
            {"consecutiveType", &consecutiveType},
            {"go_state", &goState},
            {"go_head", &goHead},
            {"go_body", &goBody},
            {"go_fruit", &goFruit},
            {"go_fact", &goFact},
        };
        for (const auto& [attribute, field] : integers)
            ReadIntAttribute(*element, attribute, *field);
        const std::pair<const char*, float*> reals[] = {
            {"timer", &timer},
            {"globalWaveDt", &globalWaveDt},
            {"go_time", &goTime},
            {"go_bombHitTime", &goBombHitTime},
            {"go_transition", &goTransition},
            {"shake_time", &shakeTime},
            {"shake_max_time", &shakeMaxTime},
            {"speedLossTime", &speedLossTime},
            {"desiredSpeed", &desiredSpeed},
            {"nextComboBonus", &nextComboBonus},
        };
        for (const auto& [attribute, field] : reals)
            ReadFloatAttribute(*element, attribute, *field);
        hasDropped = IsTrueAttribute(*element, "hasDropped");
        goShowHighScore = IsTrueAttribute(*element, "go_showHighScore");
        goSetScore = IsTrueAttribute(*element, "go_setScore");
        // Save omits an empty list, and a missing attribute leaves the field as it is.
        if (const char* text = element->Attribute("typesToPickFrom"))
            ReadIntList(text, typesToPickFrom);
        if (const char* text = element->Attribute("best_combo"))
            ReadIntList(text, bestCombo);
        return true;
    }

    const bool inProgressReadable = mode >= 0 && mode < kSaveModeCount && ofThisVersion;
    if (std::strcmp(name, "ent") == 0) {
        // An entity that lacks a part of its state is dropped rather than
        // guessed at; blasts store only where they are and how old.
        const bool blast = element->Attribute("type") && std::atoi(element->Attribute("type")) < 0;
        // A type of -1 needs only pos, wait and type, as Save writes no more for a blast; its
        // velocity and gravity then read as zero vectors. A type of 0 or above needs all five,
        // while hit stays optional.
        const bool complete = blast ? HasAttributes(*element, {"pos", "wait", "type"})
                                    : HasAttributes(*element, {"pos", "vel", "grav", "wait", "type"});
        if (inProgressReadable && complete) {
            EntitySnapshot entity;
            entity.position = ReadVector(*element, "pos");
            entity.velocity = ReadVector(*element, "vel");
            entity.gravity = ReadVector(*element, "grav");
            ReadFloatAttribute(*element, "wait", entity.wait);
            entity.hit = IsTrueAttribute(*element, "hit");
            ReadIntAttribute(*element, "type", entity.type);
            savedEntities.push_back(entity);
        }
        return inProgressReadable;
    }
    if (std::strcmp(name, "powers") == 0) {
        // Handed to the power-up manager once the whole file is read.
        return false;
    }
    if (std::strcmp(name, "wave_info") == 0) {
        if (inProgressReadable)
            ParseWaveInfo(element);
        return false;
    }
    for (int m = 0; m < kSaveModeCount; ++m) {
        // The element name carries the mode, so each mode's key is tried in turn. Save builds its
        // names with the same ModeKey arguments, and the two must stay alike.
        if (ModeKey("wave_counts_", m, "") != name)
            continue;
        auto& counts = waveCounts[static_cast<std::size_t>(m)];
        for (const TiXmlElement* entry = element->FirstChildElement("game_count"); entry;
             entry = entry->NextSiblingElement("game_count")) {
            std::int32_t wave = -1;
            std::int32_t games = -1;
            ReadIntAttribute(*entry, "waveIdx", wave);
            ReadIntAttribute(*entry, "games", games);
            // Assignment, not addition: if a waveIdx occurs twice, the later count stays.
            counts[wave] = games;
        }
        return false;
    }
    return true;
}

void SaveData::ParseUnlockList(const TiXmlElement* element, bool intoQueue)
{
    UnlockMap& records = intoQueue ? unlockQueue : unlocked;
    for (const TiXmlElement* entry = element->FirstChildElement("ach"); entry;
         entry = entry->NextSiblingElement("ach")) {
        const char* name = entry->Attribute("name");
        // An overlong name is skipped, not cut; a cut name would be hashed as a different one.
        if (!name || !name[0] || std::strlen(name) > kMaxUnlockNameLength)
            continue;
        // The timer stays 0 for entries of the unlocked list, which Save writes without a time.
        UnlockRecord record{name, 0.0f};
        ReadFloatAttribute(*entry, "time", record.timer);
        const std::uint32_t hash = HashNameLower(name);
        // A name lives in one list only; the later entry wins.
        (intoQueue ? unlocked : unlockQueue).erase(hash);
        records[hash] = record;
    }
}

void SaveData::ParseWaveInfo(const TiXmlElement* element)
{
    ReadIntAttribute(*element, "waveCount", waveCount);
    ReadFloatAttribute(*element, "waveDelay", waveDelay);
    ReadFloatAttribute(*element, "waveWait", waveWait);
    ReadIntAttribute(*element, "blitzSpawnedThisGame", blitzSpawnedThisGame);
    ReadIntAttribute(*element, "blitzForceSpawnedCounter", blitzForceSpawnedCounter);
    ReadFloatAttribute(*element, "blitzSpawnTime", blitzSpawnTime);
    savedWaves.clear();
    for (const TiXmlElement* waveElement = element->FirstChildElement("wave"); waveElement;
         waveElement = waveElement->NextSiblingElement("wave")) {
        WaveSnapshot wave;
        // A wave without inc or index is left out together with its spawners. An incomplete
        // spawner is left out alone, and its wave is still kept.
        if (!ReadFloatAttribute(*waveElement, "inc", wave.inc) || !ReadIntAttribute(*waveElement, "index", wave.index))
            continue;
        for (const TiXmlElement* spawnerElement = waveElement->FirstChildElement("spawner"); spawnerElement;
             spawnerElement = spawnerElement->NextSiblingElement("spawner")) {
            SpawnerSnapshot spawner;
            if (ReadFloatAttribute(*spawnerElement, "delay", spawner.delay) &&
                ReadIntAttribute(*spawnerElement, "toSpawn", spawner.toSpawn))
                wave.spawners.push_back(spawner);
        }
        savedWaves.push_back(wave);
    }
}

// Values that would index or divide later are checked here; a game in
// progress that fails is dropped as a whole, and play starts fresh.
bool SaveData::DiscardGameInProgressIfUnsound()
{
    // The shake values are tested as a pair: a time of 0.5 with a maximum of 0 fails, while 0 with
    // 0 passes. A NaN time fails too, since comparing it with 0 is false. consecutiveType may be
    // -1 but no lower.
    bool sound = score >= 0 && misses >= 0 && misses <= 255 && consecutiveType >= -1 && consecutiveCount >= 0 &&
        waveCount >= 0 && blitzSpawnedThisGame >= 0 && blitzForceSpawnedCounter >= 0 && shakeTime >= 0.0f &&
        (shakeTime == 0.0f || shakeMaxTime > 0.0f);
    for (int i = 0; i < typesToPickFrom.count; ++i)
        sound = sound && typesToPickFrom.values[static_cast<std::size_t>(i)] >= 0;
    for (int i = 0; i < bestCombo.count; ++i)
        sound = sound && bestCombo.values[static_cast<std::size_t>(i)] >= 0;
    for (const WaveSnapshot& wave : savedWaves) {
        sound = sound && wave.index >= 0;
        for (const SpawnerSnapshot& spawner : wave.spawners)
            sound = sound && spawner.toSpawn >= 0;
    }
    if (sound)
        return false;

    // Everything but the lasting progress returns to its defaults.
    const SaveData fresh;
    // The mode, the scores per mode, the statistics and the unlocks are left alone. A field added
    // to the game in progress must be reset here too, or a dropped game would leave its value
    // behind.
    score = fresh.score;
    misses = fresh.misses;
    hasDropped = fresh.hasDropped;
    consecutiveType = fresh.consecutiveType;
    consecutiveCount = fresh.consecutiveCount;
    typesToPickFrom = fresh.typesToPickFrom;
    speedLossTime = fresh.speedLossTime;
    desiredSpeed = fresh.desiredSpeed;
    nextComboBonus = fresh.nextComboBonus;
    timer = fresh.timer;
    goState = fresh.goState;
    goTime = fresh.goTime;
    goBody = fresh.goBody;
    goHead = fresh.goHead;
    goFruit = fresh.goFruit;
    goFact = fresh.goFact;
    goShowHighScore = fresh.goShowHighScore;
    goSetScore = fresh.goSetScore;
    goBombHitTime = fresh.goBombHitTime;
    goTransition = fresh.goTransition;
    shakeTime = fresh.shakeTime;
    shakeMaxTime = fresh.shakeMaxTime;
    waveCount = fresh.waveCount;
    waveDelay = fresh.waveDelay;
    waveWait = fresh.waveWait;
    globalWaveDt = fresh.globalWaveDt;
    savedWaves.clear();
    savedEntities.clear();
    blitzSpawnedThisGame = fresh.blitzSpawnedThisGame;
    blitzForceSpawnedCounter = fresh.blitzForceSpawnedCounter;
    blitzSpawnTime = fresh.blitzSpawnTime;
    bestCombo = fresh.bestCombo;
    g_globals.reseedOnResume = false;
    // True tells Load to withhold the powers of the dropped game.
    return true;
}
