/*
 * Runs the dojo's set-up and shut-down against the built pack and checks what each of them leaves
 * in shared state. Scrambling is switched on and the pack opened before anything is loaded, and
 * the save data is in the globals before set-up runs. Set-up has to fill the inventory, equip a
 * blade and load the pictures; shut-down has to leave the inventory empty and the pictures gone.
 */
#include "game/menus/dojo/DojoSetup.h"

#include "engine/files/ScrambleTable.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/play/blade/BladeStyle.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/items/GameBackground.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(DojoSetupTest, TheShippedInventoryEquipsItsDefaultsAndTheScreensFindTheirPictures)
{
    ScopedXmlScrambling scrambling(true);
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    ClearGameGlobals();
    SaveData save;
    g_globals.saveData = &save;
    AchievementManager::GetInstance()->Load();

    SetUpDojo();
    ItemManager& items = ItemManager::GetInstance();
    ASSERT_FALSE(items.GetItems().empty());
    const ItemInfo* blade = items.GetEquipped(kBladeKind);
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(GetBladeStyle().keys[0].argb, blade->m_colour.argb) << "the default blade's look is on every slash";
    EXPECT_NE(GetGameBackground(), nullptr) << "the default background is loaded";
    EXPECT_NE(DojoScreen::s_mentorTexture, nullptr);
    EXPECT_NE(ShopScreen::s_backgroundTexture, nullptr);

    ShutDownDojo();
    // The manager is a singleton that outlives the dojo, so the reference taken after set-up still
    // holds and only its list is empty.
    EXPECT_TRUE(items.GetItems().empty());
    EXPECT_EQ(GetGameBackground(), nullptr);
    EXPECT_EQ(ShopScreen::s_backgroundTexture, nullptr);
    AchievementManager::GetInstance()->Clear();
    ClearGameGlobals();
}

}  // namespace
