#include "engine/core/EntityHeap.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::uint32_t kMinPayload = 4;  // so that every block has a payload of its own
constexpr std::uint32_t kMinBlock = EntityHeap::kHeaderSize + kMinPayload;

constexpr std::uint32_t kSlotsPerGroup = 8;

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
    // Free blocks are never neighbours, so at most one in two minimal blocks
    // is free; with that much room Free never has to allocate.
    const std::size_t slots = capacity_ / (2 * kMinBlock) + 2;
    freeSizes_.resize(slots);
    freeOffsets_.resize(slots);
    groupBounds_.resize(slots / kSlotsPerGroup + 1);
}

void* EntityHeap::Allocate(std::size_t size, const char* ownerTag)
{
    if (size > kMaxBlockSize - kHeaderSize)
        return nullptr;
    const auto payload = std::max(kMinPayload, static_cast<std::uint32_t>(RoundUp(size, 4)));
    const std::uint32_t need = payload + kHeaderSize;
    const std::uint32_t tag = TagIndex(ownerTag);

    const std::size_t slot = FindFirstFit(need);
    if (slot != slotsUsed_) {
        const std::uint32_t offset = freeOffsets_[slot];
        BlockHeader& block = Header(offset);
        const std::uint32_t blockSize = SizeOf(block);
        UnlinkFree(offset);
        if (blockSize - need > kHeaderSize) {
            const std::uint32_t restOffset = offset + need;
            auto* rest = ::new (base_ + restOffset) BlockHeader{offset, block.next, 0, 0};
            SetSizeAndState(*rest, blockSize - need, BlockState::Free);
            if (block.next != kNone)
                Header(block.next).previous = restOffset;
            else
                lastBlock_ = restOffset;
            block.next = restOffset;
            SetSizeAndState(block, need, BlockState::InUse);
            AppendFree(restOffset);
        }
        block.tag = tag;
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
    else if (freeCount_ > 1)  // otherwise no neighbour can be free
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
    const char* tag = state == BlockState::Free ? kFreedTag : tags_[block.tag];
    return BlockInfo{PayloadOf(offset), SizeOf(block), state, tag};
}

void EntityHeap::AppendFree(std::uint32_t offset)
{
    if (slotsUsed_ == freeSizes_.size() || slotsUsed_ > 2 * freeCount_ + 32)
        CompactFreeList();
    const std::uint32_t slot = slotsUsed_++;
    const std::uint32_t size = SizeOf(Header(offset));
    Header(offset).tag = slot;
    freeSizes_[slot] = size;
    freeOffsets_[slot] = offset;
    ++freeCount_;
    RaiseGroupBound(slot, size);
}

void EntityHeap::UnlinkFree(std::uint32_t offset)
{
    freeSizes_[Header(offset).tag] = 0;
    --freeCount_;
    // Emptied slots at the end are simply dropped.
    while (slotsUsed_ > 0 && freeSizes_[slotsUsed_ - 1] == 0)
        --slotsUsed_;
}

// The first slot of a group starts its bound afresh.
void EntityHeap::RaiseGroupBound(std::uint32_t slot, std::uint32_t size)
{
    std::uint32_t& bound = groupBounds_[slot / kSlotsPerGroup];
    bound = slot % kSlotsPerGroup == 0 ? size : std::max(bound, size);
}

// A group whose bound is below the request is passed over whole; a group
// that turns out to hold nothing big enough gets its exact bound back.
std::uint32_t EntityHeap::FindFirstFit(std::uint32_t need)
{
    const std::uint32_t groups = (slotsUsed_ + kSlotsPerGroup - 1) / kSlotsPerGroup;
    for (std::uint32_t group = 0; group < groups; ++group) {
        if (groupBounds_[group] < need)
            continue;
        const std::uint32_t begin = group * kSlotsPerGroup;
        const std::uint32_t end = std::min(begin + kSlotsPerGroup, slotsUsed_);
        std::uint32_t largest = 0;
        for (std::uint32_t slot = begin; slot < end; ++slot) {
            if (freeSizes_[slot] >= need)
                return slot;
            largest = std::max(largest, freeSizes_[slot]);
        }
        groupBounds_[group] = largest;
    }
    return slotsUsed_;
}

void EntityHeap::CompactFreeList()
{
    std::uint32_t kept = 0;
    for (std::uint32_t slot = 0; slot < slotsUsed_; ++slot) {
        if (freeSizes_[slot] == 0)
            continue;
        freeSizes_[kept] = freeSizes_[slot];
        freeOffsets_[kept] = freeOffsets_[slot];
        Header(freeOffsets_[kept]).tag = kept;
        RaiseGroupBound(kept, freeSizes_[kept]);
        ++kept;
    }
    slotsUsed_ = kept;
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
    const std::uint32_t slot = merged.tag;
    freeSizes_[slot] = SizeOf(merged);
    RaiseGroupBound(slot, SizeOf(merged));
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
