/*
 * Runs the item manager through whole game starts: reading the item list, working out which items
 * are owned, saving and restoring, and handing the equipped blade and background to the game. The
 * shared fixture supplies the data files, the save record and a look that records what it is
 * given. A test changes files or the save record first, calls Start to load achievements and
 * items, then acts on the manager. Calling Start again in the same test stands for the next
 * launch, with the item save file carrying the state across.
 */
#include "game/progress/items/ItemManager.h"

#include "engine/sound/SoundEffectPool.h"
#include "game/progress/items/SlashModInfo.h"
#include "tests/game/progress/items/ItemTestSupport.h"

#include <tinyxml.h>

namespace {

using ItemListTest = ItemTest;
using InventoryTest = ItemTest;
using EquipTest = ItemTest;

TEST_F(ItemListTest, ReadsBladesAndBackgroundsInFileOrder)
{
    Start();
    std::vector<std::string> names;
    for (const ItemInfo* item : Items().GetItems())
        names.push_back(item->m_name);
    EXPECT_EQ(names, (std::vector<std::string>{"blade_plain", "blade_ember", "bg_plain", "bg_dusk", "bg_gift"}));

    // The cast holds because an item of the blade kind is created as a SlashModInfo.
    const auto& plain = static_cast<const SlashModInfo&>(Item("blade_plain"));
    EXPECT_EQ(plain.m_kind, kBladeKind);
    EXPECT_EQ(plain.m_cost, 0) << "no requirements: free";
    // The list says trail_plain; the reader adds the extension.
    EXPECT_EQ(plain.m_trailTexture, "trail_plain.tex");
    EXPECT_EQ(plain.m_colourMode, 1);
    EXPECT_FLOAT_EQ(plain.m_startThickness, 2.0f);
    EXPECT_FLOAT_EQ(plain.m_endThickness, 0.0f) << "a scale left out keeps its start value";
    ASSERT_EQ(plain.m_colours.size(), 1u) << "no trail colours: the item colour";
    // The list gives red, green, blue, alpha and the value is packed with alpha on top:
    // 10,20,30,255 becomes FF 0A 14 1E.
    EXPECT_EQ(plain.m_colours[0].argb, 0xFF0A141Eu);
    EXPECT_EQ(plain.m_loopSound.CueName(), "plain-hum");

    const auto& ember = static_cast<const SlashModInfo&>(Item("blade_ember"));
    EXPECT_EQ(ember.m_kind, kBladeKind) << "kind names match in any letter case";
    ASSERT_EQ(ember.m_colours.size(), 2u);
    EXPECT_EQ(ember.m_colours[1].argb, 0xFFFFC800u) << "a missing alpha is 255";
    EXPECT_EQ(ember.m_requirementText, "Land %d more criticals");
    EXPECT_EQ(ember.m_totalStat, "crits_total");
    EXPECT_EQ(ember.m_countDownFrom, 50);

    EXPECT_EQ(Item("bg_dusk").m_cost, 3);
    EXPECT_EQ(Item("bg_plain").m_kind, kBackgroundKind);
}

TEST_F(ItemListTest, SkipsItemsThatLackWhatTheShopShows)
{
    // Every item before the last two has one fault, so each rule is tested alone. The last two
    // differ only in letter case; names are hashed in lower case, so the second is a duplicate and
    // the first one stays.
    WriteData(R"(<itemManagerFile>
  <item name="no_kind" title="t"><description>d</description></item>
  <item type="CANOE" name="bad_kind" title="t"><description>d</description></item>
  <item type="BACKGROUND" title="t"><description>d</description></item>
  <item type="BACKGROUND" name="no_title"><description>d</description></item>
  <item type="BACKGROUND" name="no_description" title="t"/>
  <item type="BACKGROUND" name="empty_description" title="t"><description/></item>
  <item type="BACKGROUND" name="kept" title="t"><description>d</description></item>
  <item type="BACKGROUND" name="KEPT" title="t"><description>d</description></item>
</itemManagerFile>)",
              kAchievements);
    // The capture has to begin before Start, because the lines are written while the list loads.
    testing::internal::CaptureStderr();
    Start();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(Items().GetItems().size(), 1u);
    EXPECT_EQ(Items().GetItems()[0]->m_name, "kept");
    for (const char* named : {"no_kind", "bad_kind", "no_title", "no_description", "empty_description", "KEPT"})
        EXPECT_NE(log.find(named), std::string::npos) << named << " gets a line of its own:\n" << log;
}

TEST_F(InventoryTest, OwnershipFollowsTheUnlockListsAndTheAchievements)
{
    // Queued before Start, so the item must be found in the unlock queue at load time, although
    // its achievement has not been earned in this run.
    save.QueueUnlock("bg_dusk", HashNameLower("bg_dusk"));
    Start();
    EXPECT_TRUE(Item("bg_dusk").IsOwned()) << "in the unlock queue";
    EXPECT_TRUE(Item("bg_dusk").m_seen);
    EXPECT_TRUE(Item("blade_ember").IsLocked()) << "its achievement is still to come";
    // bg_gift has a requirements element, but no achievement carries its name. It is given away at
    // load instead of staying locked for good, and still counts as new.
    EXPECT_TRUE(Item("bg_gift").IsOwned()) << "nothing could ever unlock it";
    EXPECT_FALSE(Item("bg_gift").m_seen);
    EXPECT_TRUE(Items().HasUnseenItem());
    EXPECT_TRUE(Items().TakeScrollToNewItems()) << "the shop opens at the new item";
    // Taking the request also clears it, so the shop scrolls only once.
    EXPECT_FALSE(Items().TakeScrollToNewItems());
}

TEST_F(InventoryTest, AnAchievementsUnlockGivesTheItemAndTheNewBadge)
{
    Start();
    // bg_gift starts out unseen; marking it seen makes the later unseen item certain to be the
    // ember blade.
    Item("bg_gift").m_seen = true;
    ASSERT_FALSE(Items().HasUnseenItem());
    ASSERT_TRUE(save.QueueUnlock("blade_ember", HashNameLower("blade_ember")));
    // Queueing alone is not the step under test: the update works off the queue and passes the
    // unlock on to the item manager.
    save.UpdateUnlockQueue(0.02f, nullptr);
    EXPECT_TRUE(Item("blade_ember").IsOwned());
    EXPECT_FALSE(Item("blade_ember").m_seen);
    EXPECT_TRUE(Items().HasUnseenItem());

    ASSERT_TRUE(save.QueueUnlock("01_first_game", HashNameLower("01_first_game")));
    // Other unlocks go through the same queue, so a hash that belongs to no item must be refused
    // quietly.
    EXPECT_FALSE(Items().UnlockItem(HashNameLower("01_first_game"))) << "not an item";
}

TEST_F(InventoryTest, OwnershipEquipsAndCoinsComeBackFromTheFile)
{
    Start();
    Items().UnlockItem(HashNameLower("blade_ember"));
    Items().Equip(&Item("blade_ember"), kBladeKind);
    Items().Equip(&Item("bg_dusk"), kBackgroundKind);  // locked: equipped, but not saved as such
    g_globals.coins = 12;
    g_globals.coinsTotal = 40;
    g_globals.levelStartCoins = 7;
    ASSERT_TRUE(SaveItems());

    TiXmlDocument written;
    {
        // SaveItems wrote the file unscrambled, so it is read in the same mode. The block ends the
        // setting before the next Start makes its own.
        ScopedXmlScrambling plain(false);
        ASSERT_TRUE(written.Parse(ReadBytes(savePath).c_str()));
    }
    // The root being the document's very first child means that nothing stands in front of it.
    EXPECT_EQ(written.FirstChild()->ToElement(), written.RootElement()) << "no XML declaration";
    EXPECT_STREQ(written.RootElement()->Value(), "item_save_file");
    EXPECT_STREQ(written.RootElement()->Attribute("version"), "1.6.1");

    // Wiping the globals means the coin values checked below can only come from the file. The save
    // pointer has to be set again before Start.
    ClearGameGlobals();
    g_globals.saveData = &save;
    Start();
    EXPECT_EQ(g_globals.coins, 12);
    EXPECT_EQ(g_globals.coinsTotal, 40);
    EXPECT_EQ(g_globals.levelStartCoins, 7);
    EXPECT_TRUE(Item("blade_ember").IsOwned());
    EXPECT_TRUE(Item("blade_ember").m_seen) << "equipping it showed it";
    EXPECT_EQ(Items().GetEquipped(kBladeKind), &Item("blade_ember"));
    // With no saved background the first one in the list is equipped, as on a fresh start.
    EXPECT_EQ(Items().GetEquipped(kBackgroundKind), &Item("bg_plain")) << "the locked one was left out";
}

TEST_F(InventoryTest, ADamagedFileLosesNothingThatCanBeRebuilt)
{
    // The same damage is tried twice: with a backup the coins come back, without one they are
    // lost, but the blade returns either way.
    struct Case {
        const char* label;
        bool keepBackup;
    };
    for (const Case& c : {Case{"with its backup", true}, Case{"without a backup", false}}) {
        SCOPED_TRACE(c.label);
        RemoveSaveFiles();
        // The first pass leaves the ember blade in the unlock list, which would make it owned too
        // early in the second.
        save.unlocked.clear();
        Start();
        g_globals.coins = 30;
        ASSERT_TRUE(SaveItems());
        ASSERT_TRUE(SaveItems());  // the first file becomes the backup
        if (!c.keepBackup)
            std::filesystem::remove(savePath + ".bak");
        // The XML breaks off inside an element. Its coins value of 5 differs from both expected
        // results, so a partial read would show up.
        WriteBytes(savePath, "<item_save_file coins=\"5\"><boughtItems><item name=");
        // The ember blade's unlock reached the save record but not the item file.
        save.unlocked[HashNameLower("blade_ember")] = UnlockRecord{"blade_ember", 0.0f};

        // Zeroed so that 30 can come from nowhere but the backup.
        g_globals.coins = 0;
        Start();
        EXPECT_TRUE(Item("blade_ember").IsOwned()) << "rebuilt from the unlock list";
        EXPECT_EQ(g_globals.coins, c.keepBackup ? 30 : 0);
        EXPECT_TRUE(std::filesystem::exists(savePath + ".corrupt")) << "the damaged file is kept aside";
        ASSERT_TRUE(SaveItems());
        // A later save must leave the copy set aside as it is, byte for byte.
        EXPECT_EQ(ReadBytes(savePath + ".corrupt"), "<item_save_file coins=\"5\"><boughtItems><item name=");
    }
}

TEST_F(EquipTest, BladesHandTheirLookToEverySlash)
{
    Start();
    EXPECT_EQ(look.trailTexture, "trail_plain.tex") << "the first blade is the default";
    EXPECT_EQ(look.particles, "sparks");
    EXPECT_FLOAT_EQ(look.settings.startThickness, 2.0f);
    EXPECT_FLOAT_EQ(look.settings.length, 1.5f);

    Items().Equip(&Item("blade_ember"), kBladeKind);
    // The ember blade lists two trail colours of its own, so these replace the item colour.
    ASSERT_EQ(look.colours.size(), 2u);
    EXPECT_EQ(look.colours[0].argb, 0xFFFF0000u);
    // It names no trail texture, and the plain blade's must not linger.
    EXPECT_EQ(look.trailTexture, "");

    // Equipping nothing resets the style and puts the trail settings back to their defaults, here
    // a start thickness of 1 instead of 2.
    Items().Equip(nullptr, kBladeKind);
    EXPECT_EQ(look.events.back(), "reset");
    EXPECT_FLOAT_EQ(look.settings.startThickness, 1.0f);
    EXPECT_EQ(Items().GetEquipped(kBladeKind), nullptr);
}

TEST_F(EquipTest, ManyTrailColoursAreCutToWhatASlashHolds)
{
    // Red runs from 0 to 19, giving twenty different colours. Those over the limit are dropped
    // while the blade itself stays usable.
    std::string colours;
    for (int i = 0; i < 20; ++i)
        colours += "<colour>" + std::to_string(i) + ",0,0,255</colour>";
    WriteData("<itemManagerFile><item type=\"SLASH_MODIFIER\" name=\"many\" title=\"t\"><description>d</description>"
              "<slashModInfo>" +
                  colours + "</slashModInfo></item></itemManagerFile>",
              kAchievements);
    Start();
    EXPECT_EQ(look.colours.size(), static_cast<std::size_t>(kMaxBladeColours));
}

TEST_F(EquipTest, BackgroundsKeepTheStartUpPictureThenLoadOnEveryEquip)
{
    // A name set beforehand makes HasGameBackground answer true, as if a picture had been loaded
    // before the items.
    look.background = "already_loaded";
    Start();
    EXPECT_EQ(look.background, "already_loaded") << "a start-up equip keeps the loaded background";
    // Equipping the same background twice must load it twice; no shortcut for an unchanged choice
    // is expected.
    Items().Equip(&Item("bg_dusk"), kBackgroundKind);
    Items().Equip(&Item("bg_dusk"), kBackgroundKind);
    Items().Equip(nullptr, kBackgroundKind);
    // Each of the three equips above adds one event, so the last three belong to them and earlier
    // ones do not matter.
    const std::vector<std::string> tail(look.events.end() - 3, look.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"background bg_dusk", "background bg_dusk", "background gb_game"}));
}

TEST_F(EquipTest, TheEquippedBladesSoundsStandInForTheDefaultOnes)
{
    SoundEffectPool pool;
    g_globals.soundEffectPool = &pool;
    // A slot whose free value is 0 is in use; its sound is identified by the hash of the cue name.
    auto playing = [&pool](const char* cue) {
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
            if (pool.Slot(i).free == 0 && pool.Slot(i).name == HashNameLower(cue))
                return true;
        }
        return false;
    };
    Start();
    // The result tells the caller whether the blade's sound replaces the default one: true means
    // the default must not play as well.
    EXPECT_TRUE(Items().PlaySwipeSound(1.0f));
    EXPECT_TRUE(playing("plain-swipe"));
    EXPECT_FALSE(Items().PlayImpactSound(0.5f)) << "no impact cues: the fruit's own play";
    // The volume comes first; the update after it is what gets the loop playing.
    Items().ApplyBladeLoopVolume(1.0f);
    Items().UpdateBladeSounds(0.1f);
    EXPECT_TRUE(playing("plain-hum"));

    Items().Equip(&Item("blade_ember"), kBladeKind);
    EXPECT_FALSE(playing("plain-hum")) << "the old blade's loop stops at once";
    // The ember blade's impact set has play_ontop, so its cue plays and the result is still false,
    // letting the fruit's sound play too.
    EXPECT_FALSE(Items().PlayImpactSound(0.5f)) << "played on top of the default";
    EXPECT_TRUE(playing("ember-hit"));
    EXPECT_TRUE(Items().PlaySwipeSound(1.0f));
    EXPECT_TRUE(playing("ember-swipe"));

    Items().Equip(nullptr, kBladeKind);
    EXPECT_FALSE(Items().PlaySwipeSound(1.0f)) << "no blade: the slash's own sound";
}

}  // namespace
