// The title's way to the dojo and its quit, straight from a fresh start: the
// title waits for the world to empty, so no wave may be thrown behind it.
#include "tests/game/app/WholeGameSteps.h"

#include "engine/app/SystemManager.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/ui/buttons/MenuButton.h"

#include <gtest/gtest.h>

namespace {

// The title settled for a few seconds, only its own fruit in the world.
void ReachTheSettledTitle(WholeGameSession& session)
{
    session.Start();
    ASSERT_TRUE(session.RunUntil(
        600, [] { return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown; }));
    session.Frames(180);
    ASSERT_EQ(EntityManager::GetInstance().CountOfType(kEntityFruit), 2u) << "only the new-game and dojo fruit";
}

TEST(TitleExits, TheDojoOpensFromAFreshStart)
{
    WholeGameSession session;
    ReachTheSettledTitle(session);
    session.SwipeAcross(g_globals.mainScreen->m_dojoButton->m_position);
    ASSERT_EQ(g_globals.mainScreen->m_state, MainScreen::kToDojo);
    EXPECT_TRUE(session.RunUntil(600, [] { return GameDriver::FindListed<DojoScreen>() != nullptr; }));
}

TEST(TitleExits, TheQuitBombEndsTheProgramFromAFreshStart)
{
    WholeGameSession session;
    ReachTheSettledTitle(session);
    session.SwipeAcross(g_globals.mainScreen->m_quitButton->m_position);
    ASSERT_EQ(g_globals.mainScreen->m_state, MainScreen::kQuitting);
    EXPECT_TRUE(session.RunUntil(600, [] { return !g_systemManager.IsRunning(); }));
}

// A round quit from the pause while its first wave is still to be thrown:
// the wave goes on behind the menus that come back, and the fruit it throws
// there wait below the screen, their clock stopped outside ARCADE, until a
// round starts. They are not in the world yet; the title must not wait for
// them to leave.
class TitleAfterARound : public WholeGameSteps {};

TEST_F(TitleAfterARound, FruitWaitingToBeThrownDoNotHoldUpTheDojo)
{
    m_session.Start();
    ASSERT_TRUE(TitleShown());
    auto* waiting = static_cast<Fruit*>(EntityManager::GetInstance().Create(kEntityFruit));
    ASSERT_NE(waiting, nullptr);
    waiting->Init(0, ScreenServices::GetInstance().FindFruitIndex("orange"), nullptr);
    waiting->m_position = Vector3{88.0f, -205.0f, 0.0f};
    waiting->SetThrowDelay(0.6f);
    m_session.Frames(kSeconds);
    ASSERT_GT(waiting->m_throwDelay, 0.0f) << "throws wait while the menus are up";

    m_session.SwipeAcross(g_globals.mainScreen->m_dojoButton->m_position);
    ASSERT_EQ(g_globals.mainScreen->m_state, MainScreen::kToDojo);
    EXPECT_TRUE(m_session.RunUntil(10 * kSeconds, [] { return GameDriver::FindListed<DojoScreen>() != nullptr; }))
        << "the title still waits for the world to empty";
}

}  // namespace
