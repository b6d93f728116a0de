#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class EntityHeap;

// Where entities live: the heap the game state gives them while a round is
// set up, the global heap otherwise. A block is given back to the heap it
// came from, even once another heap is in use.
class EntityMemory {
public:
    // An arena of that many bytes with an entity heap over it, put in use for
    // as long as the object lives.
    explicit EntityMemory(std::size_t capacity);
    ~EntityMemory();
    EntityMemory(const EntityMemory&) = delete;
    EntityMemory& operator=(const EntityMemory&) = delete;

    EntityHeap& Heap() { return *m_heap; }

    static void* Allocate(std::size_t size) noexcept;
    static void Free(void* memory) noexcept;

private:
    bool Contains(const void* memory) const;

    std::vector<std::uint8_t> m_arena;
    std::unique_ptr<EntityHeap> m_heap;
    EntityMemory* m_previous = nullptr;
};
