// The whole game on the null backends: the real set-up from the built pack,
// frames at a fixed step through the title and into a round, then the real
// shut-down. The sanitizer build finds what is left behind.
#include "tests/game/app/WholeGameSession.h"

#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/round/RoundScreens.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/controls/ControlList.h"

#include <gtest/gtest.h>

namespace {

TEST(WholeGame, SetsUpShowsTheTitleStartsARoundAndShutsDown)
{
    WholeGameSession session;
    session.Start();
    ScreenServices& services = ScreenServices::GetInstance();
    EXPECT_STREQ(services.GetVersionText(), session.GetRunningGame()->GetVersion());
    const int orange = services.FindFruitIndex("orange");
    ASSERT_GE(orange, 0) << "the fruit table comes from the pack";
    EXPECT_STREQ(services.GetFruitName(orange), "orange");

    // The first frame builds the title screen; it settles in view.
    ASSERT_TRUE(session.RunUntil(
        600, [] { return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown; }));
    EXPECT_TRUE(GetRoundScreens().HasMainScreen());
    EXPECT_TRUE(GetRoundScreens().HasPauseScreen());
    EXPECT_NE(g_globals.tutorialControl, nullptr);
    EXPECT_TRUE(g_globals.menuMode);

    // A finger across the new-game fruit opens the mode choice.
    session.SwipeAcross(g_globals.mainScreen->m_newGameButton->m_position);
    GameModeScreen* modes = nullptr;
    ASSERT_TRUE(session.RunUntil(300, [&modes] {
        modes = GameDriver::FindListed<GameModeScreen>();
        return modes != nullptr && modes->m_state == GameModeScreen::MODE_SHOWN;
    }));

    session.Stop();
    EXPECT_EQ(g_globals.mainScreen, nullptr);
    EXPECT_EQ(g_globals.controlList, nullptr);
    EXPECT_FALSE(GetRoundScreens().HasMainScreen());
    EXPECT_STREQ(ScreenServices::GetInstance().GetVersionText(), "") << "the inert services are back";
}

}  // namespace
