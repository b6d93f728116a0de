/*
 * Supplies the default behaviour of entities: collision questions go to the optional shape, pause
 * and resume messages set and clear the inactive flag, and memory comes from EntityMemory. An
 * entity without a shape touches nothing.
 */
#include "game/play/entities/Entity.h"

#include "game/play/entities/EntityMemory.h"

namespace Brimsel {

void Entity::Init(int, int, const float*) {}

void Entity::Release() { m_shape.reset(); }

bool Entity::Collides(Col* other)
{
    if (!m_shape)
        return false;
    // The shape stays at this position afterwards, and TestCollision uses it wherever it was last
    // left.
    m_shape->m_origin = m_position;
    Vector3 ignored;
    return m_shape->Intersects(other, &ignored);
}

bool Entity::OnHit(Entity*, int, int, Vector3*) { return false; }

int Entity::TestCollision(int, Col* other, int, Vector3* contact)
{
    if (!m_shape)
        return 0;
    return m_shape->Intersects(other, contact) ? 1 : 0;
}

void Entity::HandleMessage(int, const EntityMessage* message)
{
    if (message == nullptr)
        return;
    if (message->id == kEntityResume)
        m_flags &= ~std::uint32_t{kEntityInactive};
    else if (message->id == kEntityPause)
        m_flags |= kEntityInactive;
}

void* Entity::operator new(std::size_t size) noexcept { return EntityMemory::Allocate(size); }

void Entity::operator delete(void* memory) noexcept { EntityMemory::Free(memory); }

}  // namespace Brimsel
