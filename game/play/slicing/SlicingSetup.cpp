/*
 * Connects the slicing classes to the entity factory and the blade hooks, so that both reach them
 * through function pointers and delegates.
 */
#include "game/play/slicing/SlicingSetup.h"

#include "game/play/blade/SlashShared.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/coins/Coin.h"
#include "game/play/entities/EntityFactory.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/slicing/SlicingSlash.h"

void SetUpSlicing()
{
    SetEntityConstructor(kEntityFruit, &ConstructEntity<Fruit>);
    SetEntityConstructor(kEntityBomb, &ConstructEntity<Bomb>);
    SetEntityConstructor(kEntityCoin, &ConstructEntity<Coin>);
    SetEntityConstructor(kEntityBlast, &ConstructEntity<BombBlast>);
    SetEntityConstructor(kEntitySlash, &ConstructEntity<SlicingSlash>);
    SlashHooks& hooks = GetSlashHooks();
    // The hooks hold functions rather than values, so the glow and its colour are worked out at
    // the moment of asking.
    hooks.criticalGlow = Brimsel::Delegate0<bool>(&IsCriticalWave);
    hooks.criticalColour = Brimsel::Delegate0<Colour>(&GetCriticalColour);
}
