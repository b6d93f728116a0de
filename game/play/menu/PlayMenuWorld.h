#pragma once

#include "game/ui/buttons/MenuWorld.h"

struct ParticleEmitter;

// The world of play as the menu controls see it: real fruit and bombs of
// the entity manager, the particle manager's emitters and the blade power
// word's menu-drag bit.
class PlayMenuWorld : public MenuWorld {
public:
    int GetFruitCount() const override;
    MenuEntity* CreateMenuFruit(MenuButton* button, int fruitType, const Vector3& position) override;
    MenuEntity* CreateMenuBomb(MenuButton* button, const Brimsel::Delegate0<void>& onHit,
                               const Vector3& position) override;
    void ScatterFruitAndBombs() override;
    MenuEmitter* CreateEmitter(std::uint32_t nameHash) override;
    void SetMenuDragging(bool dragging) override;

private:
    // Callers place an emitter at once and let it go, so one handle serves.
    class Emitter : public MenuEmitter {
    public:
        void Place(const Vector3& position, bool keepRunningWhilePaused) override;
        ParticleEmitter* m_emitter = nullptr;
    };
    Emitter m_emitter;
};

// The game's set-up installs the world before any menu is built, and takes
// it away at shut-down.
void InstallPlayMenuWorld();
void UninstallPlayMenuWorld();
