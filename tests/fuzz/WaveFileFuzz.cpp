// The wave files: the input stands for the CLASSIC and the ARCADE file (the
// one file that keeps negative wave numbers), loaded as at game set-up, then
// every wave, spawn, override and coin chance of every mode used.
#include "game/play/waves/WaveManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void UseWave(const WaveInfo& wave)
{
    Fuzz::Use(wave.waveNo + wave.until + wave.spawnCount + wave.chance + wave.gamesMin + wave.gamesMax);
    Fuzz::Use(wave.dt + wave.dtInc + wave.dtSpInc + wave.speedLoss + wave.delay + wave.wait + wave.criticalChance);
    for (const Spawn& spawn : wave.spawns) {
        for (const std::string& type : spawn.types)
            Fuzz::Use(type);
        // The ids are optional, so the pointer is tested before it is followed; a spawn without
        // them still has its type names read above.
        if (spawn.typeIds)
            for (const std::int32_t id : *spawn.typeIds)
                Fuzz::Use(id);
        Fuzz::Use(spawn.typeCount + spawn.pending);
        Fuzz::Use(spawn.gravity);
        Fuzz::Use(spawn.placement);
        Fuzz::Use(spawn.min + spawn.max + spawn.delay + spawn.horizmin + spawn.horizmax);
    }
    for (const std::string& name : wave.chooseFrom)
        Fuzz::Use(name);
    // A wave may carry no coin chances of its own; the ones kept per mode are read separately
    // after the waves.
    if (wave.coinChances)
        for (const CoinChance& chance : wave.coinChances->entries)
            Fuzz::Use(chance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The folder has to be mounted before the writes, and both writes have to come before Load, or
    // the files read would not hold this run's input.
    Fuzz::MountScratchFolder();
    Fuzz::WriteScratchFile(WaveManager::kWaveFiles[0], {data, size});
    // Slot 2 gets the same bytes as slot 0, so a single run puts one input through the handling of
    // both files.
    Fuzz::WriteScratchFile(WaveManager::kWaveFiles[2], {data, size});
    WaveManager manager;
    manager.Load();
    // The walk covers all kModeCount modes and not just the two slots written above, so whatever
    // Load leaves in the other modes is read too.
    for (int mode = 0; mode < WaveManager::kModeCount; ++mode) {
        const auto m = static_cast<std::size_t>(mode);
        for (const auto& wave : manager.waves[m])
            UseWave(*wave);
        Fuzz::Use(manager.defaults[m].players);
        for (const CoinChance& chance : manager.coinChances[m].entries)
            Fuzz::Use(chance);
        for (const OverideProbability& override : manager.overrides[m]) {
            for (const std::string& type : override.types)
                Fuzz::Use(type);
            for (const std::int32_t allowance : override.allowances)
                Fuzz::Use(allowance);
            Fuzz::Use(override.percentageChance + override.perWave + override.typeCount + override.numWaves);
        }
    }
    return 0;
}
