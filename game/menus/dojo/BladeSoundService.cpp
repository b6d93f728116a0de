/*
 * Passes swipe and impact sounds on to the item manager by weight alone, and refreshes the
 * equipped blade by taking it off and putting it on again.
 */
#include "game/menus/dojo/BladeSoundService.h"

#include "game/progress/items/ItemInfo.h"
#include "game/progress/items/ItemKind.h"
#include "game/progress/items/ItemManager.h"

bool BladeSoundService::PlaySwipeSound(float, float weight)
{
    return ItemManager::GetInstance().PlaySwipeSound(weight);
}

bool BladeSoundService::PlayImpactSound(float, float weight)
{
    return ItemManager::GetInstance().PlayImpactSound(weight);
}

bool BladeSoundService::ReequipBlade()
{
    // A count above 0 drops by one even when no blade is equipped and the call returns false.
    if (ItemManager::s_startupEquips > 0)
        --ItemManager::s_startupEquips;
    ItemInfo* blade = ItemManager::GetInstance().GetEquipped(kBladeKind);
    if (blade == nullptr)
        return false;
    blade->Unequip();
    blade->Equip();
    blade->m_seen = true;
    return true;
}
