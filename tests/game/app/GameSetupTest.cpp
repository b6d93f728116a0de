// The game's set-up with the shipped data pack and its tear-down. The
// sanitizer build checks at exit that the cycle left nothing behind.
#include "game/app/Game.h"

#include "engine/app/DialogManager.h"
#include "game/menus/dojo/BladeSoundService.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/PlayServices.h"
#include "game/progress/items/GameBackground.h"
#include "game/progress/items/ItemKind.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/network/NetworkManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

bool BladeSoundsAnswer() { return dynamic_cast<BladeSoundService*>(&GetProgressService()) != nullptr; }

TEST(GameSetup, PutsTheDojoCameraAndNetworkHandlersInPlaceAndTakesThemDownAgain)
{
    const ScopedValue<GameGlobals> globals(g_globals);
    const ScopedEnv english("LC_ALL", "en_US.UTF-8");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(ZESTREL_GAMEDATA_DIR);  // where the pack lies
    Game* game = GetGame();
    game->Init(0, nullptr);

    ASSERT_NE(g_globals.saveData, nullptr);
    EXPECT_NE(g_globals.camera, nullptr);
    EXPECT_NE(g_globals.backIconTexture, nullptr);
    ItemManager& items = ItemManager::GetInstance();
    EXPECT_FALSE(items.GetItems().empty());
    EXPECT_NE(items.GetEquipped(kBladeKind), nullptr);
    EXPECT_NE(GetGameBackground(), nullptr);
    EXPECT_TRUE(BladeSoundsAnswer());
    const ParticleManager& particles = ParticleManager::GetInstance();
    EXPECT_FALSE(particles.GetDefinitions().emitters.empty());

    // The peer-to-peer session starts cancelled; a post counts only when it
    // went through.
    EXPECT_TRUE(g_globals.saveData->p2pCancelled);
    EXPECT_FALSE(g_globals.p2pSessionActive);
    Brimsel::NetworkManager& network = Brimsel::NetworkManager::GetInstance();
    network.GetPostResultDelegate().Invoke(1);
    EXPECT_EQ(g_globals.saveData->GetStatByName("twitterbook_posts"), 0);
    network.GetPostResultDelegate().Invoke(0);
    EXPECT_EQ(g_globals.saveData->GetStatByName("twitterbook_posts"), 1);
    g_globals.p2pSessionActive = true;
    network.GetP2PCancelledDelegate().Invoke(false, false);
    EXPECT_FALSE(g_globals.saveData->p2pCancelled);
    EXPECT_FALSE(g_globals.p2pSessionActive);

    // No dialog can be shown here: the choice of network is asked for, and
    // no answer ever comes, so nothing changes and nothing waits.
    network.AskPreferredNetwork();
    EXPECT_EQ(network.GetPreferredNetwork(), 1);
    EXPECT_EQ(g_globals.saveData->GetStatByName("preferredNetwork"), 0);
    EXPECT_EQ(Brimsel::DialogManager::GetInstance().QueuedCount(), 0u);

    TearDownGame();
    EXPECT_TRUE(particles.GetDefinitions().emitters.empty()) << "the particles are shut down";
    EXPECT_EQ(g_globals.camera, nullptr);
    EXPECT_EQ(g_globals.backIconTexture, nullptr);
    EXPECT_TRUE(items.GetItems().empty());
    EXPECT_EQ(GetGameBackground(), nullptr);
    EXPECT_FALSE(BladeSoundsAnswer());
    DestroyGame();
    std::filesystem::current_path(started);
}

}  // namespace
