/*
 * Times HashNameLower over a fixed list of names; an iteration hashes the whole list, and the item
 * count is scaled by the list's length, so the reported rate is per name and not per pass.
 */
#include "engine/core/NameHash.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Names of the kinds the engine hashes at run time: sound cues, statistics
// and file names.
const std::vector<const char*>& TypicalNames()
{
    // Built once, on the first call, before the timed loop begins, so no iteration pays for it.
    static const std::vector<const char*> names = {
        "Splatter-Medium-1",
        "Sword-swipe-3",
        "Clean-Slice-2",
        "Bomb-Fuse",
        "Pulp-drip-1",
        "Visceral-impact-2",
        "total_fruit_sliced",
        "critical_hits_total",
        "best_combo_classic",
        "games_played_arcade",
        "textures/fruit/watermelon.tex",
        "models/Fruit/Bomb.mmd",
        "particles/particles.xml",
        "xml/poweruplist.xml",
    };
    return names;
}

void BM_HashNameLower(benchmark::State& state)
{
    const std::vector<const char*>& names = TypicalNames();
    for (auto _ : state) {
        for (const char* name : names)
            benchmark::DoNotOptimize(HashNameLower(name));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}
BENCHMARK(BM_HashNameLower);

}  // namespace
