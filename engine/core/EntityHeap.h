#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// First-fit heap over one fixed block of memory, for objects that are made
// and dropped often (the entities). Blocks are carved from the front of the
// arena; freed blocks are reused first fit in the order they were freed,
// merged with free neighbours, and free space at the end goes back to the
// uncarved region. Not thread-safe.
class EntityHeap {
public:
    enum class BlockState : std::uint8_t { Free = 1, InUse = 2 };

    struct BlockInfo {
        const void* payload;
        std::uint32_t size;  // header included
        BlockState state;
        const char* ownerTag;
    };

    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::size_t kObjectAlignment = 16;
    static constexpr const char* kFreedTag = "unnamed";

    // The arena stays owned by the caller. Its first 16-aligned byte is the
    // start; at most 16 MiB of it is used, since block sizes are 24-bit.
    EntityHeap(void* arena, std::size_t capacity);
    EntityHeap(const EntityHeap&) = delete;
    EntityHeap& operator=(const EntityHeap&) = delete;

    // The payload is the size rounded up to 4 bytes (at least 4, room for a
    // free-list link); null when the heap is full. ownerTag names the owner and must outlive the heap (may be null).
    void* Allocate(std::size_t size, const char* ownerTag);
    // As Allocate with the size rounded up to 16, which keeps every block
    // 16-aligned as long as all allocations of this heap come through here.
    void* AllocateAligned(std::size_t size, const char* ownerTag);
    // Ignores null, blocks not in use and pointers outside the carved arena.
    void Free(void* payload);

    // Inspection, for tests and diagnostics.
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetBump() const { return m_bump; }  // bytes carved so far
    BlockInfo GetBlockInfo(const void* payload) const;
    template <class Visitor>
    void ForEachBlock(Visitor&& visit) const;  // in address order
    template <class Visitor>
    void ForEachFreeBlock(Visitor&& visit) const;  // in free-list order

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    // Offsets from the arena start, so the header stays 16 bytes on 64-bit.
    // A free block is always "unnamed", so its tag word holds the next free
    // block instead: a first-fit walk then reads nothing but headers. The
    // link back to the previous free block lives in its payload's first word.
    struct BlockHeader {
        std::uint32_t previous;
        std::uint32_t next;
        std::uint32_t tagOrNextFree;
        std::uint32_t sizeAndState;  // size in bits 0-23, state in bits 24-31
    };
    static_assert(sizeof(BlockHeader) == kHeaderSize);

    BlockHeader& Header(std::uint32_t offset) const;
    static std::uint32_t SizeOf(const BlockHeader& header) { return header.sizeAndState & 0xFFFFFFu; }
    static BlockState StateOf(const BlockHeader& header) { return static_cast<BlockState>(header.sizeAndState >> 24); }
    static void SetSizeAndState(BlockHeader& header, std::uint32_t size, BlockState state)
    {
        header.sizeAndState = size | (static_cast<std::uint32_t>(state) << 24);
    }
    bool IsFree(std::uint32_t offset) const { return StateOf(Header(offset)) == BlockState::Free; }
    void* PayloadOf(std::uint32_t offset) const { return m_base + offset + kHeaderSize; }
    BlockInfo InfoAt(std::uint32_t offset) const;

    std::uint32_t NextFree(std::uint32_t offset) const { return Header(offset).tagOrNextFree; }
    std::uint32_t PreviousFree(std::uint32_t offset) const;
    void SetPreviousFree(std::uint32_t offset, std::uint32_t previous);
    void AppendFree(std::uint32_t offset);
    void UnlinkFree(std::uint32_t offset);

    std::uint32_t TagIndex(const char* ownerTag);
    void MergeFreeRunAround(std::uint32_t offset);
    void ReturnFreeTailToBump();

    unsigned char* m_base;
    std::uint32_t m_capacity;
    std::uint32_t m_bump = 0;
    std::uint32_t m_firstBlock = kNone;
    std::uint32_t m_lastBlock = kNone;
    std::uint32_t m_freeHead = kNone;
    std::uint32_t m_freeTail = kNone;
    std::vector<const char*> m_tags;  // index 0: no tag
};

template <class Visitor>
void EntityHeap::ForEachBlock(Visitor&& visit) const
{
    for (std::uint32_t offset = m_firstBlock; offset != kNone; offset = Header(offset).next)
        visit(InfoAt(offset));
}

template <class Visitor>
void EntityHeap::ForEachFreeBlock(Visitor&& visit) const
{
    for (std::uint32_t offset = m_freeHead; offset != kNone; offset = NextFree(offset))
        visit(InfoAt(offset));
}
