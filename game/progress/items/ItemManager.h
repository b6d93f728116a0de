#pragma once

#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemKind.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ControlList;
class SlashModInfo;

// The dojo's inventory: every blade and background of "xml/itemList.xml",
// which of them the player owns, has seen and has equipped, saved in
// "ItemSave.xml" with the coin counters.
class ItemManager {
public:
    static constexpr const char* kListFile = "xml/itemList.xml";
    static constexpr const char* kSaveFile = "ItemSave.xml";

    static ItemManager& GetInstance();

    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // Reads the list, then the player's file, then equips one item of each
    // kind. Items the unlock lists of the live save record name are owned
    // whatever the player's file says, so a lost file loses no unlock.
    void Load();
    // Writes the inventory and the coins, stamped with gameVersion. False
    // when the file could not be written; the previous one then stays.
    bool Save(const char* gameVersion);
    // item may be null: the kind's default look.
    void Equip(ItemInfo* item, int kind);
    void DeleteItems();

    ItemInfo* FindItem(std::uint32_t nameHash) const;
    // Owned and new; false for a name no item has.
    bool UnlockItem(std::uint32_t nameHash);
    bool HasUnseenItem() const;
    // Empty when no save folder is known.
    const std::string& GetSavePath();

    ItemInfo* GetEquipped(int kind) const;
    SlashModInfo* GetEquippedBlade() const;
    const std::vector<ItemInfo*>& GetItems() const { return m_items; }

    // True once after a load gave the player an item they had not had: the
    // shop then opens at the first new item.
    bool TakeScrollToNewItems();

    // The equipped blade's sounds. Each Play returns true when the blade's
    // cue stands in for the caller's own sound.
    bool PlaySwipeSound(float weight);
    bool PlayImpactSound(float weight);
    bool PlayComboSound(int index);
    void UpdateBladeSounds(float dt);
    // The loop follows the strongest slash of the frame.
    void ApplyBladeLoopVolume(float slashLoopVolume);

    // Start-up equips still to come; while any are, an equipped background
    // keeps a background already loaded.
    static int s_startupEquips;

private:
    ItemManager();
    ~ItemManager();

    void LoadItemList();
    void LoadPlayerFile();
    // The banner of a queued unlock came: an item of that name is owned.
    void OnBannerDue(std::uint32_t hash, ControlList* controlList);

    std::array<ItemInfo*, kItemKindCount> m_equipped = {};
    std::vector<ItemInfo*> m_items;
    std::map<std::uint32_t, std::unique_ptr<ItemInfo>> m_byName;
    std::array<std::map<std::uint32_t, ItemInfo*>, kItemKindCount> m_byKind;
    std::string m_savePath;
    bool m_savePathBuilt = false;
    bool m_scrollToNewItems = false;
};
