#include "game/menus/dojo/BladeSoundService.h"

#include "game/progress/items/ItemManager.h"

bool BladeSoundService::PlaySwipeSound(float, float weight)
{
    return ItemManager::GetInstance().PlaySwipeSound(weight);
}

bool BladeSoundService::PlayImpactSound(float, float weight)
{
    return ItemManager::GetInstance().PlayImpactSound(weight);
}
