/*
 * Runs the program from set-up to shutdown, with an update, a render and a present for each
 * successful Pump.
 */
#include "engine/app/SystemManager.h"
#include "engine/render/DisplayManager.h"
#include "game/app/Game.h"

int GameMain()
{
    Game* game = GetGame();
    if (const char* version = game->GetDefaultVersion())
        game->SetVersion(version);
    game->MountFileSystems(nullptr, nullptr);
    game->Init(0, nullptr);

    Brimsel::DisplayManagerPC& display = Brimsel::DisplayManagerPC::Instance();
    // The window tells the game when it loses the focus.
    display.SetGame(game);
    float dt = 0.0f;
    while (g_systemManager.Pump(&dt)) {
        game->Update(dt);
        display.BeginFrame();
        game->Render(dt);
        display.EndFrame();
        display.Present();
    }

    game->Shutdown();
    // The display holds a plain pointer to the game, so it is cleared before DestroyGame deletes
    // the object.
    display.SetGame(nullptr);
    game->ReleaseLogoTexture();
    DestroyGame();
    return 0;
}
