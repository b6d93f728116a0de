/*
 * Connects the menu screens to the running game and manages the textures they share. SetUpScreens
 * installs the play world and the services first, then links the dojo, loads the widget textures
 * and preloads the sound cues. TearDownScreens unloads the textures before it takes the links and
 * services away. Play must already be set up, because the cue list is partly read from the fruit
 * table.
 */
#include "game/app/ScreenSetup.h"

#include "engine/sound/SoundManagerPC.h"
#include "game/app/GameScreenServices.h"
#include "game/menus/dojo/AboutScreen.h"
#include "game/menus/dojo/AchievementsScreen.h"
#include "game/menus/dojo/OptionsScreen.h"
#include "game/menus/dojo/PlayDojoLinks.h"
#include "game/menus/gameover/FruitFactControl.h"
#include "game/menus/gameover/GameOverScreen.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/scores/LeaderboardScreen.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/MenuRoundScreens.h"
#include "game/menus/shared/ScreenLinks.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/menu/PlayMenuWorld.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/widgets/CheckBox.h"
#include "game/ui/widgets/DropDown.h"
#include "game/ui/widgets/SliderControl.h"

#include <string>

void SetUpScreens()
{
    InstallPlayMenuWorld();
    InstallScreenServices(true);
    InstallMenuRoundScreens(true);
    LinkDojoToPlay();
    LinkDojoToScreens();
    LoadBackIconTexture();
    MenuButton::LoadTextures();
    GameOverScreen::LoadTextures();
    CheckBox::LoadTextures();
    ComboBox::LoadTextures();
    ListBox::LoadTextures();
    VerticalScroller::LoadTextures();
    AchievementsScreen::LoadTextures();
    SliderControl::LoadTextures();
    RadioButton::LoadTextures();
    PreloadGameCues();
}

// Unloads more than SetUpScreens loads: the fruit fact, about, options, mode, main and leaderboard
// textures are not loaded there, but are released here with the rest.
void TearDownScreens()
{
    FruitFactControl::UnloadTextures();
    AboutScreen::UnloadTextures();
    OptionsScreen::UnloadTextures();
    GameOverScreen::UnloadTextures();
    GameModeScreen::UnloadTextures();
    MainScreen::UnloadTextures();
    MenuButton::UnloadTextures();
    LeaderboardScreen::UnloadTextures();
    AchievementsScreen::UnloadTextures();
    CheckBox::UnloadTextures();
    ComboBox::UnloadTextures();
    ListBox::UnloadTextures();
    VerticalScroller::UnloadTextures();
    SliderControl::UnloadTextures();
    RadioButton::UnloadTextures();
    UnloadBackIconTexture();
    // From here the connections are undone in the reverse of their set-up order, once the textures
    // are gone.
    UnlinkDojoFromScreens();
    InstallMenuRoundScreens(false);
    InstallScreenServices(false);
    UninstallPlayMenuWorld();
}

void PreloadGameCues()
{
    Brimsel::SoundManagerPC& sound = Brimsel::SoundManagerPC::GetInstance();
    for (const char* cue : {"Clean-Slice-1", "Clean-Slice-2", "Clean-Slice-3", "Splatter-Medium-1", "Splatter-Medium-2",
                            "Splatter-Small-1", "Splatter-Small-2", "Pulp-drip-1", "Pulp-drip-2", "extra-life"})
        sound.PreloadCue(cue);
    // The cue names come from the fruit data, so the table must be loaded by now. A cue that two
    // fruits share is simply handed over twice.
    for (const FruitInfo& fruit : GetFruitTable()) {
        for (const FruitImpactSound& impact : fruit.impactSounds)
            sound.PreloadCue(impact.cueName.c_str());
    }
    // Builds "Sword-swipe-1" to "Sword-swipe-7". The joined string is a temporary, so its pointer
    // is good only for the length of the call.
    for (int i = 1; i <= 7; ++i)
        sound.PreloadCue(("Sword-swipe-" + std::to_string(i)).c_str());
    for (int i = 1; i <= 3; ++i)
        sound.PreloadCue(("Visceral-impact-" + std::to_string(i)).c_str());
}
