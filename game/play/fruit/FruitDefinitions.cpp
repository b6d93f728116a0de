/*
 * Builds and serves the game's one fruit table: XML elements become FruitInfo records, models load
 * beside them under the same index, and the lookups, weighted draws and fact texts read from both.
 * LoadFruitDefinitions drives set-up through ReadFruitDefinitions and then LoadFruitModels;
 * UnloadFruitResources takes it back to the unloaded state. State() holds what these functions
 * share, while the bomb sizes go to g_globals instead. Pointers handed out hold only until the
 * table is read again or unloaded. PickRandomFruit fills its weight totals on demand, so a new
 * read sets the total back to 0.
 */
#include "game/play/fruit/FruitDefinitions.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/files/FileHandle.h"
#include "engine/files/XmlFile.h"
#include "engine/models/ModelLoader.h"
#include "engine/text/StringTables.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/services/PlayServices.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/DataProblemLog.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/shared/XmlAttributeReaders.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Limits in chars, without the terminating zero. Stat names are cut to kNameLength before they are
// hashed, so another limit would change the hashes of long names.
constexpr std::size_t kNameLength = 63;
constexpr std::size_t kFactLength = 255;
constexpr std::size_t kFactTextureLength = 127;
constexpr const char* kFruitListFile = "xml/fruitlist.xml";
// A fact with exactly this text, case included, counts as absent in HasUsableFact and
// GetFruitFact.
constexpr const char* kInvalidString = "Invalid string";

// The two vectors run in parallel: models[i] belongs to fruit[i], so whatever clears or resizes
// one must do the same to the other.
struct FruitTableState {
    std::vector<FruitInfo> fruit;
    std::vector<FruitModelSet> models;
    // Set after a failed read too, so a missing or broken file is not tried again until
    // UnloadFruitResources clears this.
    bool exists = false;
    bool modelsLoaded = false;
    CriticalSettings critical;
    Brimsel::SmartPtr<Brimsel::Texture> shadowTexture;
    Brimsel::SmartPtr<Brimsel::Model> sliceMeshes[2];
    // The weight totals of PickRandomFruit, filled by its first call.
    std::int32_t total = 0;
    // Rebuilt together with total in FillWeightTotals. Only total is tested and reset elsewhere,
    // so these three must not be read before it has been checked.
    std::int32_t coinlessTotal = 0;
    std::int32_t criticableTotal = 0;
    std::int32_t criticableCoinlessTotal = 0;
};

// Constructed on the first call and kept until the program exits, so textures and models stay held
// that long unless UnloadFruitResources lets them go.
FruitTableState& State()
{
    static FruitTableState state;
    return state;
}

// Null becomes an empty string, so attribute and lookup results can be passed in unchecked. The
// length counts chars, not letters of a multi-byte text.
std::string Cut(const char* text, std::size_t length)
{
    std::string s = text != nullptr ? text : "";
    if (s.size() > length)
        s.resize(length);
    return s;
}

// An attribute that is present but empty counts as not given.
bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// Changes a leading a to z only; digits, accented letters and the empty string come back as they
// were.
std::string Capitalised(std::string name)
{
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Writes over the settings in place. ReadFruitDefinitions does not restore the defaults first;
// UnloadFruitResources does.
void ReadCritical(const TiXmlElement& element, CriticalSettings& critical)
{
    ReadIntAttribute(element, "new_life_at", critical.newLifeAt);
    ReadIntAttribute(element, "score", critical.score);
    ReadIntAttribute(element, "chance", critical.chance);
    ReadIntAttribute(element, "chance_inc", critical.chanceIncrement);
    ReadIntAttribute(element, "splats", critical.splats);
    ReadFloatAttribute(element, "scale", critical.scale);
    ReadFloatAttribute(element, "spread", critical.spread);
    ReadFloatAttribute(element, "disappear_speed", critical.disappearSpeed);
    ParseColour(AttributeText(element, "colour"), critical.colour);
}

// The text check keeps an empty attribute from touching the global sizes. Nothing here restores
// them on unload.
void ReadBomb(const TiXmlElement& element)
{
    if (HasText(AttributeText(element, "size")))
        ReadFloatAttribute(element, "size", g_globals.bombSize);
    if (HasText(AttributeText(element, "collision")))
        ReadFloatAttribute(element, "collision", g_globals.bombCollision);
}

// Derives the names, hashes and textures that hang on the fruit's name. It must run before
// ReadTitles and ReadChildren, which fall back on info.name. Without a name attribute the hashes
// stay 0 and the name empty, which ReadFruitDefinitions reports.
void ReadName(const TiXmlElement& element, FruitInfo& info)
{
    const char* written = AttributeText(element, "name");
    if (written == nullptr)
        return;
    std::string name = Cut(written, kNameLength);
    info.nameHash = HashNameLower(name.c_str());
    info.capitalisedNameHash = HashNameLower(Capitalised(name).c_str());
    // The stored name starts in lower case whatever the file says: "Apple" gives "apple",
    // "apple_trail" and "apple_total".
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    info.name = name;
    info.trailEmitterHash = HashNameLower((name + "_trail").c_str());
    info.slicedEmitterHash = HashNameLower((name + "_sliced").c_str());
    info.totalStatName = Cut((name + "_total").c_str(), kNameLength);
    info.pointTotalStatName = Cut((name + "_point_total").c_str(), kNameLength);
    info.dropsStatName = Cut((name + "_drops").c_str(), kNameLength);
    // Hashed from the stored, already cut names, so that name and hash of a stat agree. A
    // 60-character name plus "_total" makes 66 characters and loses its last three.
    info.totalStatHash = HashNameLower(info.totalStatName.c_str());
    info.pointTotalStatHash = HashNameLower(info.pointTotalStatName.c_str());
    info.dropsStatHash = HashNameLower(info.dropsStatName.c_str());
    // Textures use the spelling of the file, neither cut nor lowered: "Apple" asks for
    // "hud_Apple.tex".
    info.hudTexture = LoadLocalisedTexture(("hud_" + std::string(written) + ".tex").c_str());
    info.zenTexture = LoadLocalisedTexture(("zen_" + std::string(written) + ".tex").c_str());
}

// The localised titles are string table keys, the English ones literal text. A missing attribute
// falls back on the name, with an "s" for plurals, but without a titles element all four stay
// empty.
void ReadTitles(const TiXmlElement& element, FruitInfo& info)
{
    const TiXmlElement* titles = element.FirstChildElement("titles");
    if (titles == nullptr)
        return;
    const char* plural = AttributeText(*titles, "plural");
    const char* singular = AttributeText(*titles, "singular");
    const char* pluralEnglish = AttributeText(*titles, "pluralEnglish");
    const char* singularEnglish = AttributeText(*titles, "singularEnglish");
    info.plural =
        plural != nullptr ? Cut(LookupStringByKey(plural), kNameLength) : Cut((info.name + "s").c_str(), kNameLength);
    info.singular = singular != nullptr ? Cut(LookupStringByKey(singular), kNameLength) : info.name;
    info.pluralEnglish =
        pluralEnglish != nullptr ? Cut(pluralEnglish, kNameLength) : Cut((info.name + "s").c_str(), kNameLength);
    info.singularEnglish = singularEnglish != nullptr ? Cut(singularEnglish, kNameLength) : info.name;
}

// Collects the facts, impact sounds and powers in file order; children with other tags are
// skipped.
void ReadChildren(const TiXmlElement& element, FruitInfo& info)
{
    std::int32_t running = 0;
    for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string tag = child->Value();
        if (tag == "fact") {
            info.facts.push_back(
                Cut(LookupStringByKey(child->GetText() != nullptr ? child->GetText() : ""), kFactLength));
        } else if (tag == "impact_sound") {
            FruitImpactSound sound;
            sound.cueName = child->GetText() != nullptr ? child->GetText() : "";
            ReadIntAttribute(*child, "chance", sound.chance);
            // Running sum of the weights: sounds with chances 10 and 30 get 10 and 40, so the last
            // entry's sum is also the total.
            running += sound.chance;
            sound.cumulativeChance = running;
            info.impactSounds.push_back(std::move(sound));
        } else if (tag == "power") {
            std::int32_t chance = 100;
            ReadIntAttribute(*child, "chance", chance);
            const char* power = AttributeText(*child, "name");
            // Created at the first power, so a null table marks a fruit without any.
            if (!info.powers)
                info.powers = std::make_unique<WeightedTable>();
            info.powers->Add(HashNameLower(power != nullptr ? power : ""), chance);
        }
    }
    info.factCount = static_cast<std::int32_t>(info.facts.size());
    // Gives every fruit at least one sound: "apple" falls back on "Impact-Apple", whose cumulative
    // chance equals its own.
    if (info.impactSounds.empty()) {
        FruitImpactSound sound;
        sound.cueName = "Impact-" + Capitalised(info.name);
        sound.cumulativeChance = sound.chance;
        info.impactSounds.push_back(std::move(sound));
    }
    info.impactSoundCount = static_cast<std::int32_t>(info.impactSounds.size());
}

// The order of steps matters. The name comes first because titles, model name and default sound
// derive from it, and the critical rules run from weakest to strongest, later ones overriding
// earlier ones.
FruitInfo ReadFruit(const TiXmlElement& element, const CriticalSettings& critical)
{
    FruitInfo info;
    ReadName(element, info);
    info.modelName = info.name;
    ReadTitles(element, info);
    if (const char* factTexture = AttributeText(element, "factTexture"))
        info.factTexture = Cut(factTexture, kFactTextureLength);
    if (const char* modelName = AttributeText(element, "modelName"))
        info.modelName = Cut(modelName, kNameLength);

    const char* colour = AttributeText(element, "colour");
    ParseColour(colour, info.colour);
    // A written colour with alpha 0 rules out criticals. The text check limits this to fruit that
    // do give a colour.
    if (HasText(colour) && info.colour.GetAlpha() == 0)
        info.canCritical = false;
    ParseColour(AttributeText(element, "factColour"), info.factColour);
    // Forces full alpha, so a fact colour written without one still shows.
    info.factColour.argb |= 0xFF000000u;

    ReadFloatAttribute(element, "scale", info.scale);
    ReadFloatAttribute(element, "collision", info.collision);
    ReadFloatAttribute(element, "hitInfluence", info.hitInfluence);
    ReadIntAttribute(element, "chance", info.chance);
    ReadIntAttribute(element, "score", info.score);
    info.scoreless = info.score == 0;

    std::int32_t coins = 0;
    // "coins" sets both ends of the range and the two attributes below then override one end each:
    // coins 3 with coinsMax 5 gives 3 to 5.
    if (ReadIntAttribute(element, "coins", coins)) {
        info.coinsMin = coins;
        info.coinsMax = coins;
    }
    ReadIntAttribute(element, "coinsMin", info.coinsMin);
    ReadIntAttribute(element, "coinsMax", info.coinsMax);

    std::int32_t seeds = 0;
    // Only the number 1 switches the seeds on; any other value counts as off.
    info.hasSplatSeeds = ReadIntAttribute(element, "hasSplatSeeds", seeds) && seeds == 1;
    // A fruit worth at least the critical score cannot be critical. With the default of 5, a score
    // of 4 still qualifies and 5 does not.
    if (info.score >= critical.score)
        info.canCritical = false;

    const char* onside = AttributeText(element, "onside");
    // The lower-case spelling wins when it has text, even if that text is not "true"; "onSide" is
    // consulted only otherwise.
    info.onside = HasText(onside) ? std::strcmp(onside, "true") == 0 : IsTrueAttribute(element, "onSide");
    info.onlySprinkle = IsTrueAttribute(element, "onlySprinkle");
    const char* noCritical = AttributeText(element, "noCritical");
    // Has the last word: "true" forbids criticals, and any other text allows them again even after
    // the colour or score rule said no.
    if (HasText(noCritical))
        info.canCritical = std::strcmp(noCritical, "true") != 0;

    ReadChildren(element, info);
    return info;
}

// Sums the weights for the four kinds of draw. Chances 10 (with coins), 20 (without) and 5
// (without, never critical) give total 35, coinless 25, criticable 30 and criticable coinless 20.
// The cumulative values are 10, 30, 35, and 10, 30, 30 for criticals.
void FillWeightTotals(FruitTableState& state)
{
    state.total = state.coinlessTotal = state.criticableTotal = state.criticableCoinlessTotal = 0;
    for (FruitInfo& info : state.fruit) {
        state.total += info.chance;
        info.chanceCumulative = state.total;
        const bool coinless = info.coinsMax <= 0;
        if (coinless)
            state.coinlessTotal += info.chance;
        if (info.canCritical) {
            state.criticableTotal += info.chance;
            if (coinless)
                state.criticableCoinlessTotal += info.chance;
        }
        // Stored for fruit that cannot be critical as well; they repeat the sum before them.
        info.criticableChanceCumulative = state.criticableTotal;
    }
}

// The first qualifying fruit whose running weight exceeds r; -1 for none.
template <class Qualifies>
int FirstAbove(const std::vector<FruitInfo>& fruit, std::uint32_t r, Qualifies qualifies)
{
    // Weights 10, 20 and 5 map r 0 to 9 to the first fruit, 10 to 29 to the second and 30 to 34 to
    // the third. A fruit of weight 0 never raises the sum and so is never chosen. The 64-bit sum
    // can be compared with an unsigned r without a sign mix-up.
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < fruit.size(); ++i) {
        if (!qualifies(fruit[i]))
            continue;
        sum += fruit[i].chance;
        if (sum > static_cast<std::int64_t>(r))
            return static_cast<int>(i);
    }
    return -1;
}

// The facts a fruit can show: some text that is not the missing-text mark.
bool HasUsableFact(const FruitInfo& info)
{
    // False for a fruit without facts, since any_of finds nothing in an empty range.
    return std::any_of(info.facts.begin(), info.facts.end(),
                       [](const std::string& fact) { return fact != kInvalidString; });
}

}  // namespace

// Gives write access. The weight totals do not follow a chance changed here once PickRandomFruit
// has filled them.
std::vector<FruitInfo>& GetFruitTable() { return State().fruit; }

int GetFruitCount() { return static_cast<int>(State().fruit.size()); }

// The pointer leads into the vector, so it must not be kept across anything that clears or grows
// the table.
const FruitInfo* GetFruitInfo(int index)
{
    const auto& fruit = State().fruit;
    return index >= 0 && index < static_cast<int>(fruit.size()) ? &fruit[static_cast<std::size_t>(index)] : nullptr;
}

// Inside the table the result is not null even before the models load; its smart pointers are then
// empty.
const FruitModelSet* GetFruitModels(int index)
{
    const auto& models = State().models;
    return index >= 0 && index < static_cast<int>(models.size()) ? &models[static_cast<std::size_t>(index)] : nullptr;
}

CriticalSettings& GetCriticalSettings() { return State().critical; }

Colour GetCriticalColour() { return State().critical.colour; }

Brimsel::Texture* GetFruitShadowTexture() { return State().shadowTexture.Get(); }

// Index 1 is the critical mesh; any other value falls back on the plain one instead of reading
// outside the array.
const Brimsel::SmartPtr<Brimsel::Model>& GetSliceEffectMesh(int mesh) { return State().sliceMeshes[mesh == 1 ? 1 : 0]; }

// Empties the table before looking at the document, so a bad one leaves no fruit rather than the
// old ones.
void ReadFruitDefinitions(const TiXmlDocument& document)
{
    FruitTableState& state = State();
    state.fruit.clear();
    state.models.clear();
    state.total = 0;
    state.exists = true;
    if (document.Error()) {
        LogDataProblem("fruit list", "%s does not parse (%s); no fruit defined", kFruitListFile, document.ErrorDesc());
        return;
    }
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr || std::strcmp(root->Value(), "fruitInfoFile") != 0) {
        LogDataProblem("fruit list", "%s has no \"fruitInfoFile\" root; no fruit defined", kFruitListFile);
        return;
    }
    // Must come before the fruit loop, because ReadFruit compares each score with the critical
    // score read here.
    if (const TiXmlElement* critical = root->FirstChildElement("critical"))
        ReadCritical(*critical, state.critical);
    if (const TiXmlElement* bomb = root->FirstChildElement("bomb"))
        ReadBomb(*bomb);
    for (const TiXmlElement* element = root->FirstChildElement("FruitInfo"); element != nullptr;
         element = element->NextSiblingElement("FruitInfo")) {
        state.fruit.push_back(ReadFruit(*element, state.critical));
        if (state.fruit.back().name.empty())
            LogDataProblem("fruit list", "fruit %zu has no name", state.fruit.size() - 1);
    }
    // Adds an empty model set per fruit, which keeps GetFruitModels valid for every index before
    // LoadFruitModels runs.
    state.models.resize(state.fruit.size());
}

// A direct call of ReadFruitDefinitions also marks the table as existing; this then returns false
// without creating the effect pool or loading the shadow texture and models.
bool LoadFruitDefinitions()
{
    FruitTableState& state = State();
    if (state.exists)
        return false;
    CreateSliceEffectPool();
    state.shadowTexture = LoadLocalisedTexture("fruit_shadow.tex");
    TiXmlDocument document;
    if (LoadFile(document, kFruitListFile)) {
        ReadFruitDefinitions(document);
    } else {
        LogDataProblem("fruit list", "%s is missing or does not parse (%s); no fruit defined", kFruitListFile,
                       document.ErrorDesc() != nullptr ? document.ErrorDesc() : "no text");
        // Leaves the same state as a read that found no fruit, including the mark that stops a
        // second try.
        state.fruit.clear();
        state.models.clear();
        state.exists = true;
    }
    LoadFruitModels();
    return true;
}

// Does its work once per load; modelsLoaded is cleared only by UnloadFruitResources.
void LoadFruitModels()
{
    FruitTableState& state = State();
    if (state.modelsLoaded)
        return;
    state.models.resize(state.fruit.size());
    char path[256];
    for (std::size_t i = 0; i < state.fruit.size(); ++i) {
        const std::string& model = state.fruit[i].modelName;
        FruitModelSet& set = state.models[i];
        // The piece files carry the model name's first letter: "apple" loads "apple_a_piece_1.mmd"
        // and "apple_a_piece_2.mmd".
        const char initial = model.empty() ? '\0' : model[0];
        std::snprintf(path, sizeof path, "models/Fruit/%s_%c_piece_%d.mmd", model.c_str(), initial, 1);
        set.piece1 = Brimsel::LoadModel(path);
        std::snprintf(path, sizeof path, "models/Fruit/%s_%c_piece_%d.mmd", model.c_str(), initial, 2);
        set.piece2 = Brimsel::LoadModel(path);
        if (!set.piece1 || !set.piece2)
            LogDataProblem("fruit list", "fruit \"%s\" lacks a piece model (%s)", state.fruit[i].name.c_str(), path);
        // The whole model and the outline are optional, so the file is looked for first and a
        // missing one leaves its pointer empty without a log entry.
        std::snprintf(path, sizeof path, "models/Fruit/%s_single.mmd", model.c_str());
        if (FileHandle::Exists(path))
            set.single = Brimsel::LoadModel(path);
        std::snprintf(path, sizeof path, "models/Fruit/%s_outline.mmd", model.c_str());
        if (FileHandle::Exists(path))
            set.outline = Brimsel::LoadModel(path);
    }
    state.sliceMeshes[0] = Brimsel::LoadModel("models/fruit/slice_fx.mmd");
    state.sliceMeshes[1] = Brimsel::LoadModel("models/fruit/slice_fx_crit.mmd");
    state.modelsLoaded = true;
}

// Counterpart of LoadFruitDefinitions: drops the resources, destroys the pool made there and
// clears both flags, so that the next load starts from scratch with default critical settings.
void UnloadFruitResources()
{
    FruitTableState& state = State();
    state.shadowTexture = Brimsel::SmartPtr<Brimsel::Texture>();
    state.sliceMeshes[0] = Brimsel::SmartPtr<Brimsel::Model>();
    state.sliceMeshes[1] = Brimsel::SmartPtr<Brimsel::Model>();
    DestroySliceEffectPool();
    state.models.clear();
    state.fruit.clear();
    state.exists = false;
    state.modelsLoaded = false;
    state.total = 0;
    state.critical = CriticalSettings();
}

// Compares hashes, not texts, against both the stored and the capitalised spelling. The first
// match wins, so of two fruit with one name the later is not found.
int FindFruitIndex(const char* name)
{
    if (!HasText(name))
        return -1;
    const std::uint32_t hash = HashNameLower(name);
    const auto& fruit = State().fruit;
    for (std::size_t i = 0; i < fruit.size(); ++i)
        if (fruit[i].nameHash == hash || fruit[i].capitalisedNameHash == hash)
            return static_cast<int>(i);
    return -1;
}

// Draws in one of four ways: with or without coin fruit, and among all fruit or only those that
// can be critical. Each draw pairs a total with the condition it was summed under; if the two
// differed, the odds would shift or the search could run off the end.
int PickRandomFruit(bool allowCoinFruit)
{
    FruitTableState& state = State();
    const int count = GetFruitCount();
    if (count == 0)
        return -1;
    // True on the first call after a read. If all chances are 0 it stays true, and the totals are
    // summed again on each call.
    if (state.total <= 0)
        FillWeightTotals(state);
    GameRandom& random = WaveManager::GetInstance().random;
    const float criticalFactor = GetWaveService().GetCriticalFactor();
    // Integer division: a chance of 5 gives 2, so a factor of 2.5 limits the draw to fruit that
    // can be critical and a factor of 2 does not.
    const bool criticable = criticalFactor > static_cast<float>(state.critical.chance / 2);
    int pick = -1;
    if (criticable) {
        if (allowCoinFruit)
            pick = FirstAbove(state.fruit, random.NextInt(static_cast<std::uint32_t>(state.criticableTotal)),
                              [](const FruitInfo& f) { return f.canCritical; });
        else
            pick = FirstAbove(state.fruit, random.NextInt(static_cast<std::uint32_t>(state.criticableCoinlessTotal)),
                              [](const FruitInfo& f) { return f.canCritical && f.coinsMax <= 0; });
    } else if (allowCoinFruit) {
        pick = FirstAbove(state.fruit, random.NextInt(static_cast<std::uint32_t>(state.total)),
                          [](const FruitInfo&) { return true; });
    } else {
        pick = FirstAbove(state.fruit, random.NextInt(static_cast<std::uint32_t>(state.coinlessTotal)),
                          [](const FruitInfo& f) { return f.coinsMax <= 0; });
    }
    if (pick >= 0)
        return pick;
    // No weight qualifies. A one-fruit table has only its fruit to give.
    if (count == 1)
        return 0;
    return static_cast<int>(random.NextInt(static_cast<std::uint32_t>(count - 1)));
}

// Accepts one index past the table for the critical colour, so fruit and critical colours can
// share one numbering.
Colour* GetFruitColour(Colour* out, int index)
{
    if (index == GetFruitCount())
        *out = State().critical.colour;
    else if (const FruitInfo* info = GetFruitInfo(index))
        *out = info->colour;
    else
        *out = Colour();
    return out;
}

Colour* GetFruitFactColour(Colour* out, int index)
{
    const FruitInfo* info = GetFruitInfo(index);
    *out = info != nullptr ? info->factColour : Colour();
    return out;
}

// Settles the fruit, then the fact, then skips unusable texts. The early returns of "" leave both
// out values unwritten. The returned text belongs to the table and lasts as long as it does.
const char* GetFruitFact(int* outFruit, int* outFact, int fruit, int fact)
{
    const int count = GetFruitCount();
    const int apple = FindFruitIndex("apple");
    const int appleRed = FindFruitIndex("apple_red");
    // Turns any number into a valid index: negative draws at random, the rest is clamped to 0
    // through count - 2. With ten fruit, 12 becomes 8; with one fruit, everything becomes 0.
    auto choose = [&](int wanted) {
        if (wanted < 0)
            wanted = static_cast<int>(GlobalRandom.NextInt(static_cast<std::uint32_t>(count)));
        wanted = std::max(std::min(wanted, count - 2), 0);
        // Red apples show the facts of "apple" whenever the table has that fruit.
        if (wanted == appleRed && apple >= 0)
            wanted = apple;
        return wanted;
    };
    if (count == 0)
        return "";
    // Without a fruit that has a fact to show the random search would never end.
    bool anyFact = false;
    // Goes through the same choose() as the search below, so it finds a fact exactly when that
    // search can reach one.
    for (int i = 0; i < std::max(count - 1, 1); ++i)
        anyFact = anyFact || HasUsableFact(*GetFruitInfo(choose(i)));
    fruit = choose(fruit);
    if (fact < 0 && GetFruitInfo(fruit)->factCount == 0) {
        if (!anyFact)
            return "";
        // Random tries come first for variety and are capped at 64, as chance alone might not find
        // a fruit with facts.
        for (int tries = 0; tries < 64 && GetFruitInfo(fruit)->factCount == 0; ++tries)
            fruit = choose(-1);
        // Then walks the indices in order until a fruit has a usable fact. It ends because anyFact
        // proved that one of them does.
        for (int i = 0; GetFruitInfo(fruit)->factCount == 0 || !HasUsableFact(*GetFruitInfo(fruit)); ++i)
            fruit = choose(i);
    }
    const FruitInfo& info = *GetFruitInfo(fruit);
    if (outFruit != nullptr)
        *outFruit = fruit;
    if (fact < 0) {
        int shown = 1;
        // Only a fact left open is counted, once overall and once for the fruit. The fruit's own
        // count picks the fact, so repeated calls go through them in turn; without save data it is
        // the first.
        if (SaveData* save = g_globals.saveData) {
            static const std::uint32_t factsHash = HashNameLower("facts");
            save->AddStat("facts", factsHash, 1, true, true);
            const std::string name = info.name + "_facts";
            shown = save->AddStat(name.c_str(), HashNameLower(name.c_str()), 1, true, true);
        }
        // With two facts, counts 1, 2 and 3 give facts 0, 1 and 0. The check avoids a remainder by
        // zero.
        fact = info.factCount > 0 ? (shown - 1) % info.factCount : 0;
    }
    // The inner max keeps the upper bound at 0 for a fruit without facts, since clamp needs its
    // bounds in order.
    fact = std::clamp(fact, 0, std::max(info.factCount - 1, 0));
    if (outFact != nullptr)
        *outFact = fact;
    // Starts at the chosen fact and wraps round: with three facts and fact 2 it tries 2, 0 and 1.
    // It does not run at all without facts.
    for (int step = 0; step < info.factCount; ++step) {
        const std::string& text = info.facts[static_cast<std::size_t>((fact + step) % info.factCount)];
        if (text != kInvalidString)
            return text.c_str();
    }
    return "";
}

// Null, as for a fruit without powers, simply means no. The first active power ends the search.
bool IsAnyFruitPowerActive(const WeightedTable* powers)
{
    if (powers == nullptr)
        return false;
    for (std::uint32_t i = 0; i < powers->GetCount(); ++i)
        if (GetPowerService().IsSingleActive(powers->GetEntry(i).value))
            return true;
    return false;
}
