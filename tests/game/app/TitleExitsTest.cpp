// The title's way to the dojo and its quit, straight from a fresh start:
// the first wave's fruit wait in the world for the round, and the title must
// not wait for them to leave.
#include "tests/game/app/WholeGameSession.h"

#include "engine/app/SystemManager.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/entities/EntityManager.h"
#include "game/ui/buttons/MenuButton.h"

#include <gtest/gtest.h>

namespace {

// The title settled, with the first wave's fruit queued behind it.
void ReachTheSettledTitle(WholeGameSession& session)
{
    session.Start();
    ASSERT_TRUE(session.RunUntil(
        600, [] { return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown; }));
    session.Frames(180);
    ASSERT_GT(EntityManager::GetInstance().CountOfType(kEntityFruit), 2u) << "the menu fruit and the queued wave";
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
