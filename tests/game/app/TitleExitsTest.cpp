// The title's way to the dojo and its quit, straight from a fresh start: the
// title waits for the world to empty, so no wave may be thrown behind it.
#include "tests/game/app/WholeGameSession.h"

#include "engine/app/SystemManager.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/entities/EntityManager.h"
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

}  // namespace
