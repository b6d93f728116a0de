#include "engine/core/EntityHeap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr std::uint32_t kMaxBlockSize = 0xFFFFFFu;
constexpr std::uint32_t kMinPayload = 4;  // room for the free-list link

constexpr std::size_t RoundUp(std::size_t value, std::size_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

}  // namespace

EntityHeap::EntityHeap(void* arena, std::size_t capacity) : tags_{nullptr, kFreedTag}
{
    const auto start = reinterpret_cast<std::uintptr_t>(arena);
    const std::size_t skip = arena == nullptr ? capacity : RoundUp(start, kObjectAlignment) - start;
    const std::size_t usable = capacity > skip ? capacity - skip : 0;
    base_ = static_cast<unsigned char*>(arena) + (arena == nullptr ? 0 : skip);
    capacity_ = static_cast<std::uint32_t>(std::min<std::size_t>(usable, kMaxBlockSize & ~0xFu));
}

void* EntityHeap::Allocate(std::size_t size, const char* ownerTag)
{
    if (size > kMaxBlockSize - kHeaderSize)
        return nullptr;
    const auto payload = std::max(kMinPayload, static_cast<std::uint32_t>(RoundUp(size, 4)));
    const std::uint32_t need = payload + kHeaderSize;
    const std::uint32_t tag = TagIndex(ownerTag);

    for (std::uint32_t offset = freeHead_; offset != kNone; offset = NextFree(offset)) {
        BlockHeader& block = Header(offset);
        const std::uint32_t blockSize = SizeOf(block);
        if (blockSize < need)
            continue;
        UnlinkFree(offset);
        if (blockSize - need > kHeaderSize) {
            const std::uint32_t restOffset = offset + need;
            auto* rest = ::new (base_ + restOffset) BlockHeader{offset, block.next, kNone, 0};
            SetSizeAndState(*rest, blockSize - need, BlockState::Free);
            if (block.next != kNone)
                Header(block.next).previous = restOffset;
            else
                lastBlock_ = restOffset;
            block.next = restOffset;
            SetSizeAndState(block, need, BlockState::InUse);
            AppendFree(restOffset);
        }
        block.tagOrNextFree = tag;
        SetSizeAndState(block, SizeOf(block), BlockState::InUse);
        return PayloadOf(offset);
    }

    if (need >= capacity_ - bump_)  // a block may not end exactly at the end
        return nullptr;
    const std::uint32_t offset = bump_;
    auto* block = ::new (base_ + offset) BlockHeader{lastBlock_, kNone, tag, 0};
    SetSizeAndState(*block, need, BlockState::InUse);
    if (lastBlock_ != kNone)
        Header(lastBlock_).next = offset;
    else
        firstBlock_ = offset;
    lastBlock_ = offset;
    bump_ += need;
    return PayloadOf(offset);
}

void* EntityHeap::AllocateAligned(std::size_t size, const char* ownerTag)
{
    if (size > kMaxBlockSize)
        return nullptr;
    return Allocate(RoundUp(std::max<std::size_t>(size, 1), kObjectAlignment), ownerTag);
}

void EntityHeap::Free(void* payload)
{
    const auto address = reinterpret_cast<std::uintptr_t>(payload);
    const auto base = reinterpret_cast<std::uintptr_t>(base_);
    if (payload == nullptr || address < base + kHeaderSize || address >= base + bump_)
        return;
    const auto offset = static_cast<std::uint32_t>(address - base - kHeaderSize);
    if (offset % 4 != 0)
        return;
    BlockHeader& block = Header(offset);
    if (StateOf(block) != BlockState::InUse)
        return;
    SetSizeAndState(block, SizeOf(block), BlockState::Free);
    AppendFree(offset);
    if (offset == lastBlock_)
        ReturnFreeTailToBump();
    else if (freeHead_ != offset)  // otherwise no neighbour can be free
        MergeFreeRunAround(offset);
}

EntityHeap::BlockInfo EntityHeap::GetBlockInfo(const void* payload) const
{
    const auto offset = static_cast<std::uint32_t>(static_cast<const unsigned char*>(payload) - base_ - kHeaderSize);
    return InfoAt(offset);
}

EntityHeap::BlockHeader& EntityHeap::Header(std::uint32_t offset) const
{
    return *std::launder(reinterpret_cast<BlockHeader*>(base_ + offset));
}

EntityHeap::BlockInfo EntityHeap::InfoAt(std::uint32_t offset) const
{
    const BlockHeader& block = Header(offset);
    const BlockState state = StateOf(block);
    const char* tag = state == BlockState::Free ? kFreedTag : tags_[block.tagOrNextFree];
    return BlockInfo{PayloadOf(offset), SizeOf(block), state, tag};
}

std::uint32_t EntityHeap::PreviousFree(std::uint32_t offset) const
{
    std::uint32_t previous;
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
    SetPreviousFree(offset, freeTail_);
    if (freeTail_ != kNone)
        Header(freeTail_).tagOrNextFree = offset;
    else
        freeHead_ = offset;
    freeTail_ = offset;
}

void EntityHeap::UnlinkFree(std::uint32_t offset)
{
    const std::uint32_t previous = PreviousFree(offset);
    const std::uint32_t next = NextFree(offset);
    if (previous != kNone)
        Header(previous).tagOrNextFree = next;
    else
        freeHead_ = next;
    if (next != kNone)
        SetPreviousFree(next, previous);
    else
        freeTail_ = previous;
}

std::uint32_t EntityHeap::TagIndex(const char* ownerTag)
{
    if (ownerTag == nullptr)
        return 0;
    const auto found = std::find(tags_.begin(), tags_.end(), ownerTag);
    if (found != tags_.end())
        return static_cast<std::uint32_t>(found - tags_.begin());
    tags_.push_back(ownerTag);
    return static_cast<std::uint32_t>(tags_.size() - 1);
}

// The run of free blocks around a block that was just freed becomes one
// block, which keeps the free-list place of the run's first block.
void EntityHeap::MergeFreeRunAround(std::uint32_t offset)
{
    std::uint32_t first = offset;
    while (Header(first).previous != kNone && IsFree(Header(first).previous))
        first = Header(first).previous;
    BlockHeader& merged = Header(first);
    while (merged.next != kNone && IsFree(merged.next)) {
        const std::uint32_t absorbed = merged.next;
        const BlockHeader& gone = Header(absorbed);
        UnlinkFree(absorbed);
        SetSizeAndState(merged, SizeOf(merged) + SizeOf(gone), BlockState::Free);
        merged.next = gone.next;
        if (merged.next != kNone)
            Header(merged.next).previous = first;
        else
            lastBlock_ = first;
    }
}

// The last block of the chain is never free: free space at the end of the
// chain goes back to the uncarved region.
void EntityHeap::ReturnFreeTailToBump()
{
    while (lastBlock_ != kNone && IsFree(lastBlock_)) {
        const BlockHeader& last = Header(lastBlock_);
        UnlinkFree(lastBlock_);
        bump_ -= SizeOf(last);
        lastBlock_ = last.previous;
        if (lastBlock_ != kNone)
            Header(lastBlock_).next = kNone;
        else
            firstBlock_ = kNone;
    }
}
