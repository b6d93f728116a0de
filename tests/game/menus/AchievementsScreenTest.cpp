// The achievements screen over the shipped achievement list: one row per
// listed achievement, the points won out of those available, the locked
// tap and the way back through the back bomb.
#include "game/menus/dojo/AchievementsScreen.h"
#include "engine/core/NameHash.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/ui/widgets/ScrollingMenu.h"
#include "tests/game/menus/MenuTestSupport.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// Gives each test the shipped achievements and a menu scene, with m_listed as the expected rows in
// the order of the manager's ids. Its pointers come from the manager, which TearDown clears, so
// they are for use inside a test body only.
class AchievementsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);
        LoadStringTables(0, ReadStringTableFile);
        AchievementManager::GetInstance()->Load();
        AchievementsScreen::LoadTextures();
        // Ids that Find does not know and achievements that are not listed are left out, so the
        // row count and the point totals are measured against the listed ones alone.
        for (const std::uint32_t id : AchievementManager::GetInstance()->GetIds()) {
            const Achievement* achievement = AchievementManager::GetInstance()->Find(id);
            if (achievement && achievement->IsListed())
                m_listed.push_back(achievement);
        }
        // One achievement is to be won while the front row stays locked, which takes at least two.
        ASSERT_GE(m_listed.size(), 2u);
    }
    void TearDown() override
    {
        AchievementsScreen::UnloadTextures();
        AchievementManager::GetInstance()->Clear();
        UnloadStringTables();
    }
    // The opener joins the list ahead of the screen, so a test can check that both are gone after
    // the back bomb. Init comes last, once the screen is in the list.
    AchievementsScreen* Open()
    {
        m_opener = new HUDControl;
        m_scene.list.List().Add(m_opener);
        auto* screen = new AchievementsScreen(m_opener);
        m_scene.list.List().Add(screen);
        screen->Init();
        return screen;
    }

    // Members are built from here downwards and destroyed in reverse, so the pack and the
    // scrambling setting are there before the scene and outlast it.
    MountedPack m_pack;
    ScopedXmlScrambling m_scrambling{true};
    MenuScene m_scene;
    std::vector<const Achievement*> m_listed;
    HUDControl* m_opener = nullptr;
};

TEST_F(AchievementsScreenTest, ListsEveryListedAchievementAndCountsTheQueuedAsWon)
{
    // Queued for its banner but not yet moved over: already won.
    const Achievement* won = m_listed[1];
    m_scene.save.QueueUnlock(won->m_id.c_str(), won->m_idHash);
    std::uint32_t total = 0;
    for (const Achievement* achievement : m_listed)
        total += static_cast<std::uint32_t>(achievement->m_score);

    // The unlock is queued before this call and no frame is asked for after it: the rows and both
    // point sums must be complete when Init returns.
    AchievementsScreen* screen = Open();
    ASSERT_NE(screen->m_menu, nullptr);
    EXPECT_EQ(screen->m_menu->GetItemCount(), static_cast<int>(m_listed.size()));
    EXPECT_EQ(screen->m_totalPoints, total);
    EXPECT_EQ(screen->m_unlockedPoints, static_cast<std::uint32_t>(won->m_score));
    auto* first = static_cast<AchievementListItem*>(screen->m_menu->m_items.front());
    EXPECT_TRUE(first->m_firstRow);
    EXPECT_EQ(first->m_icon.Get(), AchievementsScreen::LockedIcon().Get());
    EXPECT_TRUE(static_cast<AchievementListItem*>(screen->m_menu->m_items.back())->m_lastRow);
}

TEST_F(AchievementsScreenTest, ALockedRowShakesOnATapAndTheBombLeavesWithTheDojo)
{
    AchievementsScreen* screen = Open();
    ASSERT_TRUE(m_scene.FramesUntil([&] { return screen->m_state == AchievementsScreen::ACHIEVEMENTS_SHOWN; }));
    m_scene.Frames(5);
    auto* first = static_cast<AchievementListItem*>(screen->m_menu->m_items.front());
    // The resting row fills the middle band of the list column.
    m_scene.Tap(Vector3{screen->m_menu->m_position.x, 0.0f, 0.0f});
    EXPECT_EQ(m_scene.cues.Count("equip-locked"), 1);
    EXPECT_GT(first->m_shakeTime, 0.0f);

    ASSERT_NE(screen->m_backButton, nullptr);
    m_scene.Swipe(screen->m_backButton->m_position);
    EXPECT_EQ(screen->m_state, AchievementsScreen::ACHIEVEMENTS_LEAVING);
    ASSERT_TRUE(m_scene.FramesUntil([&] { return !m_scene.list.List().Contains(screen); }));
    // The opener and the menu get one more frame after the screen has left; by then neither may
    // remain.
    m_scene.Frame();
    EXPECT_FALSE(m_scene.list.List().Contains(m_opener));
    EXPECT_EQ(m_scene.Find<ScrollingMenu>(), nullptr);
}

}  // namespace
