/*
 * Fills the dojo's shared link table with functions of the play code, so the dojo can find fruit
 * and count, clear or shift splats through delegates.
 */
#include "game/menus/dojo/PlayDojoLinks.h"

#include "game/menus/dojo/DojoLinks.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/splats/SplatEntity.h"

namespace {

// The shop's panels carry the splats lying on them as they slide.
void ShiftSplats(float edgeX, float rightShift, float leftShift)
{
    SplatEntity* pool = GetSplatPool();
    for (int i = 0; pool != nullptr && i < GetSplatCount(); ++i) {
        SplatEntity& splat = pool[i];
        // A splat exactly on the edge takes the left shift; the test uses its position before the
        // move.
        if (splat.m_active)
            splat.m_position.x += splat.m_position.x > edgeX ? rightShift : leftShift;
    }
}

}  // namespace

void LinkDojoToPlay()
{
    DojoLinks& links = GetDojoLinks();
    links.findFruitIndex = Brimsel::Delegate1<int, const char*>(&FindFruitIndex);
    links.activeSplatCount = Brimsel::Delegate0<int>(&GetActiveSplatCount);
    links.clearAllSplats = Brimsel::Delegate0<void>(&ClearAllSplats);
    links.shiftSplats = Brimsel::Delegate3<void, float, float, float>(&ShiftSplats);
}
