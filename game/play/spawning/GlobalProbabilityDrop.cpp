/*
 * Hands a dropped fruit's throw delay to OnForcedFruitDropped; null is ignored.
 */
#include "game/play/fruit/Fruit.h"
#include "game/play/waves/GlobalProbabilityOveride.h"

void GlobalProbabilityOveride::OnFruitDropped(Fruit* fruit, int, int)
{
    if (fruit != nullptr)
        OnForcedFruitDropped(fruit->m_throwDelay);
}
