/*
 * Supplies the menu controls with fruit, bombs and particle emitters by creating them through the
 * game's own managers and then adjusting them for a menu. An entity is first put at rest at its
 * place, then initialised, and last has its flight switched off and its button attached, so the
 * menu settings have the final word over Init. One static world serves the whole program; the
 * install and uninstall functions merely point the MenuWorld instance at it or away from it.
 */
#include "game/play/menu/PlayMenuWorld.h"

#include "game/play/bombs/Bomb.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/particles/ParticleEmitter.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/SlashPower.h"

#include <cmath>

namespace {

// Keeps the sign, a zero counting as positive.
float AtLeast(float value, float magnitude)
{
    // With a magnitude of 0.75, a value of -0.4 becomes -0.75, while -0.9 passes unchanged.
    if (std::fabs(value) >= magnitude)
        return value;
    return value < 0.0f ? -magnitude : magnitude;
}

Brimsel::Entity* CreateAtRest(int type, const Vector3& position)
{
    // Callers cast the result to the class that belongs to the type they asked for, so the two
    // must agree. A null from the manager is passed on, and the callers return null in turn.
    Brimsel::Entity* entity = EntityManager::GetInstance().Create(type);
    if (entity == nullptr)
        return nullptr;
    entity->m_position = position;
    entity->m_velocity = Vector3{};
    return entity;
}

PlayMenuWorld& InstalledWorld()
{
    static PlayMenuWorld world;
    return world;
}

}  // namespace

// The leading :: picks the free function; without it the method would call itself.
int PlayMenuWorld::GetFruitCount() const { return ::GetFruitCount(); }

MenuEntity* PlayMenuWorld::CreateMenuFruit(MenuButton* button, int fruitType, const Vector3& position)
{
    auto* fruit = static_cast<Fruit*>(CreateAtRest(kEntityFruit, position));
    if (fruit == nullptr)
        return nullptr;
    fruit->Init(0, fruitType, nullptr);
    // The spin Init left is slowed to a fifth, but x and y keep a minimum so the fruit visibly
    // turns. Both halves then get the same spin, so they turn as one whole fruit.
    const Vector3& drawn = fruit->m_halfSpin[0];
    Vector3 spin{drawn.x * 0.2f, drawn.y * 0.2f, drawn.z * 0.2f};
    spin.x = AtLeast(spin.x, 0.75f);
    spin.y = AtLeast(spin.y, 0.5f);
    fruit->m_halfSpin = {spin, spin};
    // Held by the button, not thrown: it stays put until it is cut.
    fruit->m_flies = false;
    fruit->m_menuButton = button;
    fruit->m_isMenuFruit = true;
    fruit->m_depthOffset = 150.0f;
    return fruit;
}

MenuEntity* PlayMenuWorld::CreateMenuBomb(MenuButton* button, const Brimsel::Delegate0<void>& onHit,
                                          const Vector3& position)
{
    auto* bomb = static_cast<Bomb*>(CreateAtRest(kEntityBomb, position));
    if (bomb == nullptr)
        return nullptr;
    bomb->Init(0, GetFruitCount(), nullptr);
    bomb->m_flies = false;
    bomb->SetMenuHitDelegate(onHit, button);
    bomb->m_depthOffset = 150.0f;
    Vector3& scale = bomb->m_scale;
    scale = Vector3{scale.x * 0.85f, scale.y * 0.85f, scale.z * 0.85f};
    return bomb;
}

void PlayMenuWorld::ScatterFruitAndBombs() { GetRoundFlowService().ScatterFruitAndBombs(); }

MenuEmitter* PlayMenuWorld::CreateEmitter(std::uint32_t nameHash)
{
    // The shared handle is pointed at the newest emitter, so a handle kept from an earlier call
    // would now place this one. Null is returned when no emitter was made, because Place
    // dereferences the pointer unchecked.
    m_emitter.m_emitter = ParticleManager::GetInstance().CreateEmitter(nameHash);
    return m_emitter.m_emitter != nullptr ? &m_emitter : nullptr;
}

void PlayMenuWorld::Emitter::Place(const Vector3& position, bool keepRunningWhilePaused)
{
    m_emitter->position = position;
    m_emitter->runsWhilePaused = keepRunningWhilePaused ? 1 : 0;
}

void PlayMenuWorld::SetMenuDragging(bool dragging)
{
    if (dragging)
        GetSlashPower() |= kMenuDrag;
    else
        GetSlashPower() &= ~std::uint32_t{kMenuDrag};
}

void InstallPlayMenuWorld() { MenuWorld::SetInstance(&InstalledWorld()); }

void UninstallPlayMenuWorld()
{
    // Another world installed in the meantime is left in place.
    if (MenuWorld::GetInstance() == &InstalledWorld())
        MenuWorld::SetInstance(nullptr);
}
