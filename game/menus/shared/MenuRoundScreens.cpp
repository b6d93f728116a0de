/*
 * Adds the menu screens to the HUD's round screens and gives the round one interface through which
 * to query and steer them. New screens go into the shared control list, while g_globals keeps
 * direct pointers to the title, tutorial and game-over controls; the pause screen is reached
 * through its own GetInstance. The queries and setters accept a missing screen: they answer -1,
 * zero, false or a default snapshot, or do nothing.
 */
#include "game/menus/shared/MenuRoundScreens.h"

#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/pause/PauseScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/overlays/TutorialControl.h"

namespace {

MenuRoundScreens g_menuScreens;

}  // namespace

void MenuRoundScreens::CreateControls()
{
    // The base call comes first because the list is dereferenced right after it with no null test.
    HudRoundScreens::CreateControls();
    ControlList& list = *g_globals.controlList;

    // The title screen outlives every clearing of the list: it drives the
    // menu slide for the whole run.
    auto* title = new MainScreen;
    title->Init();
    title->m_persistent = true;
    g_globals.mainScreen = title;
    auto* pause = new PauseScreen;
    pause->Init();
    auto* tutorial = new TutorialControl;
    g_globals.tutorialControl = tutorial;
    tutorial->Init();

    list.Add(title);
    list.Add(pause);
    list.Add(tutorial);
}

void MenuRoundScreens::DestroyControls()
{
    if (g_globals.controlList != nullptr)
        g_globals.controlList->DestroyAll();
    // The title goes after the list is emptied, because its buttons carry removal callbacks bound
    // to it and it has to exist while they are destroyed.
    delete g_globals.mainScreen;
    g_globals.mainScreen = nullptr;
    g_globals.tutorialControl = nullptr;
    HudRoundScreens::DestroyControls();
}

bool MenuRoundScreens::HasMainScreen() { return g_globals.mainScreen != nullptr; }

std::int32_t MenuRoundScreens::GetMainScreenState()
{
    // -1 matches no MainScreen state, so callers can tell a missing title from kEntering, which is
    // 0.
    return g_globals.mainScreen != nullptr ? g_globals.mainScreen->m_state : -1;
}

void MenuRoundScreens::SetMainScreenState(std::int32_t state)
{
    if (g_globals.mainScreen != nullptr)
        g_globals.mainScreen->m_state = state;
}

void MenuRoundScreens::SetMainScreenStateTime(float time)
{
    // The title reads this timer only in kEntering, where a positive value holds the menu back
    // until it has run down.
    if (g_globals.mainScreen != nullptr)
        g_globals.mainScreen->m_holdTimer = time;
}

void MenuRoundScreens::MoveMainScreenAway()
{
    // The offset lasts only in states that don't place the title, such as kInPlay; in kShown the
    // next Update puts it back.
    if (g_globals.mainScreen != nullptr)
        g_globals.mainScreen->m_position = Vector3{-1000.0f, 1000.0f, -1000.0f};
}

bool MenuRoundScreens::HasPauseScreen() { return PauseScreen::GetInstance() != nullptr; }

void MenuRoundScreens::OpenPauseMenu()
{
    if (PauseScreen* pause = PauseScreen::GetInstance()) {
        pause->m_state = PauseScreen::PAUSE_PAUSED;
        // Full presence is set together with the state, so GetPauseScreenFade returns 1 at once.
        pause->m_presence = 1.0f;
    }
}

std::int32_t MenuRoundScreens::GetPauseScreenState()
{
    const PauseScreen* pause = PauseScreen::GetInstance();
    return pause != nullptr ? pause->m_state : -1;
}

float MenuRoundScreens::GetPauseScreenFade()
{
    const PauseScreen* pause = PauseScreen::GetInstance();
    return pause != nullptr ? pause->m_presence : 0.0f;
}

void MenuRoundScreens::ShowGameOver(std::int32_t reason, float delay, const std::array<std::int32_t, 4>& slots)
{
    if (g_globals.controlList == nullptr)
        return;
    auto* screen = new GameOverScreen(reason, delay, slots[0], slots[1], slots[2], slots[3]);
    g_globals.gameOverScreen = screen;
    screen->Init();
    g_globals.controlList->Add(screen);
}

bool MenuRoundScreens::HasGameOverScreen() { return g_globals.gameOverScreen != nullptr; }

GameOverSnapshot MenuRoundScreens::GetGameOverSnapshot()
{
    GameOverSnapshot snapshot;
    const GameOverScreen* screen = g_globals.gameOverScreen;
    if (screen == nullptr)
        return snapshot;
    snapshot.state = screen->m_state;
    snapshot.stateTime = screen->m_stateTime;
    // The four slots are the mentor's head and body, then the fact's fruit and index.
    snapshot.slots = {screen->m_mentorHead, screen->m_mentorBody, screen->m_factFruit, screen->m_factIndex};
    // Without save data the two score flags keep the snapshot's defaults.
    if (const SaveData* save = g_globals.saveData) {
        snapshot.showHighScore = save->goShowHighScore;
        snapshot.setScore = save->goSetScore;
    }
    return snapshot;
}

void InstallMenuRoundScreens(bool install)
{
    // The HUD is installed first so that the menu screens, set after it, are the ones left in
    // place.
    InstallHud(install);
    if (install)
        SetRoundScreens(&g_menuScreens);
}
