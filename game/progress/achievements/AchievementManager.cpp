/*
 * Reads the achievement list from XML and unlocks the records whose rule is met. m_byId owns the
 * records, while the maps in m_byType hold plain pointers to them under a key that depends on the
 * type. The Check methods and the save events both end in Unlock, which queues the unlock in the
 * save record and takes the record out of its type map. Banners take a separate way, from the
 * bannerDue event through OnBannerDue to ShowBanner.
 */
#include "game/progress/achievements/AchievementManager.h"

#include "engine/core/NameHash.h"
#include "engine/files/XmlFile.h"
#include "engine/text/StringTables.h"
#include "game/progress/achievements/UnlockBannerMaker.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/text/NumberFormat.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The position is the number of the AchievementType, so the order must follow the enum: COMBO_STAR
// stands at 8 in both.
constexpr std::array<const char*, kAchievementTypeCount> kTypeNames = {
    "TOTAL",           "SCORE", "SCORE_UNSULLIED", "END_SCORE",      "SPECIFIC",       "CONSECUTIVE",
    "CONSECUTIVE_ANY", "COMBO", "COMBO_STAR",      "SPECIFIC_ORDER", "BONUS_ACHIEVED",
};

// ComboStarKind hands these out by position, so inserting a name shifts the index of those after
// it.
constexpr std::array<const char*, 25> kComboStarKinds = {
    "3_FRUIT",      "4_FRUIT",     "5_FRUIT",          "6_FRUIT",           "ALL_DIFFERENT",
    "7_FRUIT_PLUS", "ALL_APPLES",  "ALL_ORANGES",      "ALL_PINEAPPLES",    "ALL_WATERMELONS",
    "ALL_KIWIS",    "ALL_MANGOES", "ALL_STRAWBERRIES", "ALL_PEARS",         "ALL_BANANAS",
    "ALL_LIMES",    "ALL_LEMONS",  "ALL_COCONUTS",     "ALL_PASSIONFRUITS", "ALPHABETICAL",
    "FULLHOUSE",    "2_PAIR",      "3_OF_A_KIND",      "4_OF_A_KIND",       "PATTERN",
};

// Compares hashes, not text. A null or unknown name gives -1, and ParseAchievement puts such a
// record in no type map.
std::int32_t TypeOfName(const char* name)
{
    if (!name)
        return -1;
    const std::uint32_t hash = HashNameLower(name);
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (HashNameLower(kTypeNames[i]) == hash)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// The mode being played is in the achievement's mask (every mode counts
// while none is chosen).
bool PassesModeTest(const Achievement& achievement)
{
    const std::int32_t mode = g_globals.gameMode;
    // Mode 2 gives bit 4. A mode outside 0 to 3 gives -1, all bits set, which passes every mask
    // except 0.
    const std::int32_t bits = mode >= 0 && mode < 4 ? 1 << mode : -1;
    return (achievement.m_modeMask & bits) != 0;
}

// "ACHIEVEMENT_07" gives "ACHIEVEMENT_DESC_07", "LITE_ACHIEVEMENT_07" gives
// "LITE_ACHIEVEMENT_DESC_07"; other names have no description.
std::string DescriptionKeyOf(const std::string& name)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Tests length and one character, not the prefix: "LITE_ACHIEVEMENT_" has 17 characters, so
    // its first digit is at index 17, and "ACHIEVEMENT_" has 12.
    if (name.size() >= 19 && isDigit(name[17]))
        return "LITE_ACHIEVEMENT_DESC_" + name.substr(17, 2);
    if (name.size() >= 14 && isDigit(name[12]))
        return "ACHIEVEMENT_DESC_" + name.substr(12, 2);
    return {};
}

Brimsel::SmartPtr<Brimsel::Texture> IconOf(const char* name)
{
    if (!name || !name[0])
        return nullptr;
    // The "_hd" texture is tried first and the plain one only if that fails to load.
    Brimsel::SmartPtr<Brimsel::Texture> icon = LoadLocalisedTexture((std::string(name) + "_hd.tex").c_str());
    if (!icon)
        icon = LoadLocalisedTexture((std::string(name) + ".tex").c_str());
    return icon;
}

// The listener is built afresh from manager and handler both to add and to remove, so both calls
// must name the same pair.
template <class DelegateType, class Method>
void Connect(Brimsel::DelegateList<DelegateType>& event, AchievementManager* manager, Method handler, bool connected)
{
    const DelegateType listener =
        typename DelegateType::template Callee<AchievementManager>(manager, handler).ToDelegate();
    if (connected)
        event.Add(listener);
    else
        event.Remove(listener);
}

}  // namespace

AchievementManager* AchievementManager::GetInstance()
{
    static AchievementManager manager;
    return &manager;
}

// The events outlive the manager: they are made during its construction at
// the latest, so they are destroyed after it.
AchievementManager::AchievementManager() { Listen(true); }

AchievementManager::~AchievementManager()
{
    // Comes first, so that no event reaches a manager whose maps are being emptied.
    Listen(false);
    // At exit the interface that made the banners may be gone already.
    m_bannerMaker = nullptr;
    // With the maker null this skips the banner textures and only empties the maps.
    Clear();
}

void AchievementManager::Listen(bool listening)
{
    SaveDataEvents& events = SaveData::Events();
    Connect(events.statChanged, this, &AchievementManager::OnStatChanged, listening);
    Connect(events.statReviewed, this, &AchievementManager::OnStatReviewed, listening);
    Connect(events.bannerDue, this, &AchievementManager::OnBannerDue, listening);
}

const char* AchievementManager::ComboStarKind(int index)
{
    return index >= 0 && index < static_cast<int>(kComboStarKinds.size())
        ? kComboStarKinds[static_cast<std::size_t>(index)]
        : nullptr;
}

// Ends the life of every record, so an Achievement pointer obtained earlier must not be used
// afterwards. The type maps go first, as they point into m_byId.
void AchievementManager::Clear()
{
    if (m_bannerMaker)
        m_bannerMaker->UnloadBannerTextures();
    for (TypeMap& map : m_byType)
        map.clear();
    m_byId.clear();
    m_ids.clear();
}

void AchievementManager::Load()
{
    // Makes Load repeatable. If the file or its root element is missing, the list stays empty
    // rather than keeping the old records.
    Clear();
    if (m_bannerMaker)
        m_bannerMaker->LoadBannerTextures();
    Brimsel::NetworkManager::GetInstance().SetAchievementDelegate(
        Brimsel::NetworkManager::AchievementDelegate::Callee<AchievementManager>(
            this, &AchievementManager::OnNetworkAchievement)
            .ToDelegate());

    TiXmlDocument document;
    if (!LoadFile(document, kFileName))
        return;
    const TiXmlElement* root = document.FirstChildElement("achievementManagerFile");
    if (!root)
        return;
    for (const TiXmlElement* element = root->FirstChildElement("achievement"); element;
         element = element->NextSiblingElement("achievement"))
        ParseAchievement(*element);
}

// Fills a record, works out its key for the map of its type, removes an older record with the same
// id from the maps and only then stores the new one.
void AchievementManager::ParseAchievement(const TiXmlElement& element)
{
    auto record = std::make_unique<Achievement>();
    Achievement& a = *record;
    // "idhd" wins over "id" when both are given.
    const char* id = element.Attribute("idhd") ? element.Attribute("idhd") : element.Attribute("id");
    a.m_id = id ? id : "";
    a.m_idHash = HashNameLower(a.m_id.c_str());
    const std::string name = element.Attribute("name") ? element.Attribute("name") : "";
    a.m_title = CutAtUtf8Boundary(LookupStringByKey(name.c_str()), Achievement::kMaxTitleBytes);
    if (const std::string key = DescriptionKeyOf(name); !key.empty())
        a.m_description = LookupStringByKey(key.c_str());
    ReadIntAttribute(element, "secret", a.m_secret);
    ReadIntAttribute(element, "score", a.m_score);
    ReadIntAttribute(element, "total", a.m_total);
    std::int32_t gameOver = 0;
    a.m_isGameOver = ReadIntAttribute(element, "isGameOver", gameOver) && gameOver == 1;
    a.m_texture = IconOf(element.Attribute("texture"));
    a.m_modeMask = ParseGameModeMask(element.Attribute("mode"));
    a.m_type = TypeOfName(element.Attribute("type"));

    const char* specific = element.Attribute("specific_type");
    // The hash is stored as a signed key. The lookups cast in the same way, so hashes above
    // 0x7FFFFFFF still match.
    const auto keyOf = [](const char* text) { return static_cast<std::int32_t>(HashNameLower(text ? text : "")); };
    std::int32_t key = 0;
    bool mapped = true;
    switch (static_cast<AchievementType>(a.m_type)) {
    case AchievementType::SPECIFIC_ORDER:
        // Keyed by its own id, so different sequences do not displace each other.
        key = static_cast<std::int32_t>(a.m_idHash);
        a.m_sequence = std::make_unique<AchievementSequence>();
        a.m_sequence->Parse(specific);
        break;
    case AchievementType::BONUS_ACHIEVED: key = keyOf(specific ? specific : name.c_str()); break;
    case AchievementType::SPECIFIC:
    case AchievementType::CONSECUTIVE:
    case AchievementType::COMBO_STAR: key = keyOf(specific); break;
    case AchievementType::SCORE:
    case AchievementType::SCORE_UNSULLIED:
        // The key is just the map's size, 0 for the first record and 1 for the next, so both stay
        // even with equal totals. The score checks walk the whole map and do not use the key.
        key = static_cast<std::int32_t>(MapOf(static_cast<AchievementType>(a.m_type)).size());
        break;
    case AchievementType::TOTAL:
    case AchievementType::END_SCORE:
    case AchievementType::CONSECUTIVE_ANY:
    case AchievementType::COMBO:
        // One record per total: of two COMBO records with total 5, the later takes the place in
        // the map. CheckConsecutive relies on this key to look up a run length.
        key = a.m_total;
        if (specific && specific[0]) {
            a.m_sequence = std::make_unique<AchievementSequence>();
            a.m_sequence->Parse(specific);
        }
        break;
    default: mapped = false; break;
    }

    // A repeated id replaces the record, and with it its place in the maps.
    if (auto old = m_byId.find(a.m_idHash); old != m_byId.end()) {
        // Must happen while the old record still exists, because storing the new one under the
        // same hash destroys it. All maps are searched, since the old record may have had another
        // type.
        for (TypeMap& map : m_byType)
            std::erase_if(map, [&](const auto& entry) { return entry.second == old->second.get(); });
    }
    if (mapped)
        MapOf(static_cast<AchievementType>(a.m_type))[key] = &a;
    m_ids.push_back(a.m_idHash);
    // Moving the pointer does not move the record, so the address put into the type map above
    // stays valid.
    m_byId[a.m_idHash] = std::move(record);
}

const Achievement* AchievementManager::Find(std::uint32_t hash) const
{
    const auto found = m_byId.find(hash);
    return found == m_byId.end() ? nullptr : found->second.get();
}

// Without a save record every achievement counts as locked.
bool AchievementManager::IsLocked(const Achievement& achievement) const
{
    return !g_globals.saveData || g_globals.saveData->GetUnlockState(achievement.m_idHash) == 0;
}

bool AchievementManager::Unlock(Achievement* achievement)
{
    if (!achievement || !g_globals.saveData)
        return false;
    // When the save record turns the unlock down, the achievement stays in its map and later
    // checks look at it again.
    if (!g_globals.saveData->QueueUnlock(achievement->m_id.c_str(), achievement->m_idHash))
        return false;
    // Earned now: no check looks at it again this run.
    if (achievement->m_type >= 0 && achievement->m_type < kAchievementTypeCount) {
        // Searched by pointer because the key differs by type. The record itself stays in m_byId,
        // so Find and ShowBanner still work for it. Iterators to the erased entry are invalid
        // afterwards.
        std::erase_if(m_byType[static_cast<std::size_t>(achievement->m_type)],
                      [&](const auto& entry) { return entry.second == achievement; });
    }
    return true;
}

bool AchievementManager::ShowBanner(std::uint32_t hash, ControlList* controlList)
{
    const Achievement* achievement = Find(hash);
    if (!achievement)
        return false;
    // Listed achievements are shown as kind 1, item unlocks as kind 2. Without a maker nothing is
    // shown, but a known hash still returns true.
    if (m_bannerMaker)
        m_bannerMaker->ShowBanner(achievement->m_title.c_str(), achievement->m_score, achievement->m_texture,
                                  achievement->IsListed() ? 1 : 2, controlList);
    return true;
}

template <class Qualifies>
bool AchievementManager::UnlockEvery(AchievementType type, Qualifies qualifies)
{
    // Unlocking takes records out of the map, so the candidates come first.
    std::vector<Achievement*> earned;
    // The test runs exactly once for each record in the map, which CheckSpecificOrder needs
    // because its test feeds the sequence.
    for (const auto& [key, achievement] : MapOf(type)) {
        if (qualifies(*achievement))
            earned.push_back(achievement);
    }
    bool any = false;
    // Unlock stands left of the ||, so one success does not keep the others from being tried.
    for (Achievement* achievement : earned)
        any = Unlock(achievement) || any;
    return any;
}

Achievement* AchievementManager::CheckStat(std::uint32_t hash, std::int32_t value)
{
    TypeMap& specific = MapOf(AchievementType::SPECIFIC);
    const auto found = specific.find(static_cast<std::int32_t>(hash));
    if (found == specific.end())
        return nullptr;
    // Copied out of the map, because Unlock may erase the entry that found points to.
    Achievement* achievement = found->second;
    if (value < achievement->m_total || !PassesModeTest(*achievement))
        return nullptr;
    // The result is ignored: the caller gets the achievement even if it could not be queued. Once
    // it has been queued, later calls find nothing and return null.
    Unlock(achievement);
    return achievement;
}

bool AchievementManager::CheckScore(std::int32_t score)
{
    return UnlockEvery(AchievementType::SCORE,
                       [&](const Achievement& a) { return score >= a.m_total && PassesModeTest(a); });
}

bool AchievementManager::CheckScoreUnsullied(std::int32_t score)
{
    return UnlockEvery(AchievementType::SCORE_UNSULLIED,
                       [&](const Achievement& a) { return score >= a.m_total && PassesModeTest(a); });
}

bool AchievementManager::CheckTotal(std::int32_t points)
{
    // Unlike the score checks, this one does not look at the mode.
    return UnlockEvery(AchievementType::TOTAL, [&](const Achievement& a) { return points >= a.m_total; });
}

bool AchievementManager::CheckEndScore(std::int32_t score, std::int32_t best)
{
    return UnlockEvery(AchievementType::END_SCORE, [&](const Achievement& a) {
        // The score must be hit exactly: a total of 100 is not met by 101. A negative total asks
        // for a score equal to the best instead.
        return (a.m_total == score || (a.m_total < 0 && score == best)) && PassesModeTest(a);
    });
}

bool AchievementManager::CheckConsecutive(std::uint32_t fruitHash, std::int32_t runLength)
{
    // Two separate rules: a run of this fruit at least as long as the total, and a run of any
    // fruit.
    TypeMap& kind = MapOf(AchievementType::CONSECUTIVE);
    if (const auto found = kind.find(static_cast<std::int32_t>(fruitHash)); found != kind.end()) {
        if (runLength >= found->second->m_total && PassesModeTest(*found->second))
            Unlock(found->second);
    }
    TypeMap& any = MapOf(AchievementType::CONSECUTIVE_ANY);
    // The run length is the key, so a total of 5 is met at exactly 5, not at 6.
    if (const auto found = any.find(runLength); found != any.end() && PassesModeTest(*found->second))
        Unlock(found->second);
    return false;
}

bool AchievementManager::CheckCombo(std::int32_t count, std::span<const std::uint32_t> fruitHashes)
{
    return UnlockEvery(AchievementType::COMBO, [&](const Achievement& a) {
        if (count < a.m_total || !PassesModeTest(a))
            return false;
        // Only the first hash of the first group counts. With a total of 3, a combo holding two of
        // that fruit fails even if the combo itself is longer.
        if (a.m_sequence && a.m_sequence->m_groupCount > 0 && a.m_sequence->m_groups[0].count > 0) {
            const std::uint32_t wanted = a.m_sequence->m_groups[0].hashes[0];
            const auto ofKind = std::count(fruitHashes.begin(), fruitHashes.end(), wanted);
            if (ofKind < a.m_total)
                return false;
        }
        // A time-out combo needs the clock of a timed game, run out.
        if (a.m_isGameOver) {
            // Needs a timed game, a save record and a timer at 0 or below, and besides the total
            // at least 3 fruit in the combo.
            const bool timeUp = g_globals.timeControl && g_globals.saveData && g_globals.saveData->timer <= 0.0f;
            if (!timeUp || count <= 2)
                return false;
        }
        return true;
    });
}

// The key must be the hash of the record's specific_type, as ParseAchievement stores it.
bool AchievementManager::CheckComboStar(std::int32_t count, std::uint32_t key)
{
    TypeMap& stars = MapOf(AchievementType::COMBO_STAR);
    const auto found = stars.find(static_cast<std::int32_t>(key));
    if (found == stars.end() || count < found->second->m_total || !PassesModeTest(*found->second))
        return false;
    return Unlock(found->second);
}

// The mode is not looked at. A sequence whose unlock was accepted has left the map and is fed no
// more.
bool AchievementManager::CheckSpecificOrder(std::uint32_t fruitHash)
{
    // Every sequence hears every slice, whether or not it completes.
    return UnlockEvery(AchievementType::SPECIFIC_ORDER,
                       [&](const Achievement& a) { return a.m_sequence && a.m_sequence->Feed(fruitHash); });
}

// There is no count to reach: the call with a matching key is enough, and m_total is not read.
bool AchievementManager::CheckBonusAchieved(std::uint32_t key)
{
    TypeMap& bonuses = MapOf(AchievementType::BONUS_ACHIEVED);
    const auto found = bonuses.find(static_cast<std::int32_t>(key));
    if (found == bonuses.end() || !PassesModeTest(*found->second))
        return false;
    return Unlock(found->second);
}

// Goes through CheckStat, so the mode mask applies here, unlike in OnStatReviewed.
void AchievementManager::OnStatChanged(std::uint32_t hash, std::int32_t value) { CheckStat(hash, value); }

// Every pending statistic achievement that has been reached, whatever the mode.
void AchievementManager::OnStatReviewed(std::uint32_t hash, std::int32_t value)
{
    TypeMap& specific = MapOf(AchievementType::SPECIFIC);
    const auto found = specific.find(static_cast<std::int32_t>(hash));
    if (found != specific.end() && value >= found->second->m_total)
        Unlock(found->second);
}

// The result is dropped, so a hash that is not in the list simply shows no banner.
void AchievementManager::OnBannerDue(std::uint32_t hash, ControlList* controlList) { ShowBanner(hash, controlList); }

void AchievementManager::OnNetworkAchievement(const char*, float, bool) {}
