#include "engine/core/EntityHeap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The game keeps about 90 entities: 30 fruit, 30 bombs and 30 blasts in
// reserve, recycled by type. Each step one live entity dies and a new one
// takes its place: of the same kind, as the pools do, or in the fragmenting
// variant of a random kind. Sizes are rounded up to 16, as entity allocation
// does.
constexpr std::size_t kLive = 90;
constexpr std::size_t kSteps = 4096;
constexpr std::array<std::uint32_t, 5> kEntitySizes = {432, 352, 224, 1168, 288};  // fruit, bomb, coin, slash, blast
constexpr std::array<std::size_t, 3> kReserveKinds = {0, 1, 4};

struct Step {
    std::uint32_t victim;  // index into the live table
    std::uint32_t size;
};

struct Pattern {
    std::vector<std::uint32_t> initial;
    std::vector<Step> steps;
};

Pattern MakePattern(bool sameKind)
{
    Pattern p;
    std::uint64_t state = 0xDEADBEEF;
    const auto next = [&state](std::size_t bound) {
        state = state * 0x5D588B656C078965ull + 0x269EC3ull;
        return static_cast<std::uint32_t>(((state >> 32) * bound) >> 32);
    };
    for (std::size_t i = 0; i < kLive; ++i)
        p.initial.push_back(kEntitySizes[kReserveKinds[i % kReserveKinds.size()]]);
    std::vector<std::uint32_t> live = p.initial;
    for (std::size_t i = 0; i < kSteps; ++i) {
        const std::uint32_t victim = next(kLive);
        const std::uint32_t size = sameKind ? live[victim] : kEntitySizes[next(kEntitySizes.size())];
        live[victim] = size;
        p.steps.push_back(Step{victim, size});
    }
    return p;
}

template <class AllocateFn, class FreeFn>
void RunChurn(benchmark::State& state, AllocateFn allocate, FreeFn release)
{
    static const Pattern pools = MakePattern(true);
    static const Pattern mixed = MakePattern(false);
    const Pattern& pattern = state.range(0) != 0 ? mixed : pools;
    std::array<void*, kLive> live{};
    for (std::size_t i = 0; i < kLive; ++i)
        live[i] = allocate(pattern.initial[i]);
    std::size_t step = 0;
    for (auto _ : state) {
        const Step& s = pattern.steps[step];
        step = (step + 1) % kSteps;
        release(live[s.victim]);
        live[s.victim] = allocate(s.size);
        if (live[s.victim] == nullptr) {
            state.SkipWithError("allocation failed");
            break;
        }
    }
    for (void* p : live)
        release(p);
    state.SetItemsProcessed(state.iterations());
}

void BM_EntityHeapChurn(benchmark::State& state)
{
    static std::vector<unsigned char> arena(0x20000 + 16);
    EntityHeap heap(arena.data(), arena.size());
    RunChurn(
        state, [&heap](std::size_t size) { return heap.AllocateAligned(size, nullptr); },
        [&heap](void* p) { heap.Free(p); });
}
BENCHMARK(BM_EntityHeapChurn)->ArgName("mixedKinds")->Arg(0)->Arg(1);

void BM_MallocChurn(benchmark::State& state)
{
    RunChurn(
        state, [](std::size_t size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_MallocChurn)->ArgName("mixedKinds")->Arg(0)->Arg(1);

}  // namespace
