/*
 * Follows two earned achievements from their XML definitions to banners on a control list. Raising
 * a stat meets each one's total of 1, the save's unlock queue then adds banners to the list, and
 * the list's own update plays them and lets them go. The save, the achievement manager and the
 * banner maker are linked through globals and singletons, so the test sets those links up first
 * and undoes them at the end.
 */
#include "game/ui/overlays/NotificationBannerMaker.h"

#include "engine/core/NameHash.h"
#include "game/progress/achievements/AchievementManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/overlays/NotificationControl.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<const NotificationControl*> Banners(const ControlList& list)
{
    std::vector<const NotificationControl*> banners;
    list.ForEach([&](const HUDControl* control) {
        // The kind is checked first because the static cast does no check of its own.
        if (control->GetKind() == ControlKind::CONTROL_NOTIFICATION)
            banners.push_back(static_cast<const NotificationControl*>(control));
    });
    return banners;
}

}  // namespace

// Earned achievements reach the screen as banners, one after the other.
TEST(NotificationBannerMakerTest, UnlocksBecomeBannersInTheControlList)
{
    ClearGameGlobals();
    const ScopedXmlScrambling plain(false);
    TempFolder folder;
    WriteBytes(folder / AchievementManager::kFileName,
               R"(<achievementManagerFile>
                    <achievement id="01_games" name="a" score="5" total="1" type="SPECIFIC" specific_type="games"/>
                    <achievement id="blade_frost" name="b" total="1" type="SPECIFIC" specific_type="crits_total"/>
                  </achievementManagerFile>)");
    const MountedFolder mounted(folder.Path());
    SaveData save;
    g_globals.saveData = &save;
    AchievementManager& achievements = *AchievementManager::GetInstance();
    achievements.SetBannerMaker(&NotificationBannerMaker::GetInstance());
    achievements.Load();

    save.AddStat("games", HashNameLower("games"), 1, true, true);
    save.AddStat("crits_total", HashNameLower("crits_total"), 1, true, true);
    ControlList list;
    std::vector<int> stylesSeen;
    // 1000 steps of 0.01 s make 10 s, room for two banners shown one after the other.
    for (int frame = 0; frame < 1000; ++frame) {
        save.UpdateUnlockQueue(0.01f, &list);
        list.Update(0.01f);
        const auto banners = Banners(list);
        EXPECT_LE(banners.size(), 1u);
        for (const NotificationControl* banner : banners) {
            // A style is noted when it changes, so a banner staying up for many frames adds one
            // entry; two in a row of the same style would also read as one.
            if (stylesSeen.empty() || stylesSeen.back() != banner->m_style)
                stylesSeen.push_back(banner->m_style);
        }
    }
    EXPECT_EQ(stylesSeen, (std::vector<int>{1, 2}));
    EXPECT_EQ(save.GetUnlockState(HashNameLower("blade_frost")), 1);

    achievements.Clear();
    achievements.SetBannerMaker(nullptr);
    ClearGameGlobals();
}
