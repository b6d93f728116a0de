#pragma once

#include "engine/core/Delegate.h"
#include "game/play/entities/Entity.h"

#include <array>
#include <cstdint>
#include <vector>

// Owns every entity of the game world: one list per entity type, a pool of
// dead entities for reuse, and the update and render passes over the living.
// Entities that die during a pass are pooled at its end, never deleted
// while it runs.
class EntityManager {
public:
    using Factory = Brimsel::Delegate1<Brimsel::Entity*, std::int32_t>;
    using TypeNameResolver = Brimsel::Delegate2<std::int32_t, std::uint32_t, bool&>;

    static EntityManager& GetInstance();

    EntityManager() = default;
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    void Init();
    void SetFactory(Factory factory) { m_factory = factory; }
    void SetTypeNameResolver(TypeNameResolver resolver) { m_typeNameResolver = resolver; }
    // The type of a type name's hash through the resolver; -1 when unknown.
    std::int32_t ResolveTypeName(std::uint32_t nameHash, bool& found) const;

    // The newest pooled entity of the type (flag 0x01 cleared, all else as it
    // was), else a new one from the factory; null when neither gives one or
    // the manager is not initialised.
    // The caller then calls its Init.
    Brimsel::Entity* Create(std::int32_t type);
    void Update(float dt);
    void Render();
    // Releases and deletes every listed and pooled entity.
    void Clear();
    // Nothing in this game hands the manager blocks of its own to free.
    void ReleaseOwnedBlocks() {}
    void Shutdown();

    void SetDebugCollision(bool on) { m_debugCollision = on; }
    void DrawCollisionShapes();

    std::uint32_t CountAll() const;
    std::uint32_t CountOfType(std::int32_t type) const;
    // The listed entities of a type, in creation order; empty for an unknown
    // type.
    const std::vector<Brimsel::Entity*>& GetList(std::int32_t type) const;
    std::uint32_t GetPoolCount() const { return static_cast<std::uint32_t>(m_pool.size()); }
    bool IsInitialised() const { return m_initialised; }

private:
    static void Destroy(Brimsel::Entity* entity);
    // Deletes the oldest pooled entity; false when the pool is empty.
    bool FreeOldestPooled();

    bool m_initialised = false;
    // Dead entities, oldest first; and those found dead during a pass.
    std::vector<Brimsel::Entity*> m_pool;
    std::vector<Brimsel::Entity*> m_killList;
    std::array<std::vector<Brimsel::Entity*>, kEntityTypeCount> m_lists;
    bool m_debugCollision = false;
    Factory m_factory;
    TypeNameResolver m_typeNameResolver;
};
