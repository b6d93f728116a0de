/*
 * Builds WaveInfo records from the elements of a wave file. WaveInfo::Read copies the defaults in
 * first and then lets the attributes and the helpers for the child elements overwrite them, so a
 * wave needs to state only what differs. The order matters: ReadUntil compares against the wave
 * number, which must have been read by then. Each wave is returned as an owning pointer, and its
 * open end and type ids are left for later steps.
 */
#include "game/play/waves/WaveInfo.h"

#include "engine/core/NameHash.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Integer part of value, held to the 32-bit range (NaN gives 0).
std::int32_t TruncateSaturating(float value)
{
    // NaN fails both range tests below and would reach the cast, whose result is then undefined.
    if (std::isnan(value))
        return 0;
    // The limit is written as 2 to the power of 31 because the largest 32-bit integer has no exact
    // float. A cast from this value on would be undefined, hence the test with >=.
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void ReadUntil(const TiXmlElement& element, WaveInfo& wave)
{
    const char* text = AttributeText(element, "until");
    if (text == nullptr)
        return;
    // Matched in exact case; other text goes on to the integer read below.
    if (std::strcmp(text, "forever") == 0) {
        wave.until = WaveInfo::kUntilForever;
        return;
    }
    std::int32_t until = 0;
    // An end before the wave's own start is ignored and stays "not given": waveNo 5 refuses until
    // 3 but takes until 5. Refusing negative numbers also keeps a file from producing the two
    // negative marker values by number.
    if (ReadIntAttribute(element, "until", until) && until >= 0 && until >= wave.waveNo)
        wave.until = until;
}

void ReadGames(const TiXmlElement& element, WaveInfo& wave)
{
    // The short form is read first so that gamesMin can override it. A bound that is still
    // negative then takes the other's value: games 3 alone gives 3 to 3, gamesMax 5 alone gives 5
    // to 5, and with none given both stay at -1.
    ReadIntAttribute(element, "games", wave.gamesMin);
    ReadIntAttribute(element, "gamesMin", wave.gamesMin);
    ReadIntAttribute(element, "gamesMax", wave.gamesMax);
    if (wave.gamesMin < 0)
        wave.gamesMin = wave.gamesMax;
    if (wave.gamesMax < 0)
        wave.gamesMax = wave.gamesMin;
}

// Counted case-insensitively from the first "Spawn" on, but read only from
// the elements named exactly "Spawn"; the rest stay at the defaults.
void ReadSpawns(const TiXmlElement& element, WaveInfo& wave)
{
    static const std::uint32_t spawnHash = HashNameLower("Spawn");
    const TiXmlElement* first = element.FirstChildElement("Spawn");
    std::size_t count = 0;
    for (const TiXmlElement* child = first; child != nullptr; child = child->NextSiblingElement()) {
        if (HashNameLower(child->Value()) == spawnHash)
            ++count;
    }
    // Sized by the looser count, so the stricter second loop has room for each element it reads.
    // Slots it does not reach have no types and are dropped below.
    std::vector<Spawn> spawns(count);
    std::size_t read = 0;
    for (const TiXmlElement* child = first; child != nullptr && read < count;
         child = child->NextSiblingElement("Spawn"))
        Spawn::Parse(*child, spawns[read++]);

    // A spawn without types throws nothing; keeping it would only make the
    // throw code draw from an empty list.
    for (Spawn& spawn : spawns) {
        if (spawn.typeCount == 0)
            continue;
        // Adds the mean of min and max and cuts the sum to a whole number at each spawn, so
        // fractions do not build up: spawns of 1 to 2 and 2 to 3 give 1 (from 1.5) and then 3
        // (from 3.5).
        wave.expectedCount =
            TruncateSaturating((spawn.min + spawn.max) * 0.5f + static_cast<float>(wave.expectedCount));
        wave.spawns.push_back(std::move(spawn));
    }
    // Counts the spawns kept, not the elements found, so it matches the size of the list.
    wave.spawnCount = static_cast<std::int32_t>(wave.spawns.size());
}

void ReadWaveDt(const TiXmlElement& element, WaveInfo& wave)
{
    const TiXmlElement* waveDt = element.FirstChildElement("Wave_dt");
    if (waveDt == nullptr)
        return;
    ReadFloatAttribute(*waveDt, "dt", wave.dt);
    ReadFloatAttribute(*waveDt, "inc", wave.dtInc);
    ReadFloatAttribute(*waveDt, "spinc", wave.dtSpInc);
}

void ReadNextWaveDelay(const TiXmlElement& element, WaveInfo& wave)
{
    const TiXmlElement* next = element.FirstChildElement("NextWaveDelay");
    if (next == nullptr)
        return;
    ReadFloatAttribute(*next, "wait", wave.wait);
    ReadFloatAttribute(*next, "waitSpinc", wave.waitSpinc);
    ReadFloatAttribute(*next, "speedLoss", wave.speedLoss);
    // A wave that waits after itself starts at once unless it says otherwise.
    if (wave.wait > 0.0f) {
        // Must come before the two reads below, so that a delay given in the same element still
        // wins: wait 2 with delay 1 keeps both. The test also holds for a wait inherited from the
        // defaults, but without a NextWaveDelay element the default delay stays.
        wave.delay = 0.0f;
        wave.delayInc = 0.0f;
    }
    ReadFloatAttribute(*next, "delay", wave.delay);
    ReadFloatAttribute(*next, "inc", wave.delayInc);
    // Both flags are assigned whatever they held, so the values copied from the defaults do not
    // survive a NextWaveDelay element.
    wave.waitForEntities = IsNotFalseAttribute(*next, "waitForEntities");
    wave.waitForProcessing = IsNotFalseAttribute(*next, "waitForProcessing");
}

void ReadChooseFrom(const TiXmlElement& element, WaveInfo& wave)
{
    const TiXmlElement* chooseFrom = element.FirstChildElement("ChooseFrom");
    if (chooseFrom == nullptr)
        return;
    wave.chooseFromCount = SplitCommaList(AttributeText(*chooseFrom, "types"), wave.chooseFrom);
}

}  // namespace

void WaveDefaults::Read(const TiXmlElement& element)
{
    *this = WaveDefaults();
    ReadIntAttribute(element, "waveChance", waveChance);
    ReadFloatAttribute(element, "waveChanceRegrowth", waveChanceRegrowth);
    ReadFloatAttribute(element, "criticalChance", criticalChance);
    ReadFloatAttribute(element, "dt", dt);
    ReadFloatAttribute(element, "dtInc", dtInc);
    ReadFloatAttribute(element, "dtSpInc", dtSpInc);
    ReadFloatAttribute(element, "beforeDelay", beforeDelay);
    ReadFloatAttribute(element, "beforeDelayInc", beforeDelayInc);
    ReadFloatAttribute(element, "nextDelay", nextDelay);
    ReadFloatAttribute(element, "nextDelayInc", nextDelayInc);
    ReadFloatAttribute(element, "nextDelaySpInc", nextDelaySpInc);
    waitForEntities = IsNotFalseAttribute(element, "waitForEntities");
    waitForProcessing = IsNotFalseAttribute(element, "waitForProcessing");
    ReadFloatAttribute(element, "speedLoss", speedLoss);
    ReadIntAttribute(element, "overideProbabiltyPool", overideProbabiltyPool);
    const char* playerList = AttributeText(element, "players");
    // Just this exact text changes the players. It makes players[0] 1, and the wave manager then
    // keeps no waves or overrides until a later "defaults" element brings back player 0.
    if (playerList != nullptr && std::strcmp(playerList, "1,2") == 0)
        players = {1, 2};
}

std::unique_ptr<WaveInfo> WaveInfo::Read(const TiXmlElement& element, const WaveDefaults& defaults, bool arcadeFile,
                                         std::int32_t index)
{
    auto wave = std::make_unique<WaveInfo>();
    wave->waveNo = arcadeFile ? -1 : 0;
    wave->dt = defaults.dt;
    wave->dtInc = defaults.dtInc;
    wave->dtSpInc = defaults.dtSpInc;
    wave->speedLoss = defaults.speedLoss;
    wave->delay = defaults.beforeDelay;
    wave->delayInc = defaults.beforeDelayInc;
    wave->wait = defaults.nextDelay;
    wave->waitInc = defaults.nextDelayInc;
    wave->waitSpinc = defaults.nextDelaySpInc;
    wave->waitForEntities = defaults.waitForEntities;
    wave->waitForProcessing = defaults.waitForProcessing;
    wave->chance = defaults.waveChance;
    wave->chanceRegrowth = defaults.waveChanceRegrowth;
    wave->currentRegrowth = defaults.waveChanceRegrowth;
    wave->criticalChance = defaults.criticalChance;
    wave->overideProbabiltyPool = defaults.overideProbabiltyPool;
    wave->index = index;

    // Read into a local first, so that a refused number leaves the starting value untouched;
    // chance below works the same way.
    std::int32_t waveNo = 0;
    if (ReadIntAttribute(element, "waveNo", waveNo) && (arcadeFile || waveNo >= 0))
        wave->waveNo = waveNo;
    ReadIntAttribute(element, "overideProbabiltyPool", wave->overideProbabiltyPool);
    ReadUntil(element, *wave);
    std::int32_t chance = 0;
    if (ReadIntAttribute(element, "chance", chance) && chance >= 0)
        wave->chance = chance;
    ReadFloatAttribute(element, "criticalChance", wave->criticalChance);
    ReadFloatAttribute(element, "chanceRegrowth", wave->chanceRegrowth);
    ReadGames(element, *wave);

    if (const TiXmlElement* coins = element.FirstChildElement("coin_chances")) {
        // Allocated only when the element exists, so a null pointer means that the wave has no
        // coin list of its own.
        wave->coinChances = std::make_unique<CoinChanceList>();
        CoinChanceList::Parse(*wave->coinChances, *coins);
    }
    ReadSpawns(element, *wave);
    ReadWaveDt(element, *wave);
    ReadNextWaveDelay(element, *wave);
    ReadChooseFrom(element, *wave);
    return wave;
}
