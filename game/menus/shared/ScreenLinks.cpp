/*
 * Fills the dojo's link table with plain functions, so the dojo can open other screens or go back
 * to the title through delegates alone. Unlinking clears the same four entries.
 */
#include "game/menus/shared/ScreenLinks.h"

#include "game/menus/dojo/AboutScreen.h"
#include "game/menus/dojo/AchievementsScreen.h"
#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/OptionsScreen.h"
#include "game/menus/title/MainScreen.h"
#include "game/shared/GameGlobals.h"

namespace {

using MakeScreen = Brimsel::Delegate1<HUDControl*, DojoScreen*>;

// Only requests the return: the title's next Update sees kComingBack and slides the title in
// again.
void ReturnToTitle()
{
    if (g_globals.mainScreen)
        g_globals.mainScreen->m_state = MainScreen::kComingBack;
}

// The three makers hand back a new screen on which Init has not been called here.
HUDControl* MakeAbout(DojoScreen* dojo) { return new AboutScreen(dojo); }
HUDControl* MakeOptions(DojoScreen* dojo) { return new OptionsScreen(dojo); }
HUDControl* MakeAchievements(DojoScreen* dojo) { return new AchievementsScreen(dojo); }

}  // namespace

void LinkDojoToScreens()
{
    DojoLinks& links = GetDojoLinks();
    links.returnToTitle = Brimsel::Delegate0<void>(&ReturnToTitle);
    links.makeAboutScreen = MakeScreen(&MakeAbout);
    links.makeOptionsScreen = MakeScreen(&MakeOptions);
    links.makeAchievementsScreen = MakeScreen(&MakeAchievements);
}

void UnlinkDojoFromScreens()
{
    DojoLinks& links = GetDojoLinks();
    links.returnToTitle.Clear();
    links.makeAboutScreen.Clear();
    links.makeOptionsScreen.Clear();
    links.makeAchievementsScreen.Clear();
}
