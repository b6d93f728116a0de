// The game's set-up with the shipped data pack and its tear-down. The
// sanitizer build checks at exit that the cycle left nothing behind.
#include "game/app/Game.h"

#include "engine/files/XmlFile.h"
#include "game/menus/dojo/BladeSoundService.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/services/PlayServices.h"
#include "game/progress/items/GameBackground.h"
#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemKind.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The cast yields null when the service behind GetProgressService is of another type, so the same
// call shows the handler in place after Init and gone after the tear-down.
bool BladeSoundsAnswer() { return dynamic_cast<BladeSoundService*>(&GetProgressService()) != nullptr; }

TEST(GameSetup, PutsTheDojoCameraAndNetworkHandlersInPlaceAndTakesThemDownAgain)
{
    // First local declared, so the last destroyed: it outlives every check and both tear-down
    // calls below.
    const ScopedValue<GameGlobals> globals(g_globals);
    const ScopedEnv english("LC_ALL", "en_US.UTF-8");
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(ZESTREL_GAMEDATA_DIR);  // where the pack lies
    Game* game = GetGame();
    game->Init(0, nullptr);

    // Fatal, since the lines below read through this pointer.
    ASSERT_NE(g_globals.saveData, nullptr);
    EXPECT_NE(g_globals.camera, nullptr);
    EXPECT_NE(g_globals.backIconTexture, nullptr);
    ItemManager& items = ItemManager::GetInstance();
    EXPECT_FALSE(items.GetItems().empty());
    EXPECT_NE(items.GetEquipped(kBladeKind), nullptr);
    EXPECT_NE(GetGameBackground(), nullptr);
    EXPECT_TRUE(BladeSoundsAnswer());

    // The peer-to-peer session starts cancelled; a post counts only when it
    // went through.
    EXPECT_TRUE(g_globals.saveData->p2pCancelled);
    EXPECT_FALSE(g_globals.p2pSessionActive);
    Brimsel::NetworkManager& network = Brimsel::NetworkManager::GetInstance();
    // A result of 1 must leave the count at 0, and the 0 sent next raises it to 1: zero is the
    // result that counts as a post.
    network.GetPostResultDelegate().Invoke(1);
    EXPECT_EQ(g_globals.saveData->GetStatByName("twitterbook_posts"), 0);
    network.GetPostResultDelegate().Invoke(0);
    EXPECT_EQ(g_globals.saveData->GetStatByName("twitterbook_posts"), 1);
    // Raised by hand so that its fall to false can only come from the delegate's handler.
    g_globals.p2pSessionActive = true;
    network.GetP2PCancelledDelegate().Invoke(false, false);
    EXPECT_FALSE(g_globals.saveData->p2pCancelled);
    EXPECT_FALSE(g_globals.p2pSessionActive);

    TearDownGame();
    EXPECT_EQ(g_globals.camera, nullptr);
    EXPECT_EQ(g_globals.backIconTexture, nullptr);
    // The reference was taken before the tear-down: the manager itself stays, and only its list is
    // emptied.
    EXPECT_TRUE(items.GetItems().empty());
    EXPECT_EQ(GetGameBackground(), nullptr);
    EXPECT_FALSE(BladeSoundsAnswer());
    DestroyGame();
    std::filesystem::current_path(started);
}

// The blade equipped at the last visit cuts with its own look from the
// first frame on: the blade look is reset before the items equip theirs.
TEST(GameSetup, StartsWithTheLookOfTheSavedBlade)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    std::string itemSave;
    ASSERT_TRUE(BuildSavePath(ItemManager::kSaveFile, itemSave));
    {
        // This and the mounted folder last only to the end of the block, so both are gone before
        // Init runs.
        const ScopedXmlScrambling scrambling(true);
        MountedFolder absolutePaths("", false);
        TiXmlDocument document;
        // TinyXML's LinkEndChild hands each element to its parent, so the document frees the whole
        // tree and nothing here is deleted by hand.
        auto* root = new TiXmlElement("item_save_file");
        auto* equipped = new TiXmlElement("equippedItems");
        auto* blade = new TiXmlElement("item");
        blade->SetAttribute("name", "blade_ember");
        equipped->LinkEndChild(blade);
        root->LinkEndChild(equipped);
        document.LinkEndChild(root);
        ASSERT_TRUE(SaveFile(document, itemSave.c_str()));
    }
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(ZESTREL_GAMEDATA_DIR);
    GetGame()->Init(0, nullptr);

    const ItemInfo* blade = ItemManager::GetInstance().GetEquipped(kBladeKind);
    // Fatal, because the name is read through the pointer next.
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->m_name, "blade_ember");
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::LERP);
    EXPECT_EQ(GetBladeStyle().keyCount, 3) << "the blade's three trail colours";

    TearDownGame();
    DestroyGame();
    std::filesystem::current_path(started);
    // Left in place, the file would have later runs start with this blade equipped.
    std::filesystem::remove(itemSave);
}

}  // namespace
