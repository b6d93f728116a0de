#include "game/play/entities/EntityManager.h"

#include <algorithm>

using Brimsel::Entity;

namespace {

bool IsKnownType(std::int32_t type) { return type >= 0 && type < kEntityTypeCount; }

}  // namespace

EntityManager& EntityManager::GetInstance()
{
    static EntityManager manager;
    return manager;
}

EntityManager::~EntityManager()
{
    Shutdown();
    m_factory.Clear();
    m_typeNameResolver.Clear();
}

void EntityManager::Init() { m_initialised = true; }

std::int32_t EntityManager::ResolveTypeName(std::uint32_t nameHash, bool& found) const
{
    found = false;
    if (m_typeNameResolver.IsEmpty())
        return -1;
    return m_typeNameResolver.Invoke(nameHash, found);
}

Entity* EntityManager::Create(std::int32_t type)
{
    // Without Init there are no lists to keep it in, nor a Clear to free it.
    if (!m_initialised)
        return nullptr;
    for (auto it = m_pool.rbegin(); it != m_pool.rend(); ++it) {
        Entity* entity = *it;
        if (entity->m_type != type)
            continue;
        m_pool.erase(std::next(it).base());
        m_lists[static_cast<std::size_t>(type)].push_back(entity);
        entity->m_flags &= ~std::uint32_t{kEntityInactive};
        return entity;
    }
    if (m_factory.IsEmpty())
        return nullptr;
    Entity* entity = m_factory.Invoke(type);
    // Dead entities are kept for their own type and never leave the heap by
    // themselves: once a crowd of one type has filled it, no other type could
    // ever be made again. The oldest of them give their room back instead.
    while (entity == nullptr && IsKnownType(type) && FreeOldestPooled())
        entity = m_factory.Invoke(type);
    if (entity == nullptr)
        return nullptr;
    if (!IsKnownType(type)) {
        // No list can hold it, so nothing would ever free it.
        Destroy(entity);
        return nullptr;
    }
    m_lists[static_cast<std::size_t>(type)].push_back(entity);
    entity->m_type = static_cast<std::uint8_t>(type);
    return entity;
}

void EntityManager::Update(float dt)
{
    if (m_initialised) {
        for (auto& list : m_lists) {
            // By index: an entity created during the pass is reached in it.
            for (std::size_t i = 0; i < list.size(); ++i) {
                Entity* entity = list[i];
                if (!entity->HasFlags(kEntityReserve)) {
                    entity->Update(dt);
                    entity->PostUpdate(dt);
                }
                if (entity->HasFlags(kEntityDead))
                    m_killList.push_back(entity);
            }
        }
    }
    for (Entity* entity : m_killList) {
        auto& list = m_lists[entity->m_type];
        const auto found = std::find(list.begin(), list.end(), entity);
        if (found == list.end())
            continue;
        list.erase(found);
        m_pool.push_back(entity);
    }
    m_killList.clear();
}

void EntityManager::Render()
{
    if (!m_initialised)
        return;
    for (auto& list : m_lists) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]->HasFlags(kEntityReserve))
                list[i]->Render();
        }
    }
    if (m_debugCollision)
        DrawCollisionShapes();
}

void EntityManager::DrawCollisionShapes()
{
    for (auto& list : m_lists) {
        for (Entity* entity : list) {
            if (entity->m_shape)
                entity->m_shape->DebugDraw();
        }
    }
}

void EntityManager::Destroy(Entity* entity)
{
    entity->Release();
    delete entity;
}

bool EntityManager::FreeOldestPooled()
{
    if (m_pool.empty())
        return false;
    Entity* oldest = m_pool.front();
    m_pool.erase(m_pool.begin());
    Destroy(oldest);
    return true;
}

void EntityManager::Clear()
{
    m_killList.clear();
    if (!m_initialised)
        return;
    for (auto& list : m_lists) {
        // Moved out first: a release may ask the manager about its lists.
        std::vector<Entity*> entities;
        entities.swap(list);
        for (Entity* entity : entities)
            Destroy(entity);
    }
    std::vector<Entity*> pooled;
    pooled.swap(m_pool);
    for (Entity* entity : pooled)
        Destroy(entity);
}

void EntityManager::Shutdown()
{
    m_debugCollision = false;
    Clear();
    m_initialised = false;
    m_pool.clear();
    m_killList.clear();
}

std::uint32_t EntityManager::CountAll() const
{
    std::size_t total = 0;
    for (const auto& list : m_lists)
        total += list.size();
    return static_cast<std::uint32_t>(total);
}

std::uint32_t EntityManager::CountOfType(std::int32_t type) const
{
    return static_cast<std::uint32_t>(GetList(type).size());
}

const std::vector<Entity*>& EntityManager::GetList(std::int32_t type) const
{
    static const std::vector<Entity*> none;
    return IsKnownType(type) ? m_lists[static_cast<std::size_t>(type)] : none;
}
