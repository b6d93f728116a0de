// A player's whole visit, through fingers on the touch screen only: the
// title, the mode choice, two CLASSIC rounds (the second by retry) played to
// game over, back to the title, the dojo's shop where another blade is
// equipped, and back to the title; then the game is stopped, its files are
// read from the save folder, and a second start finds the best score and
// the blade again.
#include "tests/game/app/WholeGameSteps.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/XmlFile.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/ShopListItem.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemKind.h"
#include "game/progress/items/ItemManager.h"
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/progress/scores/BestScore.h"
#include "game/progress/scores/HighScoreTable.h"
#include "game/shared/GameMode.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/widgets/ScrollingMenu.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;

constexpr const char* kBlade = "blade_ember";

class WholeGameFlow : public WholeGameSteps {
protected:
    // A returning player: an earlier visit unlocked one blade besides the
    // plain one, written by the game's own save writer.
    void SeedUnlockedBlade()
    {
        ASSERT_EQ(std::filesystem::path(GetSaveFilePath()).parent_path(), m_session.SaveFolder())
            << "an earlier test of this process fixed the save path for the run; run the tests one by one, as "
               "ctest does";
        const ScopedXmlScrambling scrambling(true);
        MountedFolder absolutePaths("", false);
        SaveData earlier;
        earlier.unlocked[HashNameLower(kBlade)] = UnlockRecord{kBlade, 0.0f};
        ASSERT_TRUE(earlier.Save(GetGame()->GetVersion()));
    }

    // Cuts fruit in flight until the score has risen by several cuts.
    AssertionResult CutSomeFruit(int cuts)
    {
        int made = 0;
        for (int attempt = 0; attempt < 60 * kSeconds && made < cuts; ++attempt) {
            if (!RoundInPlay())
                return AssertionFailure() << "the round ended after " << made << " cuts";
            const int before = g_globals.score;
            if (SwipeThroughFruit() == 0)
                continue;
            if (g_globals.score > before)
                ++made;
        }
        if (made < cuts)
            return AssertionFailure() << "only " << made << " of " << cuts << " fruit were cut";
        return AssertionSuccess();
    }

    // Lets the fruit fall until the misses end the round, then waits for the
    // results with their retry fruit and quit bomb.
    AssertionResult MissUntilGameOver()
    {
        if (!m_session.RunUntil(120 * kSeconds, [] { return g_globals.gameOverScreen != nullptr; }))
            return AssertionFailure() << "no game over after two minutes of missed fruit (misses "
                                      << int{g_globals.misses} << ")";
        if (g_globals.misses < 3)
            return AssertionFailure() << "the round ended after " << int{g_globals.misses} << " misses, not three";
        return ResultsOffered(20 * kSeconds);
    }

    AssertionResult OpenShop()
    {
        m_session.SwipeAcross(g_globals.mainScreen->m_dojoButton->m_position);
        DojoScreen* dojo = nullptr;
        const bool dojoShown = m_session.RunUntil(20 * kSeconds, [&dojo] {
            dojo = GameDriver::FindListed<DojoScreen>();
            return dojo != nullptr && dojo->m_state == DojoScreen::DOJO_SHOWN && ReadyToCut(dojo->m_shopButton);
        });
        if (!dojoShown)
            return AssertionFailure() << "cutting the dojo fruit never opened the dojo (title state "
                                      << g_globals.mainScreen->m_state << ", dojo " << (dojo ? dojo->m_state : -1)
                                      << ", fruit listed " << EntityManager::GetInstance().CountOfType(kEntityFruit)
                                      << ")";
        m_session.SwipeAcross(dojo->m_shopButton->m_position);
        const bool shopShown = m_session.RunUntil(20 * kSeconds, [] {
            const ShopScreen* shop = GameDriver::FindListed<ShopScreen>();
            return shop != nullptr && shop->m_state == ShopScreen::SHOP_READY && ReadyToCut(shop->m_backButton);
        });
        if (!shopShown)
            return AssertionFailure() << "cutting the shop fruit never opened the shop";
        return AssertionSuccess();
    }

    // Taps the blade's row, waits for it to rest in the band with its equip
    // fruit, and cuts that fruit.
    AssertionResult EquipBlade(const char* name)
    {
        ShopScreen* shop = GameDriver::FindListed<ShopScreen>();
        const ShopListItem* row = RowOf(*shop, name);
        if (row == nullptr)
            return AssertionFailure() << "the shop lists no " << name;
        m_session.Tap(Vector3{shop->m_list->m_position.x, row->m_position.y, 0.0f});
        const bool offered = m_session.RunUntil(10 * kSeconds, [shop, row] {
            return shop->m_selectedRow == row && shop->m_list->m_settled && ReadyToCut(shop->m_equipButton);
        });
        if (!offered)
            return AssertionFailure() << "tapping the row of " << name << " never offered its equip fruit";
        m_session.SwipeAcross(shop->m_equipButton->m_position);
        if (!m_session.RunUntil(5 * kSeconds, [name] { return EquippedBladeIs(name); }))
            return AssertionFailure() << "cutting the equip fruit did not equip " << name;
        return AssertionSuccess();
    }

    AssertionResult LeaveShop()
    {
        m_session.SwipeAcross(GameDriver::FindListed<ShopScreen>()->m_backButton->m_position);
        if (!m_session.RunUntil(20 * kSeconds, [] {
                return GameDriver::FindListed<ShopScreen>() == nullptr &&
                    GameDriver::FindListed<DojoScreen>() == nullptr;
            }))
            return AssertionFailure() << "cutting the shop's back bomb never closed the shop and the dojo";
        return TitleShown();
    }

    static bool EquippedBladeIs(const char* name)
    {
        const ItemInfo* blade = ItemManager::GetInstance().GetEquipped(kBladeKind);
        return blade != nullptr && blade->m_name == name;
    }

    static const ShopListItem* RowOf(const ShopScreen& shop, const char* name)
    {
        for (const ScrollingMenuItem* item : shop.m_list->m_items) {
            const auto* row = static_cast<const ShopListItem*>(item);
            if (row->m_item != nullptr && row->m_item->m_name == name)
                return row;
        }
        return nullptr;
    }
};

TEST_F(WholeGameFlow, APlayerPlaysRetriesShopsAndFindsItAllAgainAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(SeedUnlockedBlade());
    ASSERT_NO_FATAL_FAILURE(m_session.Start());
    ASSERT_TRUE(TitleShown());
    ASSERT_FALSE(EquippedBladeIs(kBlade)) << "the plain blade is equipped at first";

    // The first round: a few cuts, then the fruit fall.
    ASSERT_TRUE(OpenModeChoice());
    ASSERT_TRUE(StartRound("watermelon", GameMode::CLASSIC));
    ASSERT_TRUE(CutSomeFruit(3));
    ASSERT_TRUE(MissUntilGameOver());
    const int firstScore = g_globals.score;
    EXPECT_GT(firstScore, 0);
    const HighScoreList* list =
        HighScoreTable::GetInstance().PeekList(GameMode::CLASSIC, HighScoreTable::kOwnScoresType);
    ASSERT_NE(list, nullptr) << "the finished round made no score list";
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_EQ(list->m_entries[0].m_score, firstScore);
    EXPECT_TRUE(list->m_entries[0].m_isDefaultPlayer);
    EXPECT_EQ(GetBestScore(), firstScore);

    // Retry: the second round from the game-over screen.
    ASSERT_TRUE(Retry());
    ASSERT_TRUE(CutSomeFruit(1));
    ASSERT_TRUE(MissUntilGameOver());
    const int secondScore = g_globals.score;
    const int best = std::max(firstScore, secondScore);
    EXPECT_EQ(GetBestScore(), best);
    EXPECT_EQ(g_globals.saveData->GetStatByName("games"), 2);

    // Back to the title, into the shop, another blade, back out.
    ASSERT_TRUE(QuitToTitle());
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(EquipBlade(kBlade));
    ASSERT_TRUE(LeaveShop());

    m_session.Stop();
    for (const char* name : {"VaradoZuziRO.xml", "ItemSave.xml", "ZLSystemSave.xml"})
        EXPECT_TRUE(std::filesystem::is_regular_file(m_session.SaveFolder() / name)) << name << " was not saved";
    for (const auto& entry : std::filesystem::directory_iterator(m_session.SaveFolder())) {
        const std::string file = entry.path().filename().string();
        EXPECT_EQ(file.find(".tmp"), std::string::npos) << file << " was left half written";
        EXPECT_EQ(file.find(".corrupt"), std::string::npos) << file << ": a save did not read back";
    }
    TiXmlDocument record;
    ASSERT_TRUE(ReadSave("VaradoZuziRO.xml", record));
    const TiXmlElement* saveFile = record.FirstChildElement("save_file");
    ASSERT_NE(saveFile, nullptr);
    int savedBest = -1;
    EXPECT_EQ(saveFile->QueryIntAttribute("CLASSIChighscore", &savedBest), TIXML_SUCCESS);
    EXPECT_EQ(savedBest, best);
    EXPECT_EQ(SavedLifetimeStat(*saveFile, "games"), 2);
    EXPECT_EQ(saveFile->FirstChildElement("state"), nullptr) << "no round was left to resume";
    TiXmlDocument items;
    ASSERT_TRUE(ReadSave("ItemSave.xml", items));
    const TiXmlElement* equipped = items.FirstChildElement("item_save_file")->FirstChildElement("equippedItems");
    ASSERT_NE(equipped, nullptr);
    const TiXmlElement* firstEquipped = equipped->FirstChildElement("item");
    ASSERT_NE(firstEquipped, nullptr);
    EXPECT_STREQ(firstEquipped->Attribute("name"), kBlade);
    TiXmlDocument settings;
    ASSERT_TRUE(ReadSave("ZLSystemSave.xml", settings));
    EXPECT_NE(settings.FirstChildElement("save_file"), nullptr);

    // The next start in the same folder: the title, no round to resume.
    ASSERT_NO_FATAL_FAILURE(m_session.Start());
    ASSERT_TRUE(TitleShown());
    EXPECT_TRUE(g_globals.menuMode);
    EXPECT_EQ(g_globals.gameOverScreen, nullptr);
    EXPECT_EQ(g_globals.saveData->modeHighScores[GameMode::CLASSIC], best);
    EXPECT_TRUE(EquippedBladeIs(kBlade));
    // The slashes take the blade's look: its three trail colours, blended.
    EXPECT_EQ(GetBladeStyle().mode, BladeColourMode::LERP);
    EXPECT_EQ(GetBladeStyle().keyCount, 3);
    EXPECT_FLOAT_EQ(GetBladeShape().startThickness, 1.3f);
    EXPECT_EQ(g_globals.saveData->GetStatByName("games"), 2);
}

}  // namespace
