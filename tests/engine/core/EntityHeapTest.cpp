/*
 * Tests a heap that carves blocks out of a caller's fixed arena, each with a 16-byte header in
 * front of its payload. New blocks come from a rising bump offset or from a free list searched in
 * the order blocks were freed; freeing merges neighbours and gives space at the end back to the
 * bump. The tests read the result through GetBlockInfo, ForEachBlock and ForEachFreeBlock. Several
 * allocate a trailing "guard" block, since without it the freed block would sink back into the
 * bump and leave no hole to examine.
 */
#include "engine/core/EntityHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kHeader = EntityHeap::kHeaderSize;

struct alignas(16) Arena {
    unsigned char bytes[4096];
};

class EntityHeapTest : public ::testing::Test {
protected:
    Arena m_arena{};
    // Declared after the arena because members are built in order and the heap is given the
    // arena's memory.
    EntityHeap m_heap{m_arena.bytes, sizeof m_arena.bytes};

    std::uint32_t SizeOf(const void* payload) const { return m_heap.GetBlockInfo(payload).size; }
    std::vector<const void*> FreeList() const
    {
        std::vector<const void*> list;
        m_heap.ForEachFreeBlock([&](const EntityHeap::BlockInfo& info) { list.push_back(info.payload); });
        return list;
    }
};

TEST_F(EntityHeapTest, BlocksAreTheHeaderPlusThePayloadRoundedToFour)
{
    struct Case {
        std::size_t request;
        std::uint32_t block;
    };
    // A zero request still gets room for the free-list link.
    const Case cases[] = {{0, 20}, {1, 20}, {4, 20}, {5, 24}, {16, 32}, {17, 36}};
    // Sum of the blocks so far; each payload must start one header past it, for example at 20 + 16
    // = 36 for the second.
    std::uint32_t bump = 0;
    for (const Case& c : cases) {
        void* payload = m_heap.Allocate(c.request, "test");
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(SizeOf(payload), c.block) << c.request;
        EXPECT_EQ(static_cast<unsigned char*>(payload), m_arena.bytes + bump + kHeader);
        bump += c.block;
    }
    EXPECT_EQ(m_heap.GetBump(), bump);
}

TEST_F(EntityHeapTest, FreeIgnoresWhatItDoesNotOwn)
{
    void* a = m_heap.Allocate(40, "a");
    void* b = m_heap.Allocate(40, "b");
    m_heap.Allocate(40, "guard");
    int outside = 0;
    m_heap.Free(nullptr);
    m_heap.Free(&outside);
    // Inside the arena but not the start of a payload, so it must be refused like a foreign
    // pointer.
    m_heap.Free(static_cast<unsigned char*>(b) + 2);
    EXPECT_TRUE(FreeList().empty());

    m_heap.Free(a);
    m_heap.Free(a);
    EXPECT_EQ(FreeList(), (std::vector<const void*>{a}));
    EXPECT_EQ(m_heap.GetBlockInfo(b).state, EntityHeap::BlockState::InUse);
}

TEST_F(EntityHeapTest, FreeSpaceAtTheEndGoesBackToTheBump)
{
    // Freeing b first lowers the bump straight away. Freeing a first leaves a hole, which the
    // later free of b has to join before the bump can drop to where it was.
    for (bool lastFirst : {true, false}) {
        void* keep = m_heap.Allocate(8, "keep");
        const std::uint32_t before = m_heap.GetBump();
        void* a = m_heap.Allocate(30, "a");
        void* b = m_heap.Allocate(50, "b");
        m_heap.Free(lastFirst ? b : a);
        m_heap.Free(lastFirst ? a : b);
        EXPECT_EQ(m_heap.GetBump(), before) << lastFirst;
        EXPECT_TRUE(FreeList().empty()) << lastFirst;
        m_heap.Free(keep);
        EXPECT_EQ(m_heap.GetBump(), 0u);
    }
}

TEST_F(EntityHeapTest, SplitsOnlyWhenTheRemainderExceedsAHeader)
{
    struct Case {
        std::size_t request;
        bool split;
    };
    // The freed block is 116 bytes (100 + 16).
    const Case cases[] = {{100, false}, {84, false}, {80, true}, {1, true}};
    for (const Case& c : cases) {
        EntityHeap heap(m_arena.bytes, sizeof m_arena.bytes);
        void* hole = heap.Allocate(100, "hole");
        heap.Allocate(8, "guard");
        heap.Free(hole);

        // A request for 84 needs 100 bytes and would leave 16, no more than a header, so the block
        // stays whole; 80 needs 96 and leaves 20, which becomes a free block.
        void* taken = heap.Allocate(c.request, "taken");
        ASSERT_EQ(taken, hole) << c.request;
        EXPECT_EQ(heap.GetBlockInfo(taken).ownerTag, std::string_view("taken"));
        const std::uint32_t need = static_cast<std::uint32_t>((c.request + 3) / 4 * 4 + kHeader);
        std::vector<EntityHeap::BlockInfo> blocks;
        heap.ForEachBlock([&](const EntityHeap::BlockInfo& info) { blocks.push_back(info); });
        if (!c.split) {
            EXPECT_EQ(heap.GetBlockInfo(taken).size, 116u) << c.request;
            EXPECT_EQ(blocks.size(), 2u);
            continue;
        }
        ASSERT_EQ(blocks.size(), 3u) << c.request;
        EXPECT_EQ(blocks[0].size, need);
        EXPECT_EQ(blocks[1].payload, static_cast<unsigned char*>(taken) + need);
        EXPECT_EQ(blocks[1].size, 116u - need);
        EXPECT_EQ(blocks[1].state, EntityHeap::BlockState::Free);
        EXPECT_EQ(blocks[1].ownerTag, std::string_view(EntityHeap::kFreedTag));
    }
}

TEST_F(EntityHeapTest, FirstFitFollowsTheOrderBlocksWereFreed)
{
    void* low = m_heap.Allocate(64, "low");
    m_heap.Allocate(8, "guard");
    void* high = m_heap.Allocate(64, "high");
    m_heap.Allocate(8, "guard");
    void* small = m_heap.Allocate(8, "small");
    m_heap.Allocate(8, "guard");

    // After these three frees the list reads small (24 bytes), high (80), low (80). The request
    // for 40 needs 56 and splits high, leaving 24; the one for 8 fits small exactly; the one for
    // 64 needs 80 and takes low whole.
    m_heap.Free(small);
    m_heap.Free(high);
    m_heap.Free(low);
    EXPECT_EQ(m_heap.Allocate(40, "x"), high);  // too big for the small hole, which came first
    EXPECT_EQ(m_heap.Allocate(8, "y"), small);
    EXPECT_EQ(m_heap.Allocate(64, "z"), low);
    EXPECT_EQ(FreeList().size(), 1u);  // what the split left of the high hole
}

TEST_F(EntityHeapTest, FreeMergesTheWholeRunOfFreeNeighbours)
{
    void* a = m_heap.Allocate(20, "a");
    void* b = m_heap.Allocate(40, "b");
    void* c = m_heap.Allocate(60, "c");
    m_heap.Allocate(8, "guard");
    const std::uint32_t total = SizeOf(a) + SizeOf(b) + SizeOf(c);

    // b goes last so that one free has to join both sides: 36 + 56 + 76 = 168 bytes, all kept
    // under a's payload as a single entry.
    m_heap.Free(c);
    m_heap.Free(a);
    m_heap.Free(b);  // joins a before it and c after it
    EXPECT_EQ(FreeList(), (std::vector<const void*>{a}));
    EXPECT_EQ(SizeOf(a), total);
    EXPECT_EQ(m_heap.Allocate(total - kHeader, "whole"), a);
}

TEST_F(EntityHeapTest, ABlockMayNotEndExactlyAtTheArenaEnd)
{
    EXPECT_EQ(m_heap.Allocate(sizeof m_arena.bytes - kHeader, "all"), nullptr);
    // Four bytes less gives a block of 4092, which ends below the arena's 4096 and is accepted;
    // the full 4096 is not.
    void* almost = m_heap.Allocate(sizeof m_arena.bytes - kHeader - 4, "almost");
    EXPECT_NE(almost, nullptr);
    EXPECT_EQ(m_heap.Allocate(1, "more"), nullptr);
    // Rounding SIZE_MAX up to four would wrap round to 0 and look like a tiny request, so the size
    // must be rejected first.
    EXPECT_EQ(m_heap.Allocate(SIZE_MAX, "huge"), nullptr);
    EXPECT_EQ(m_heap.AllocateAligned(SIZE_MAX, "huge"), nullptr);
}

TEST_F(EntityHeapTest, TagsNameOwnersUntilFreed)
{
    void* named = m_heap.Allocate(8, "Fruit");
    void* anonymous = m_heap.Allocate(8, nullptr);
    m_heap.Allocate(8, "guard");
    EXPECT_EQ(m_heap.GetBlockInfo(named).ownerTag, std::string_view("Fruit"));
    EXPECT_EQ(m_heap.GetBlockInfo(anonymous).ownerTag, nullptr);
    m_heap.Free(named);
    EXPECT_EQ(m_heap.GetBlockInfo(named).ownerTag, std::string_view("unnamed"));
}

// Random churn through the aligned entry point: every block stays 16-aligned
// and the chain and free list stay consistent after every step.
TEST(EntityHeap, AlignedChurnKeepsBlocksAlignedAndTheHeapConsistent)
{
    static Arena big[8];
    // Skewed starts show that alignment is worked out from the real address and not from the
    // offset within the arena.
    for (std::size_t skew : {0u, 4u, 9u}) {
        unsigned char* start = big[0].bytes + skew;
        EntityHeap heap(start, sizeof big - skew);
        std::map<void*, std::size_t> live;
        std::uint64_t state = 12345;
        const auto next = [&state](std::uint32_t bound) {
            state = state * 0x5D588B656C078965ull + 0x269EC3ull;
            return static_cast<std::uint32_t>(((state >> 32) * bound) >> 32);
        };
        for (int step = 0; step < 4000; ++step) {
            // Frees about one step in three, and without choice above 60 live blocks, so at most
            // 61 are held. At 416 bytes each before padding they take about 25 KB of the 32 KB
            // arena, which leaves room for holes.
            if (!live.empty() && (next(3) == 0 || live.size() > 60)) {
                auto it = std::next(live.begin(), next(static_cast<std::uint32_t>(live.size())));
                heap.Free(it->first);
                live.erase(it);
            } else {
                const std::size_t size = 1 + next(400);
                void* p = heap.AllocateAligned(size, "entity");
                ASSERT_NE(p, nullptr);
                ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << step;
                ASSERT_GE(heap.GetBlockInfo(p).size, size + kHeader);
                live[p] = size;
            }

            std::uint32_t carved = 0;
            std::size_t inUse = 0;
            std::size_t freeBlocks = 0;
            bool previousFree = false;
            // Where the next payload must be, since blocks lie back to back; null before the first
            // block.
            const unsigned char* expected = nullptr;
            heap.ForEachBlock([&](const EntityHeap::BlockInfo& info) {
                const auto* payload = static_cast<const unsigned char*>(info.payload);
                if (expected != nullptr) {
                    EXPECT_EQ(payload, expected);
                }
                expected = payload + info.size;
                carved += info.size;
                const bool isFree = info.state == EntityHeap::BlockState::Free;
                EXPECT_FALSE(isFree && previousFree) << "adjacent free blocks at step " << step;
                previousFree = isFree;
                freeBlocks += isFree ? 1 : 0;
                inUse += isFree ? 0 : 1;
            });
            // A free block at the end should have been returned to the bump, so the chain must
            // finish with one in use, or be empty.
            ASSERT_FALSE(previousFree) << "the last block is free at step " << step;
            ASSERT_EQ(carved, heap.GetBump());
            ASSERT_EQ(inUse, live.size());
            std::size_t listed = 0;
            heap.ForEachFreeBlock([&](const EntityHeap::BlockInfo& info) {
                EXPECT_EQ(info.state, EntityHeap::BlockState::Free);
                ++listed;
            });
            ASSERT_EQ(listed, freeBlocks);
        }
    }
}

}  // namespace
