#include "game/app/ScreenSetup.h"

#include "engine/sound/SoundManagerPC.h"
#include "game/app/GameScreenServices.h"
#include "game/menus/dojo/PlayDojoLinks.h"
#include "game/menus/shared/MenuActions.h"
#include "game/menus/shared/MenuRoundScreens.h"
#include "game/menus/shared/ScreenLinks.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/menu/PlayMenuWorld.h"

#include <string>

void SetUpScreens()
{
    InstallPlayMenuWorld();
    InstallScreenServices(true);
    InstallMenuRoundScreens(true);
    LinkDojoToPlay();
    LinkDojoToScreens();
    LoadBackIconTexture();
}

void TearDownScreens()
{
    UnloadBackIconTexture();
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
    for (const FruitInfo& fruit : GetFruitTable()) {
        for (const FruitImpactSound& impact : fruit.impactSounds)
            sound.PreloadCue(impact.cueName.c_str());
    }
    for (int i = 1; i <= 7; ++i)
        sound.PreloadCue(("Sword-swipe-" + std::to_string(i)).c_str());
    for (int i = 1; i <= 3; ++i)
        sound.PreloadCue(("Visceral-impact-" + std::to_string(i)).c_str());
}
