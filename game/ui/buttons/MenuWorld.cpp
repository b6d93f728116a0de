/*
 * Holds the single world pointer in file scope, null until SetInstance is called.
 */
#include "game/ui/buttons/MenuWorld.h"

namespace {

MenuWorld* g_menuWorld = nullptr;

}  // namespace

MenuWorld* MenuWorld::GetInstance() { return g_menuWorld; }

void MenuWorld::SetInstance(MenuWorld* world) { g_menuWorld = world; }
