// The global probabilities: loaded through the file layer, then every
// override and its fruit chances used.
#include "game/play/waves/WaveManager.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile(WaveManager::kGlobalProbabilityFile, {data, size});
    WaveManager manager;
    manager.LoadGlobalProbabilities();
    for (const auto& record : manager.globalProbabilities) {
        Fuzz::Use(record->name);
        Fuzz::Use(record->total + record->nameHash + record->modeMask + record->minWait + record->maxWait);
        for (const FruitChance& entry : record->entries) {
            Fuzz::Use(entry.type);
            Fuzz::Use(entry.chance + entry.cumulative);
        }
    }
    return 0;
}
