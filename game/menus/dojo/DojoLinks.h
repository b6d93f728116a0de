#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Vector.h"

class DojoScreen;
class HUDControl;
class MenuEntity;

// What the dojo's screens reach beyond themselves: the title screen, the
// sibling screens the hub opens, and the fruit and splats of the world of
// play. Those who build them plug them in at set-up; an empty link does
// nothing (a fruit found by name is then -1, no splat is active, and no
// sub-screen opens).
struct DojoLinks {
    // The title screen slides back to its main menu (its state 8).
    Brimsel::Delegate0<void> returnToTitle;
    // Each makes the screen with the dojo as its parent; the dojo then
    // initialises it and adds it to the control list as its kind needs.
    Brimsel::Delegate1<HUDControl*, DojoScreen*> makeAboutScreen;
    Brimsel::Delegate1<HUDControl*, DojoScreen*> makeOptionsScreen;
    Brimsel::Delegate1<HUDControl*, DojoScreen*> makeAchievementsScreen;

    // The fruit definition of that name, -1 for none.
    Brimsel::Delegate1<int, const char*> findFruitIndex;
    // Gives a menu fruit another type (size and slicing from the fruit list).
    Brimsel::Delegate2<void, MenuEntity*, int> setFruitType;
    Brimsel::Delegate0<int> activeSplatCount;
    Brimsel::Delegate0<void> clearAllSplats;
    // Splats right of edgeX move by rightShift, the others by leftShift.
    Brimsel::Delegate3<void, float, float, float> shiftSplats;

    int FindFruitIndex(const char* name) const { return findFruitIndex.IsEmpty() ? -1 : findFruitIndex.Invoke(name); }
};

DojoLinks& GetDojoLinks();
