// The whole game on the null backends: the real set-up from the built pack,
// frames at a fixed step through the title and into a round, then the real
// shut-down. The sanitizer build finds what is left behind.
#include "engine/core/GameRandom.h"
#include "engine/render/DisplayManager.h"
#include "game/app/FrameStateDriver.h"
#include "game/app/Game.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/round/RoundScreens.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Runs frames as the main loop does until done says so or the frames run out.
bool RunFramesUntil(Game& game, int frames, const std::function<bool()>& done)
{
    Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    for (int i = 0; i < frames; ++i) {
        game.Update(kStep);
        display.BeginFrame();
        game.Render(kStep);
        display.EndFrame();
        if (done())
            return true;
    }
    return false;
}

TEST(WholeGame, SetsUpShowsTheTitleStartsARoundAndShutsDown)
{
    TempFolder saves;
    const ScopedEnv saveHome("XDG_DATA_HOME", saves.Path().c_str());
    const ScopedValue<GameGlobals> globals(g_globals);
    const ScopedValue<FrameStateDriver> driver(g_frameStateDriver);
    const std::filesystem::path startFolder = std::filesystem::current_path();
    std::filesystem::current_path(ZESTREL_GAMEDATA_DIR);
    ResetFrameStateDriver();

    Game* game = GetGame();
    game->MountFileSystems(nullptr, nullptr);
    game->Init(0, nullptr);
    // The set-up seeds from the clock; the run should not depend on it.
    GlobalRandom.Seed(1234);
    ScreenServices& services = ScreenServices::GetInstance();
    EXPECT_STREQ(services.GetVersionText(), game->GetVersion());
    const int orange = services.FindFruitIndex("orange");
    ASSERT_GE(orange, 0) << "the fruit table comes from the pack";
    EXPECT_STREQ(services.GetFruitName(orange), "orange");

    // The first frame builds the title screen; it settles in view.
    ASSERT_TRUE(RunFramesUntil(*game, 600, [] {
        return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown;
    }));
    EXPECT_TRUE(GetRoundScreens().HasMainScreen());
    EXPECT_TRUE(GetRoundScreens().HasPauseScreen());
    EXPECT_NE(g_globals.tutorialControl, nullptr);
    EXPECT_TRUE(g_globals.menuMode);

    // A round asked for by a screen takes the title away and lets play run.
    services.StartRound();
    ASSERT_TRUE(RunFramesUntil(*game, 300, [] { return g_globals.mainScreen->m_state == MainScreen::kInPlay; }));
    EXPECT_FALSE(g_globals.menuMode);
    RunFramesUntil(*game, 200, [] { return false; });

    game->Shutdown();
    EXPECT_EQ(g_globals.mainScreen, nullptr);
    EXPECT_EQ(g_globals.controlList, nullptr);
    EXPECT_FALSE(GetRoundScreens().HasMainScreen());
    EXPECT_STREQ(ScreenServices::GetInstance().GetVersionText(), "") << "the inert services are back";
    DestroyGame();
    std::filesystem::current_path(startFolder);
}

}  // namespace
