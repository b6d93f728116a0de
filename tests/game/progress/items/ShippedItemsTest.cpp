// The items the pack ships, read back through the game's readers.
#include "engine/core/NameHash.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/sound/SoundManagerPC.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/items/SlashModInfo.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "tests/support/MountedPack.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Loads the real game data from the mounted pack and checks that whatever the items refer to
// exists. Nothing is written here, and the save record is empty, so items are judged as a new
// player would find them.
class ShippedItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the pack each later check would fail for the same reason, so the test stops
        // here.
        ASSERT_TRUE(m_pack.opened);
        ClearGameGlobals();
        g_globals.saveData = &m_save;
    }
    void TearDown() override
    {
        ItemManager::GetInstance().DeleteItems();
        AchievementManager::GetInstance()->Clear();
        UnloadStringTables();
        ClearGameGlobals();
    }

    static void Load(int language)
    {
        // The string tables come first because the item titles and descriptions are looked up in
        // them. The achievements follow, since the items' ownership depends on them.
        LoadStringTables(language, ReadStringTableFile);
        AchievementManager::GetInstance()->Load();
        ItemManager::GetInstance().Load();
    }

    // The pack's XML is stored scrambled, unlike the plain files other tests write.
    ScopedXmlScrambling m_scrambling{true};
    SaveData m_save;
    MountedPack m_pack;
};

// A missing key gives the placeholder text, not an empty one, so both have to be ruled out.
bool Found(const std::string& text) { return !text.empty() && text != "STRING NOT FOUND"; }

TEST_F(ShippedItemsTest, EveryItemHasItsTextsAndPicturesAndEachLockedOneARule)
{
    for (int language : {0, 2}) {
        SCOPED_TRACE(language);
        Load(language);
        const auto& items = ItemManager::GetInstance().GetItems();
        int blades = 0;
        int backgrounds = 0;
        for (const ItemInfo* item : items) {
            SCOPED_TRACE(item->m_name);
            (item->m_kind == kBladeKind ? blades : backgrounds) += 1;
            EXPECT_TRUE(Found(item->m_title));
            EXPECT_TRUE(Found(item->m_description));
            // A background has two pictures: the full one and a shop icon with the item_ prefix,
            // so a texture bg_x needs item_bg_x.tex as well. A blade's texture is its icon.
            const std::string icon =
                item->m_kind == kBackgroundKind ? "item_" + item->m_texture + ".tex" : item->m_texture + ".tex";
            EXPECT_FALSE(LocalisedTexturePath(icon.c_str()).empty()) << icon;
            if (item->m_kind == kBackgroundKind) {
                EXPECT_FALSE(LocalisedTexturePath((item->m_texture + ".tex").c_str()).empty());
            }
            if (item->IsLocked()) {
                // The item's name hash doubles as the achievement's key. A locked item without a
                // match could not be earned.
                EXPECT_TRUE(AchievementManager::GetInstance()->HasAchievement(item->m_nameHash))
                    << "nothing would ever unlock it";
                EXPECT_TRUE(Found(item->m_requirementText));
                // The singular text is optional; only one that is given has to resolve.
                if (!item->m_singularText.empty()) {
                    EXPECT_TRUE(Found(item->m_singularText));
                }
            }
            if (item->m_kind == kBladeKind) {
                const auto& blade = static_cast<const SlashModInfo&>(*item);
                // A blade may do without a trail texture, so an empty name is accepted.
                if (!blade.m_trailTexture.empty()) {
                    EXPECT_FALSE(LocalisedTexturePath(blade.m_trailTexture.c_str()).empty());
                }
            }
        }
        EXPECT_GE(blades, 3);
        EXPECT_GE(backgrounds, 2);
        // The first item in the list is equipped by default, so it must not cost anything.
        EXPECT_EQ(items.front()->m_cost, 0) << "the default blade is the player's from the start";
        // Items, achievements and string tables are unloaded so that the next language starts from
        // nothing. This also clears the globals, so the save record has to be set again.
        TearDown();
        g_globals.saveData = &m_save;
    }
}

TEST_F(ShippedItemsTest, EveryBladeCueIsInTheSoundBank)
{
    Load(0);
    // A set, because blades may share cues and each needs checking only once.
    std::set<std::string> cues;
    for (const ItemInfo* item : ItemManager::GetInstance().GetItems()) {
        if (item->m_kind != kBladeKind)
            continue;
        const auto& blade = static_cast<const SlashModInfo&>(*item);
        for (const SoundSet* set : {&blade.m_swipeSounds, &blade.m_impactSounds, &blade.m_comboSounds}) {
            for (int i = 0; i < set->CueCount(); ++i)
                cues.insert(set->CueName(i));
        }
        if (blade.m_loopSound.HasCue())
            cues.insert(blade.m_loopSound.CueName());
    }
    // These belong to the screen and not to any blade, so they are added by hand.
    for (const char* screenCue : {"equip-new-sword", "equip-new-wallpaper", "equip-locked", "equip-unlock"})
        cues.insert(screenCue);
    // Guards against a loop over too few cues passing without having checked much.
    ASSERT_GE(cues.size(), 10u);

    // In place before Init runs, and put back when the test ends.
    ScopedEnv audio("ZESTREL_AUDIO", "null");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The file system mounted below has no root of its own, so relative paths follow the working
    // directory. It is changed before Init and restored at the end.
    std::filesystem::current_path(ZESTREL_GAMEDATA_DIR);
    auto* disk = new Brimsel::FileSystem_Direct;
    disk->SetRoot(nullptr, true);
    FileSystemList::Mount(disk, 0, 0);
    auto& sound = Brimsel::SoundManagerPC::GetInstance();
    ASSERT_TRUE(sound.Init());
    for (const std::string& cue : cues) {
        // FindCue fills in both the bank and the index; only its answer matters here.
        Platform::SoundBank* bank = nullptr;
        std::uint16_t index = 0;
        EXPECT_TRUE(sound.FindCue(cue.c_str(), bank, index)) << cue;
    }
    sound.Shutdown();
    std::filesystem::current_path(previous);
}

}  // namespace
