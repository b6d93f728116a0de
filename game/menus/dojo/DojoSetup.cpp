/*
 * Brings the dojo up and takes it down again; shut-down undoes the steps in reverse, so the links
 * and the item look go last.
 */
#include "game/menus/dojo/DojoSetup.h"

#include "game/menus/dojo/DojoLinks.h"
#include "game/menus/dojo/DojoScreen.h"
#include "game/menus/dojo/PlayDojoLinks.h"
#include "game/menus/dojo/PlayItemLook.h"
#include "game/menus/dojo/PowerUpShop.h"
#include "game/menus/dojo/ShopScreen.h"
#include "game/progress/items/GameBackground.h"
#include "game/progress/items/ItemManager.h"

void SetUpDojo()
{
    // Set before Load, so that any equip made while loading has a look to reach.
    SetItemLook(&PlayItemLook::GetInstance());
    LinkDojoToPlay();
    ItemManager::GetInstance().Load();
    DojoScreen::LoadTextures();
    ShopScreen::LoadTextures();
    PowerUpShop::LoadTextures();
}

void ShutDownDojo()
{
    PowerUpShop::UnloadTextures();
    ShopScreen::UnloadTextures();
    DojoScreen::UnloadTextures();
    ItemManager::GetInstance().DeleteItems();
    ReleaseGameBackground();
    GetDojoLinks() = DojoLinks{};
    SetItemLook(nullptr);
}
