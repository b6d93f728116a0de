/*
 * Creates and destroys the single Game object and implements its application callbacks. Frames go
 * straight to the frame state driver, while suspend, resume and saving act on the shared globals
 * and the round's state.
 */
#include "game/app/Game.h"

#include "engine/input/InputManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/app/FrameStateDriver.h"
#include "game/play/round/GameState.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/ControlList.h"

#include <cstring>

namespace {

Game* g_game = nullptr;

}  // namespace

Game* GetGame()
{
    if (!g_game) {
        g_game = new Game();
        g_game->SetSlowHardware(false);
    }
    return g_game;
}

Brimsel::SmartPtr<Brimsel::Texture> GetOrLoadLogoTexture()
{
    // The texture is stored in the Game, so later calls reuse it; while none is held, each call
    // tries the load again.
    Game* game = GetGame();
    if (!game->GetLogoTexture())
        game->SetLogoTexture(LoadLocalisedTexture("TL_logo.tex"));
    return game->GetLogoTexture();
}

void DestroyGame()
{
    delete g_game;
    g_game = nullptr;
}

bool Game::DetectSlowHardware(const char* model, const char* osVersion)
{
    // The answer goes into m_slowHardware and not into the return value, which is false on every
    // path. The flag is raised here but not lowered. An "iPod Touch 2G" depends on the first
    // character of the version: "3.1" counts as slow, "4.0" does not.
    if (!model)
        return false;
    if (std::strcmp(model, "iPhone 1G") == 0 || std::strcmp(model, "iPhone 3G") == 0 ||
        std::strcmp(model, "iPod Touch 1G") == 0)
        m_slowHardware = true;
    else if (std::strcmp(model, "iPod Touch 2G") == 0 && osVersion && osVersion[0] != '\0' && osVersion[0] <= '3')
        m_slowHardware = true;
    return false;
}

void Game::CloseControlsAndResetWaves(int)
{
    // Without a control list the waves are left alone too.
    if (g_globals.controlList) {
        g_globals.controlList->CloseAll();
        WaveManager::GetInstance().Reset(1);
    }
}

void Game::Update(float dt) { UpdateFrameState(dt); }

void Game::Render(float) { RenderFrameState(); }

void Game::Shutdown()
{
    // The current state leaves first, while everything that tear-down removes is still there for
    // its exit function.
    ExitFrameState();
    TearDownGame();
}

void Game::Suspend()
{
    Brimsel::InputManager::GetInstance().ResetDevices();
    if (g_globals.soundEffectPool)
        g_globals.soundEffectPool->PauseAll();
    if (g_globals.controlList)
        g_globals.controlList->ResetScrollingMenus();
    PauseGame(false);
}

void Game::Resume()
{
    if (g_globals.soundEffectPool)
        g_globals.soundEffectPool->ResumeAll();
    // Resuming is requested only when the menu slide is not at zero; otherwise the game stays as
    // Suspend left it.
    if (g_globals.menuSlide != 0.0f)
        g_gameState.resumeRequested = true;
}

void Game::NotifyControlsAndSave()
{
    if (g_gameState.saveInProgress || !g_globals.controlList)
        return;
    // The controls are told first, so that anything they change in response is included in the
    // save.
    g_globals.controlList->NotifyBeforeSave();
    SaveGame(true);
}
