#pragma once

#include "engine/core/Delegate.h"
#include "engine/core/Vector.h"

#include <cstdint>

class MenuButton;
class MenuEntity;

// A particle emitter taken for a control; it runs out by itself.
class MenuEmitter {
public:
    virtual ~MenuEmitter() = default;
    virtual void Place(const Vector3& position, bool keepRunningWhilePaused) = 0;
};

// What the controls need of the world of play: menu fruit and bombs, the
// scatter, particles and the menu-drag bit of the blade powers. The play
// floor installs its implementation at set-up; without one, buttons hold no
// entity, nothing scatters and no particles show.
class MenuWorld {
public:
    virtual ~MenuWorld() = default;
    static MenuWorld* GetInstance();
    static void SetInstance(MenuWorld* world);

    // The number of fruit definitions; a button of that fruit type is a bomb.
    virtual int GetFruitCount() const = 0;
    // A new fruit of that type at the position, at rest and initialised, set
    // up as the button's menu fruit: its spin x 0.2 with at least 0.75 in x
    // and 0.5 in y (signs kept, zero counting as positive), the second spin
    // the same, no tumbling, its back-pointer and menu flag set, depth offset
    // 150. Null when none can be made.
    virtual MenuEntity* CreateMenuFruit(MenuButton* button, int fruitType, const Vector3& position) = 0;
    // A new bomb at the position, at rest and initialised, set up as the
    // button's menu bomb: not falling, firing onHit when it is hit (after
    // scattering, unless the button's scatterOnSlice is cleared), depth
    // offset 150, scale x 0.85.
    virtual MenuEntity* CreateMenuBomb(MenuButton* button, const Brimsel::Delegate0<void>& onHit,
                                       const Vector3& position) = 0;
    virtual void ScatterFruitAndBombs() = 0;
    // An emitter of the named template, or null.
    virtual MenuEmitter* CreateEmitter(std::uint32_t nameHash) = 0;
    // While set, slashes skip their hit tests against fruit and bombs.
    virtual void SetMenuDragging(bool dragging) = 0;
};
