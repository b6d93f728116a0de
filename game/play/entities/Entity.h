#pragma once

#include "engine/core/Angle16.h"
#include "engine/core/Vector.h"
#include "game/play/entities/Col.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The kinds of entity; the manager keeps one list per kind, in this order.
enum EntityType : std::int32_t {
    kEntityFruit = 0,
    kEntityBomb = 1,
    kEntityCoin = 2,
    kEntitySlash = 3,
    kEntityBlast = 4,
};
constexpr int kEntityTypeCount = 5;

// Entity flag bits the manager acts on.
enum EntityFlag : std::uint32_t {
    kEntityInactive = 0x01,  // skipped by the update and render passes
    kEntityDead = 0x10,  // pooled at the end of the update pass
    kEntityReserve = kEntityInactive | kEntityDead,
};

// Messages of Entity::HandleMessage.
enum EntityMessageId : std::int32_t {
    kEntityResume = 0,
    kEntityPause = 1,
};

struct EntityMessage {
    std::int32_t sender = 0;
    std::int32_t id = kEntityResume;
};

namespace Brimsel {

// Base of every object of the entity world. Entities are made by the entity
// factory in the entity heap and only ever deleted by the EntityManager.
class Entity {
public:
    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity() = default;

    // Resets the entity for a new life; scale may be null, meaning 1.
    virtual void Init(int unused, int variant, const float* scale);
    // Frees what the entity holds. Safe to call more than once.
    virtual void Release();
    virtual void Update(float dt) = 0;
    virtual void Render() = 0;
    virtual void PostUpdate(float dt) = 0;
    // Whether the own shape, moved to the entity's position, touches other.
    virtual bool Collides(Col* other);
    virtual bool OnHit(Entity* by, int unused1, int unused2, Vector3* cutVelocity);
    // 1 when the own shape, where it stands, touches other (contact written).
    virtual int TestCollision(int unused1, Col* other, int unused2, Vector3* contact);
    virtual void HandleMessage(int unused, const EntityMessage* message);

    // From the entity heap in use (see EntityMemory), else the global heap;
    // null when the entity heap is full.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* memory) noexcept;

    bool HasFlags(std::uint32_t bits) const { return (m_flags & bits) != 0; }

    std::uint32_t m_flags = 0;
    Vector3 m_position;
    Vector3 m_velocity;
    Vector3 m_scale;
    std::uint8_t m_type = 0;
    Angle16 m_angle = 0;
    std::unique_ptr<Col> m_shape;
};

}  // namespace Brimsel
