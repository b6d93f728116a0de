/*
 * Manages an arena as a chain of blocks in address order, with a second list threaded through the
 * free ones. Allocation takes the first free block that fits, splitting it if enough is left over,
 * and otherwise carves a new block at m_bump. Freeing appends the block to the free list, then
 * either merges it with free neighbours or, at the end of the chain, lowers m_bump. Both lists use
 * offsets from m_base, with kNone as the end mark, and have to be updated together.
 */
#include "engine/core/EntityHeap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kMaxBlockSize = 0xFFFFFFu;
constexpr std::uint32_t kMinPayload = 4;  // room for the free-list link

constexpr std::size_t RoundUp(std::size_t value, std::size_t multiple)
{
    // Rounds up to any non-zero multiple: 20 with 16 gives 35 / 16 * 16 = 32.
    return (value + multiple - 1) / multiple * multiple;
}

}  // namespace

EntityHeap::EntityHeap(void* arena, std::size_t capacity) : m_tags{nullptr, kFreedTag}
{
    const auto start = reinterpret_cast<std::uintptr_t>(arena);
    // For a null arena the whole capacity is skipped, so the heap has no usable bytes and Allocate
    // returns null.
    const std::size_t skip = arena == nullptr ? capacity : RoundUp(start, kObjectAlignment) - start;
    const std::size_t usable = capacity > skip ? capacity - skip : 0;
    m_base = static_cast<unsigned char*>(arena) + (arena == nullptr ? 0 : skip);
    // The cap is 0xFFFFF0, the largest multiple of 16 that a 24-bit size can express.
    m_capacity = static_cast<std::uint32_t>(std::min<std::size_t>(usable, kMaxBlockSize & ~0xFu));
}

void* EntityHeap::Allocate(std::size_t size, const char* ownerTag)
{
    // Rejected before the rounding and the narrowing to 32 bits, so a huge size cannot turn into a
    // small one.
    if (size > kMaxBlockSize - kHeaderSize)
        return nullptr;
    const auto payload = std::max(kMinPayload, static_cast<std::uint32_t>(RoundUp(size, 4)));
    const std::uint32_t need = payload + kHeaderSize;
    // Looked up before any block is touched, because storing a new tag can throw.
    const std::uint32_t tag = TagIndex(ownerTag);

    for (std::uint32_t offset = m_freeHead; offset != kNone; offset = NextFree(offset)) {
        BlockHeader& block = Header(offset);
        const std::uint32_t blockSize = SizeOf(block);
        if (blockSize < need)
            continue;
        // Must come before the tag is written: the tag word and the first payload word still hold
        // this block's list links.
        UnlinkFree(offset);
        // Block sizes are multiples of 4, so a remainder above 16 is at least 20 bytes, a header
        // plus the link word. A smaller remainder stays with the block: 48 bytes for a need of 32
        // is handed out whole.
        if (blockSize - need > kHeaderSize) {
            const std::uint32_t restOffset = offset + need;
            auto* rest = ::new (m_base + restOffset) BlockHeader{offset, block.next, kNone, 0};
            SetSizeAndState(*rest, blockSize - need, BlockState::Free);
            if (block.next != kNone)
                Header(block.next).previous = restOffset;
            else
                m_lastBlock = restOffset;
            block.next = restOffset;
            SetSizeAndState(block, need, BlockState::InUse);
            // The remainder joins the tail of the list, behind the blocks that were freed earlier.
            AppendFree(restOffset);
        }
        block.tagOrNextFree = tag;
        // The size is read again because a split has reduced it.
        SetSizeAndState(block, SizeOf(block), BlockState::InUse);
        return PayloadOf(offset);
    }

    if (need >= m_capacity - m_bump)  // a block may not end exactly at the end
        return nullptr;
    // No free block was large enough, so the new block starts where the carved region ends and
    // becomes the last in the chain.
    const std::uint32_t offset = m_bump;
    auto* block = ::new (m_base + offset) BlockHeader{m_lastBlock, kNone, tag, 0};
    SetSizeAndState(*block, need, BlockState::InUse);
    if (m_lastBlock != kNone)
        Header(m_lastBlock).next = offset;
    else
        m_firstBlock = offset;
    m_lastBlock = offset;
    m_bump += need;
    return PayloadOf(offset);
}

void* EntityHeap::AllocateAligned(std::size_t size, const char* ownerTag)
{
    if (size > kMaxBlockSize)
        return nullptr;
    // A multiple of 16 plus the 16-byte header keeps the next block aligned: size 20 becomes 32, a
    // block of 48. Size 0 is treated as 1 and gets 16 bytes.
    return Allocate(RoundUp(std::max<std::size_t>(size, 1), kObjectAlignment), ownerTag);
}

void EntityHeap::Free(void* payload)
{
    const auto address = reinterpret_cast<std::uintptr_t>(payload);
    const auto base = reinterpret_cast<std::uintptr_t>(m_base);
    if (payload == nullptr || address < base + kHeaderSize || address >= base + m_bump)
        return;
    const auto offset = static_cast<std::uint32_t>(address - base - kHeaderSize);
    if (offset % 4 != 0)
        return;
    BlockHeader& block = Header(offset);
    // A block that is already free stops here, so it cannot enter the free list twice.
    if (StateOf(block) != BlockState::InUse)
        return;
    // The block must be marked and listed first, since both clean-up paths find free blocks by
    // their state and unlink them from the list.
    SetSizeAndState(block, SizeOf(block), BlockState::Free);
    AppendFree(offset);
    if (offset == m_lastBlock)
        ReturnFreeTailToBump();
    else if (m_freeHead != offset)  // otherwise no neighbour can be free
        MergeFreeRunAround(offset);
}

EntityHeap::BlockInfo EntityHeap::GetBlockInfo(const void* payload) const
{
    // There is no range or state check here, so the pointer must be a payload of a block in this
    // heap.
    const auto offset = static_cast<std::uint32_t>(static_cast<const unsigned char*>(payload) - m_base - kHeaderSize);
    return InfoAt(offset);
}

EntityHeap::BlockHeader& EntityHeap::Header(std::uint32_t offset) const
{
    return *std::launder(reinterpret_cast<BlockHeader*>(m_base + offset));
}

EntityHeap::BlockInfo EntityHeap::InfoAt(std::uint32_t offset) const
{
    const BlockHeader& block = Header(offset);
    const BlockState state = StateOf(block);
    // In a free block the tag word is a list offset and must not be used as an index into m_tags.
    const char* tag = state == BlockState::Free ? kFreedTag : m_tags[block.tagOrNextFree];
    return BlockInfo{PayloadOf(offset), SizeOf(block), state, tag};
}

std::uint32_t EntityHeap::PreviousFree(std::uint32_t offset) const
{
    std::uint32_t previous;
    // The link is copied as bytes because the payload is raw storage that held the caller's data.
    std::memcpy(&previous, PayloadOf(offset), sizeof previous);
    return previous;
}

void EntityHeap::SetPreviousFree(std::uint32_t offset, std::uint32_t previous)
{
    std::memcpy(PayloadOf(offset), &previous, sizeof previous);
}

void EntityHeap::AppendFree(std::uint32_t offset)
{
    Header(offset).tagOrNextFree = kNone;
    SetPreviousFree(offset, m_freeTail);
    if (m_freeTail != kNone)
        Header(m_freeTail).tagOrNextFree = offset;
    else
        m_freeHead = offset;
    m_freeTail = offset;
}

void EntityHeap::UnlinkFree(std::uint32_t offset)
{
    // Both links are read before either neighbour is rewritten. A missing neighbour means the
    // block was the head or the tail, so that end of the list moves instead.
    const std::uint32_t previous = PreviousFree(offset);
    const std::uint32_t next = NextFree(offset);
    if (previous != kNone)
        Header(previous).tagOrNextFree = next;
    else
        m_freeHead = next;
    if (next != kNone)
        SetPreviousFree(next, previous);
    else
        m_freeTail = previous;
}

std::uint32_t EntityHeap::TagIndex(const char* ownerTag)
{
    if (ownerTag == nullptr)
        return 0;
    // Compares addresses, not text, so equal names stored at two addresses get two entries.
    // Entries are never removed, which keeps the indices in block headers valid.
    const auto found = std::find(m_tags.begin(), m_tags.end(), ownerTag);
    if (found != m_tags.end())
        return static_cast<std::uint32_t>(found - m_tags.begin());
    m_tags.push_back(ownerTag);
    return static_cast<std::uint32_t>(m_tags.size() - 1);
}

// The run of free blocks around a block that was just freed becomes one
// block, which keeps the free-list place of the run's first block.
void EntityHeap::MergeFreeRunAround(std::uint32_t offset)
{
    // Example: free blocks at 0 (32 bytes) and 80 (32 bytes) surround one just freed at 32 (48
    // bytes). The walk back stops at 0, and the loop below absorbs the other two into one block of
    // 112 bytes.
    std::uint32_t first = offset;
    while (Header(first).previous != kNone && IsFree(Header(first).previous))
        first = Header(first).previous;
    BlockHeader& merged = Header(first);
    while (merged.next != kNone && IsFree(merged.next)) {
        const std::uint32_t absorbed = merged.next;
        const BlockHeader& gone = Header(absorbed);
        // Unlinked while its own links are intact; afterwards its header is just part of the
        // merged payload.
        UnlinkFree(absorbed);
        SetSizeAndState(merged, SizeOf(merged) + SizeOf(gone), BlockState::Free);
        merged.next = gone.next;
        if (merged.next != kNone)
            Header(merged.next).previous = first;
        else
            m_lastBlock = first;
    }
}

// The last block of the chain is never free: free space at the end of the
// chain goes back to the uncarved region.
void EntityHeap::ReturnFreeTailToBump()
{
    // Repeats because the block before may be free too: with m_bump at 112, a free last block of
    // 32 bytes and a free one of 48 before it bring m_bump to 80, then to 32.
    while (m_lastBlock != kNone && IsFree(m_lastBlock)) {
        const BlockHeader& last = Header(m_lastBlock);
        UnlinkFree(m_lastBlock);
        m_bump -= SizeOf(last);
        m_lastBlock = last.previous;
        if (m_lastBlock != kNone)
            Header(m_lastBlock).next = kNone;
        else
            m_firstBlock = kNone;
    }
}
