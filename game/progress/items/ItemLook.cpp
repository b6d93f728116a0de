/*
 * Routes equips to the look that is plugged in. g_look is not owned and is never null, because a
 * null look falls back to the static default.
 */
#include "game/progress/items/ItemLook.h"

#include "game/progress/items/GameBackground.h"

namespace {

ItemLook g_defaultLook;
ItemLook* g_look = &g_defaultLook;

}  // namespace

bool ItemLook::HasGameBackground() const { return GetGameBackground() != nullptr; }

void ItemLook::LoadGameBackground(const char* name) { ::LoadGameBackground(name); }

void SetItemLook(ItemLook* look) { g_look = look != nullptr ? look : &g_defaultLook; }

ItemLook& GetItemLook() { return *g_look; }
