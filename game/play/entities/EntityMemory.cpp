/*
 * Entity blocks come from the heap in use, or from the global heap when there is none. A release
 * goes by the block's address instead, so it reaches the right heap whichever one is in use by
 * then.
 */
#include "game/play/entities/EntityMemory.h"

#include "engine/core/EntityHeap.h"

#include <functional>
#include <new>

namespace {

EntityMemory* g_inUse = nullptr;
// Every heap that lives, newest first, so a block finds its way home.
std::vector<EntityMemory*> g_all;

constexpr const char* kEntityTag = "entity";

}  // namespace

EntityMemory::EntityMemory(std::size_t capacity)
    : m_arena(capacity), m_heap(std::make_unique<EntityHeap>(m_arena.data(), m_arena.size())), m_previous(g_inUse)
{
    g_inUse = this;
    g_all.push_back(this);
}

EntityMemory::~EntityMemory()
{
    std::erase(g_all, this);
    if (g_inUse == this)
        g_inUse = m_previous;
}

bool EntityMemory::Contains(const void* memory) const
{
    const auto* begin = m_arena.data();
    const auto* end = begin + m_arena.size();
    // std::less orders pointers into unrelated arrays too, which the built-in < does not promise;
    // the end itself is outside.
    return std::less_equal<const void*>()(begin, memory) && std::less<const void*>()(memory, end);
}

void* EntityMemory::Allocate(std::size_t size) noexcept
{
    if (g_inUse != nullptr)
        return g_inUse->m_heap->AllocateAligned(size, kEntityTag);
    // The function is noexcept, so failure must come back as null and not as an exception.
    return ::operator new(size, std::nothrow);
}

void EntityMemory::Free(void* memory) noexcept
{
    if (memory == nullptr)
        return;
    for (EntityMemory* heap : g_all) {
        if (heap->Contains(memory)) {
            heap->m_heap->Free(memory);
            return;
        }
    }
    ::operator delete(memory);
}
