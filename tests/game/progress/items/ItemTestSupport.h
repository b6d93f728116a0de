/*
 * Gives the item tests a small, complete game around each test: item and achievement lists in a
 * temporary folder, a save record, the real save path and a look that only records. SetUp mounts
 * the folder and a second file system for the save file, then writes the default lists. A test may
 * replace them with WriteData before it calls Start, which loads the achievements and then the
 * items. Afterwards it can inspect the items, the recorded look or the saved file.
 */
#pragma once

#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/items/ItemLook.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Records what equips hand to the game play.
class RecordingItemLook final : public ItemLook {
public:
    void SetBladeStyle(const BladeLook& look) override
    {
        // The colours come as a pointer and a count, so they are copied; the caller's array need
        // not live on. Null names are stored as empty strings.
        colours.assign(look.colours, look.colours + look.colourCount);
        colourMode = look.colourMode;
        trailTexture = look.trailTexture != nullptr ? look.trailTexture : "";
        particles = look.particles != nullptr ? look.particles : "";
        events.push_back("style");
    }
    void ResetBladeStyle() override
    {
        colours.clear();
        trailTexture.clear();
        particles.clear();
        events.push_back("reset");
    }
    // Adds no event, so "reset" can still be the last one recorded when default settings are
    // handed over along with a reset.
    void SetBladeSettings(const BladeTrailSettings& value) override { settings = value; }
    // Answers from the recorded name, so a test can pretend that a background is loaded by setting
    // it.
    bool HasGameBackground() const override { return !background.empty(); }
    void LoadGameBackground(const char* name) override
    {
        // A null name stands for the default background and is recorded as gb_game.
        background = name != nullptr ? name : "gb_game";
        events.push_back("background " + background);
    }

    std::vector<Colour> colours;
    // No style has been handed over yet; 0 might be taken for a real mode.
    int colourMode = -1;
    std::string trailTexture;
    std::string particles;
    BladeTrailSettings settings;
    std::string background;
    std::vector<std::string> events;
};

// A data folder with an item list and an achievement list, a live save
// record, a writable save folder and a recording look, around each test.
class ItemTest : public ::testing::Test {
protected:
    // Two blades (the second locked by an achievement), two backgrounds
    // (the second locked by an achievement) and a locked background no
    // achievement names.
    static constexpr const char* kItemList = R"(<itemManagerFile>
  <item type="SLASH_MODIFIER" name="blade_plain" title="t" texture="blade_plain" colour="10,20,30,255">
    <description>d</description>
    <slashModInfo type="LERP" texture="trail_plain" particles="sparks">
      <scales start_thickness="2" length="1.5"/>
      <swipeSounds loop="plain-hum"><sound>plain-swipe</sound></swipeSounds>
    </slashModInfo>
  </item>
  <item type="slash_modifier" name="blade_ember" title="t" colour="255,80,0,255">
    <description>d</description>
    <requirements description="Land %d more criticals" total="crits_total" countDownFrom="50"/>
    <slashModInfo><colour>255,0,0,255</colour><colour>255,200,0</colour>
      <swipeSounds loop="ember-hum"><sound>ember-swipe</sound></swipeSounds>
      <impactSounds play_ontop="true"><sound>ember-hit</sound></impactSounds>
    </slashModInfo>
  </item>
  <item type="BACKGROUND" name="bg_plain" title="t" texture="bg_plain"><description>d</description></item>
  <item type="BACKGROUND" name="bg_dusk" title="t" texture="bg_dusk">
    <description>d</description><requirements coins="3"/>
  </item>
  <item type="BACKGROUND" name="bg_gift" title="t" texture="bg_gift">
    <description>d</description><requirements/>
  </item>
</itemManagerFile>)";

    // An achievement unlocks the item whose name equals its id. These two ids are the ember blade
    // and the dusk background; bg_gift is left out on purpose.
    static constexpr const char* kAchievements = R"(<achievementManagerFile>
  <achievement id="blade_ember" name="k" type="SPECIFIC" specific_type="crits_total" total="50" mode="ALL"/>
  <achievement id="bg_dusk" name="k" type="SPECIFIC" specific_type="games" total="10" mode="ALL"/>
</achievementManagerFile>)";

    void SetUp() override
    {
        ClearGameGlobals();
        g_globals.saveData = &save;
        SetItemLook(&look);
        ASSERT_TRUE(m_data.Made());
        // Mounts are global, so any left by an earlier test are dropped before the two needed here
        // are added.
        FileSystemList::UnmountAll();
        auto* data = new Brimsel::FileSystem_Direct;
        data->SetRoot(m_data.Path().c_str(), true);
        FileSystemList::Mount(data, 0, 0);
        auto* disk = new Brimsel::FileSystem_Direct;
        disk->SetRoot(nullptr, false);
        FileSystemList::Mount(disk, 0, 0);
        // Asked of the manager, so that the tests look at the very file it reads and writes. It
        // lies outside the temporary folder, hence the folder creation and the clean-up.
        savePath = Items().GetSavePath();
        ASSERT_FALSE(savePath.empty());
        std::filesystem::create_directories(std::filesystem::path(savePath).parent_path());
        // A file left by an interrupted run would otherwise be loaded by the first Start.
        RemoveSaveFiles();
        WriteData(kItemList, kAchievements);
        ItemManager::s_startupEquips = kItemKindCount;
    }

    void TearDown() override
    {
        // The manager and the look pointer are shared by the whole process, while save and look
        // are members of this fixture. Both links are cut here, before those members are
        // destroyed.
        Items().DeleteItems();
        AchievementManager::GetInstance()->Clear();
        SetItemLook(nullptr);
        RemoveSaveFiles();
        FileSystemList::UnmountAll();
        ClearGameGlobals();
    }

    void WriteData(const std::string& items, const std::string& achievements)
    {
        ScopedXmlScrambling plain(false);
        WriteBytes(m_data.Path() + "/xml/itemList.xml", items);
        WriteBytes(m_data.Path() + "/xml/achievementList.xml", achievements);
    }

    void RemoveSaveFiles()
    {
        // The error_code overload keeps remove from throwing, so a file that cannot be removed
        // does not end the test.
        std::error_code ignored;
        for (const char* suffix : {"", ".bak", ".corrupt"})
            std::filesystem::remove(savePath + suffix, ignored);
    }

    // A start of the game: the achievements, then the items.
    void Start()
    {
        ScopedXmlScrambling plain(false);
        // Achievements go first: while loading, the items ask whether an achievement could unlock
        // them, and without that list locked items would be given away.
        AchievementManager::GetInstance()->Load();
        // The count is static and is used up by the equips made at start-up, which keep a
        // background already loaded. It has to be set again for every simulated launch.
        ItemManager::s_startupEquips = kItemKindCount;
        Items().Load();
    }

    bool SaveItems()
    {
        // Written as plain text so that a test can parse the file and compare its bytes.
        ScopedXmlScrambling plain(false);
        return Items().Save("1.6.1");
    }

    static ItemManager& Items() { return ItemManager::GetInstance(); }
    static ItemInfo& Item(const char* name)
    {
        ItemInfo* item = Items().FindItem(HashNameLower(name));
        EXPECT_NE(item, nullptr) << name;
        // Returned after the failed expectation, so the test reports the missing name and goes on
        // instead of following a null pointer.
        static ItemInfo none;
        return item != nullptr ? *item : none;
    }

    SaveData save;
    RecordingItemLook look;
    std::string savePath;
    TempFolder m_data;
};
