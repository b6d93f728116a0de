/*
 * Builds the inventory from the item list, overlays the player's file on it and sends what is
 * equipped to the current ItemLook. The items are owned by m_byName; m_items, m_byKind and
 * m_equipped hold plain pointers into it, so they must be filled and emptied together. The list
 * has to be read before the player's file, which can only change items that already exist.
 * Ownership is carried in m_cost, and it comes from the save record's unlock lists, the player's
 * file or a queued unlock whose banner is due.
 */
#include "game/progress/items/ItemManager.h"

#include "engine/core/NameHash.h"
#include "engine/files/XmlFile.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/items/ItemLook.h"
#include "game/progress/items/SlashModInfo.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <cstdio>

// Starts at 2 and drops by one with each Equip of a valid kind, so the two equips of the first
// Load use it up.
int ItemManager::s_startupEquips = kItemKindCount;

namespace {

// Gives -1 for a null, empty or unknown name, which MissingPart then reports as a missing kind.
int KindOfName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return -1;
    const std::uint32_t hash = HashNameLower(name);
    if (hash == HashNameLower("SLASH_MODIFIER"))
        return kBladeKind;
    if (hash == HashNameLower("BACKGROUND"))
        return kBackgroundKind;
    return -1;
}

bool HasText(const char* text) { return text != nullptr && *text != '\0'; }

// What an item needs to be shown at all; null when it has it all.
const char* MissingPart(const TiXmlElement& element, int kind)
{
    if (kind < 0)
        return "a kind";
    if (!HasText(element.Attribute("name")))
        return "a name";
    // An empty title passes, since only the attribute must exist; the description must have text
    // of its own.
    if (element.Attribute("title") == nullptr)
        return "a title";
    const TiXmlElement* description = element.FirstChildElement("description");
    if (description == nullptr || description->GetText() == nullptr)
        return "a description";
    return nullptr;
}

void LogItemProblem(const char* what, int row, const char* name)
{
    std::fprintf(stderr, "Zestrel: %s: item %d%s%s%s skipped: %s\n", ItemManager::kListFile, row,
                 name != nullptr ? " (" : "", name != nullptr ? name : "", name != nullptr ? ")" : "", what);
}

// The queue counts as well as the finished unlocks, so an item whose banner has not come yet is
// already owned after a load. Without a save record nothing is unlocked here.
bool IsInUnlockLists(std::uint32_t hash)
{
    const SaveData* save = g_globals.saveData;
    return save != nullptr && (save->unlockQueue.count(hash) != 0 || save->unlocked.count(hash) != 0);
}

bool IsKind(int kind) { return kind >= 0 && kind < kItemKindCount; }

}  // namespace

ItemManager& ItemManager::GetInstance()
{
    static ItemManager manager;
    return manager;
}

ItemManager::ItemManager()
{
    using Listener = SaveDataEvents::BannerDelegate;
    // The manager is built on the first GetInstance call, so it hears no banner that was due
    // before that.
    SaveData::Events().bannerDue.Add(Listener::Callee<ItemManager>(this, &ItemManager::OnBannerDue).ToDelegate());
}

ItemManager::~ItemManager()
{
    using Listener = SaveDataEvents::BannerDelegate;
    // The delegate is built from the same object and method as in the constructor, so that it
    // names the listener added there.
    SaveData::Events().bannerDue.Remove(Listener::Callee<ItemManager>(this, &ItemManager::OnBannerDue).ToDelegate());
}

void ItemManager::Load()
{
    // Empties everything first, so a second Load does not take the old items for duplicates.
    DeleteItems();
    LoadItemList();
    LoadPlayerFile();
    // Each slot already holds the first listed item of its kind or the one from the player's file.
    // Equip is still needed, because only it passes the look on.
    for (int kind = 0; kind < kItemKindCount; ++kind)
        Equip(m_equipped[static_cast<std::size_t>(kind)], kind);
}

void ItemManager::LoadItemList()
{
    TiXmlDocument document;
    if (!LoadFile(document, kListFile))
        return;
    const TiXmlElement* root = document.FirstChildElement("itemManagerFile");
    if (root == nullptr)
        return;
    AchievementManager* achievements = AchievementManager::GetInstance();
    int row = 0;
    // The row starts at 0 and also counts skipped items, so a logged number matches the position
    // in the list.
    for (const TiXmlElement* element = root->FirstChildElement("item"); element;
         element = element->NextSiblingElement("item"), ++row) {
        const int kind = KindOfName(element->Attribute("type"));
        if (const char* missing = MissingPart(*element, kind)) {
            LogItemProblem((std::string("no ") + missing).c_str(), row, element->Attribute("name"));
            continue;
        }
        // Each item of the blade kind must be a SlashModInfo, because GetEquippedBlade casts
        // without a check.
        std::unique_ptr<ItemInfo> item =
            kind == kBladeKind ? std::make_unique<SlashModInfo>() : std::make_unique<ItemInfo>();
        item->m_kind = kind;
        // The name hash is set by this call, so the checks for duplicates and unlocks must come
        // after it.
        item->Load(*element);
        // A second item of one name would leave the first unreachable.
        if (m_byName.count(item->m_nameHash) != 0) {
            LogItemProblem("its name is taken", row, item->m_name.c_str());
            continue;
        }

        if (IsInUnlockLists(item->m_nameHash)) {
            // The item keeps its default m_seen of true, so an unlock found here is not announced
            // as new.
            item->m_cost = -1;
        } else if (!achievements->HasAchievement(item->m_nameHash) && item->m_cost > 0) {
            // Nothing could ever unlock it, so it is the player's.
            item->m_cost = -1;
            // For example, an item with cost 1 and no achievement of its hash becomes -1 and new.
            // The player's file, read later, can set the flag again.
            item->m_seen = false;
            m_scrollToNewItems = true;
        }

        // Taken before the move into m_byName below, which leaves the unique_ptr empty.
        ItemInfo* raw = item.get();
        m_items.push_back(raw);
        m_byKind[static_cast<std::size_t>(kind)][raw->m_nameHash] = raw;
        m_byName[raw->m_nameHash] = std::move(item);
        // The first accepted item of a kind is its default, even when it is locked; the player's
        // file may replace it.
        if (m_equipped[static_cast<std::size_t>(kind)] == nullptr)
            m_equipped[static_cast<std::size_t>(kind)] = raw;
    }
}

void ItemManager::LoadPlayerFile()
{
    const std::string& path = GetSavePath();
    if (path.empty())
        return;
    TiXmlDocument document;
    if (!::LoadPlayerFile(document, path.c_str()))
        return;
    const TiXmlElement* root = document.FirstChildElement("item_save_file");
    if (root == nullptr)
        return;
    // The coin counters live in the globals, not here; Save writes them back from there.
    ReadIntAttribute(*root, "coins", g_globals.coins);
    ReadIntAttribute(*root, "coinsTotal", g_globals.coinsTotal);
    ReadIntAttribute(*root, "levelStartCoins", g_globals.levelStartCoins);

    if (const TiXmlElement* bought = root->FirstChildElement("boughtItems")) {
        for (const TiXmlElement* entry = bought->FirstChildElement("item"); entry;
             entry = entry->NextSiblingElement("item")) {
            const char* name = entry->Attribute("name");
            // A name that is no longer in the list finds nothing, and its entry is skipped.
            ItemInfo* item = HasText(name) ? FindItem(HashNameLower(name)) : nullptr;
            if (item == nullptr)
                continue;
            item->m_cost = -1;
            item->m_seen = IsTrueAttribute(*entry, "seen");
        }
    }
    if (const TiXmlElement* equipped = root->FirstChildElement("equippedItems")) {
        for (const TiXmlElement* entry = equipped->FirstChildElement("item"); entry;
             entry = entry->NextSiblingElement("item")) {
            const char* name = entry->Attribute("name");
            // The slot comes from the item's own kind, as the file stores only names. If the name
            // is unknown, the default from the list stays.
            if (ItemInfo* item = HasText(name) ? FindItem(HashNameLower(name)) : nullptr)
                m_equipped[static_cast<std::size_t>(item->m_kind)] = item;
        }
    }
}

bool ItemManager::Save(const char* gameVersion)
{
    TiXmlDocument document;
    auto* root = new TiXmlElement("item_save_file");
    // TinyXML's LinkEndChild takes ownership of the node, so the document frees the whole tree
    // when it goes out of scope.
    document.LinkEndChild(root);
    root->SetAttribute("version", gameVersion != nullptr ? gameVersion : "");
    root->SetAttribute("coins", g_globals.coins);
    root->SetAttribute("coinsTotal", g_globals.coinsTotal);
    root->SetAttribute("levelStartCoins", g_globals.levelStartCoins);

    auto* bought = new TiXmlElement("boughtItems");
    root->LinkEndChild(bought);
    for (const ItemInfo* item : m_items) {
        // Only cost -1 is written. Free items, at 0, get their state from the list again, so their
        // seen flag is not kept.
        if (!item->IsOwned())
            continue;
        auto* entry = new TiXmlElement("item");
        entry->SetAttribute("name", item->m_name.c_str());
        entry->SetAttribute("seen", item->m_seen ? "true" : "false");
        bought->LinkEndChild(entry);
    }
    auto* equipped = new TiXmlElement("equippedItems");
    root->LinkEndChild(equipped);
    for (const ItemInfo* item : m_equipped) {
        // A locked item can sit in a slot as the list's default; it is left out, and the next load
        // picks the default anew.
        if (item == nullptr || item->IsLocked())
            continue;
        auto* entry = new TiXmlElement("item");
        entry->SetAttribute("name", item->m_name.c_str());
        equipped->LinkEndChild(entry);
    }

    const std::string& path = GetSavePath();
    if (path.empty() || !SaveFile(document, path.c_str())) {
        std::fprintf(stderr, "Zestrel: could not write the item file %s\n",
                     path.empty() ? "(no save folder)" : path.c_str());
        return false;
    }
    return true;
}

// The item must be of the given kind: it goes into the slot as it is, and the blade slot is later
// cast to SlashModInfo. An invalid kind changes nothing and does not use up a start-up equip.
void ItemManager::Equip(ItemInfo* item, int kind)
{
    if (!IsKind(kind))
        return;
    ItemLook& look = GetItemLook();
    if (kind == kBladeKind) {
        // The old blade must stop its loop while the slot still points to it. This also runs when
        // the same blade is equipped again, as Load does.
        if (ItemInfo* current = m_equipped[static_cast<std::size_t>(kBladeKind)])
            current->Unequip();
        if (item != nullptr) {
            item->Equip();
        } else {
            // Both calls are needed, since the style and the ribbon settings are separate parts of
            // the look.
            look.ResetBladeStyle();
            look.SetBladeSettings(BladeTrailSettings());
        }
    } else if (s_startupEquips <= 0 || !look.HasGameBackground()) {
        // During start-up this runs only if no background is loaded; later it runs for each
        // background equip. A null item or an empty texture name loads the default picture.
        look.LoadGameBackground(item != nullptr && !item->m_texture.empty() ? item->m_texture.c_str() : nullptr);
    }
    if (s_startupEquips > 0)
        --s_startupEquips;
    m_equipped[static_cast<std::size_t>(kind)] = item;
    if (item != nullptr)
        item->m_seen = true;
}

void ItemManager::DeleteItems()
{
    // The plain pointers go first and the owning map last, so no container is left pointing at
    // deleted items.
    m_equipped.fill(nullptr);
    m_items.clear();
    for (auto& kindMap : m_byKind)
        kindMap.clear();
    m_byName.clear();
}

ItemInfo* ItemManager::FindItem(std::uint32_t nameHash) const
{
    const auto found = m_byName.find(nameHash);
    return found != m_byName.end() ? found->second.get() : nullptr;
}

bool ItemManager::UnlockItem(std::uint32_t nameHash)
{
    ItemInfo* item = FindItem(nameHash);
    if (item == nullptr)
        return false;
    // The cost is overwritten whatever it was, so unlocking an owned item again only marks it as
    // new.
    item->m_cost = -1;
    item->m_seen = false;
    return true;
}

bool ItemManager::HasUnseenItem() const
{
    for (const ItemInfo* item : m_items) {
        if (!item->m_seen)
            return true;
    }
    return false;
}

const std::string& ItemManager::GetSavePath()
{
    // A failed build is tried again on the next call, and the path is cleared so that no partial
    // one is returned. Once built, it is kept.
    if (!m_savePathBuilt) {
        m_savePathBuilt = BuildSavePath(kSaveFile, m_savePath);
        if (!m_savePathBuilt)
            m_savePath.clear();
    }
    return m_savePath;
}

ItemInfo* ItemManager::GetEquipped(int kind) const
{
    return IsKind(kind) ? m_equipped[static_cast<std::size_t>(kind)] : nullptr;
}

SlashModInfo* ItemManager::GetEquippedBlade() const
{
    // Only blades are ever equipped in the blade slot.
    return static_cast<SlashModInfo*>(m_equipped[static_cast<std::size_t>(kBladeKind)]);
}

bool ItemManager::TakeScrollToNewItems()
{
    // Reading the flag clears it, so a second call returns false until another load sets it.
    const bool wanted = m_scrollToNewItems;
    m_scrollToNewItems = false;
    return wanted;
}

bool ItemManager::PlaySwipeSound(float weight)
{
    SlashModInfo* blade = GetEquippedBlade();
    // Without a blade this is false, and the caller plays its own sound.
    return blade != nullptr && blade->m_swipeSounds.Play(-1, weight);
}

bool ItemManager::PlayImpactSound(float weight)
{
    SlashModInfo* blade = GetEquippedBlade();
    return blade != nullptr && blade->m_impactSounds.Play(-1, weight);
}

bool ItemManager::PlayComboSound(int index)
{
    SlashModInfo* blade = GetEquippedBlade();
    return blade != nullptr && blade->m_comboSounds.Play(index, 1.0f);
}

void ItemManager::UpdateBladeSounds(float dt)
{
    if (SlashModInfo* blade = GetEquippedBlade())
        blade->UpdateSounds(dt);
}

void ItemManager::ApplyBladeLoopVolume(float slashLoopVolume)
{
    SlashModInfo* blade = GetEquippedBlade();
    // The target is set only for a blade that has a loop cue; UpdateBladeSounds moves the loop on
    // with the frame time.
    if (blade != nullptr && blade->m_loopSound.HasCue())
        blade->m_loopSound.SetTarget(slashLoopVolume);
}

void ItemManager::OnBannerDue(std::uint32_t hash, ControlList*)
{
    // Names that start with a digit are achievements; the others are items.
    const SaveData* save = g_globals.saveData;
    if (save == nullptr)
        return;
    // The event carries only the hash, so the name is taken from the queue; a hash that is not
    // queued is ignored.
    const auto queued = save->unlockQueue.find(hash);
    if (queued == save->unlockQueue.end() || queued->second.name.empty())
        return;
    const char first = queued->second.name[0];
    // "7abc" is left alone as an achievement, while "abc" is looked up as an item; UnlockItem does
    // nothing if there is none.
    if (first < '0' || first > '9')
        UnlockItem(hash);
}
