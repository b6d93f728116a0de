#include "engine/core/EntityHeap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The entity pools keep about 90 entities alive: fruit, bombs and blasts in
// reserve, with coins and slashes coming and going. Each step frees one live
// entity at random and makes a new one of a random kind, sizes rounded up to
// 16 as entity allocation does.
constexpr std::size_t kLive = 90;
constexpr std::size_t kSteps = 4096;
constexpr std::array<std::size_t, 5> kEntitySizes = {432, 352, 224, 1168, 288};

struct Step {
    std::uint32_t victim;  // index into the live table
    std::uint32_t size;
};

struct Pattern {
    std::vector<std::uint32_t> initial;
    std::vector<Step> steps;
};

const Pattern& ChurnPattern()
{
    static const Pattern pattern = [] {
        Pattern p;
        std::uint64_t state = 0xDEADBEEF;
        const auto next = [&state](std::uint32_t bound) {
            state = state * 0x5D588B656C078965ull + 0x269EC3ull;
            return static_cast<std::uint32_t>(((state >> 32) * bound) >> 32);
        };
        for (std::size_t i = 0; i < kLive; ++i)
            p.initial.push_back(static_cast<std::uint32_t>(kEntitySizes[next(kEntitySizes.size())]));
        for (std::size_t i = 0; i < kSteps; ++i)
            p.steps.push_back(Step{next(kLive), static_cast<std::uint32_t>(kEntitySizes[next(kEntitySizes.size())])});
        return p;
    }();
    return pattern;
}

template <class AllocateFn, class FreeFn>
void RunChurn(benchmark::State& state, AllocateFn allocate, FreeFn release)
{
    const Pattern& pattern = ChurnPattern();
    std::array<void*, kLive> live{};
    for (std::size_t i = 0; i < kLive; ++i)
        live[i] = allocate(pattern.initial[i]);
    std::size_t step = 0;
    for (auto _ : state) {
        const Step& s = pattern.steps[step];
        step = (step + 1) % kSteps;
        release(live[s.victim]);
        live[s.victim] = allocate(s.size);
        benchmark::DoNotOptimize(live[s.victim]);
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
BENCHMARK(BM_EntityHeapChurn);

void BM_MallocChurn(benchmark::State& state)
{
    RunChurn(
        state, [](std::size_t size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}
BENCHMARK(BM_MallocChurn);

}  // namespace
