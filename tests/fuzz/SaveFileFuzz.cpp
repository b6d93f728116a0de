// The save file through the game's loader: the input is the clear text,
// stored scrambled as the player's save, with no backup beside it. The
// loaded record is used, saved again and the saved file loaded once more.
#include "game/progress/save/SaveData.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/GameGlobals.h"
#include "platform/system/ManualClock.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>
#include <system_error>

namespace {

// A count of zero or less reads nothing. at() checks the index, so a count above the capacity ends
// in an exception instead of a silent read past the list.
template <int Capacity>
void UseList(const BoundedIntList<Capacity>& list)
{
    for (std::int32_t i = 0; i < list.count; ++i)
        Fuzz::Use(list.values.at(static_cast<std::size_t>(i)));
}

// Called on the record loaded from the input and on the one loaded back after saving.
void UseRecord(const SaveData& save)
{
    for (const StatMap* stats : {&save.primaryStats, &save.secondaryStats})
        for (const auto& [hash, entry] : *stats) {
            Fuzz::Use(entry.name);
            // Looks the stat up by hash as well as reading the entry. The casts to unsigned let
            // the sum wrap, where signed overflow would be undefined.
            Fuzz::Use(hash + static_cast<std::uint32_t>(entry.value) + static_cast<std::uint32_t>(save.GetStat(hash)));
        }
    for (const UnlockMap* unlocks : {&save.unlockQueue, &save.unlocked})
        for (const auto& [hash, record] : *unlocks) {
            Fuzz::Use(record.name);
            Fuzz::Use(record.timer);
            Fuzz::Use(save.GetUnlockState(hash));
        }
    for (const EntitySnapshot& entity : save.savedEntities)
        Fuzz::Use(entity);
    for (const WaveSnapshot& wave : save.savedWaves) {
        Fuzz::Use(wave.index);
        for (const SpawnerSnapshot& spawner : wave.spawners)
            Fuzz::Use(spawner);
    }
    for (const auto& counts : save.waveCounts)
        for (const auto& [wave, games] : counts)
            Fuzz::Use(wave + games);
    UseList(save.typesToPickFrom);
    UseList(save.bestCombo);
    Fuzz::Use(save.modeHighScores);
    Fuzz::Use(save.dayOfLastGame);
    Fuzz::Use(save.score + save.misses + save.mode + save.version + save.waveCount + save.highScore);
    Fuzz::Use(save.timer + save.goTime + save.shakeTime + save.waveDelay + save.globalWaveDt);
    Fuzz::Use(save.HasZenStreakToday());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr const char* kVersion = "1.6.1";
    // Static, so it is made at the first input and serves all later ones in the process.
    static Platform::ScopedManualClock clock;
    Fuzz::MountScratchFolder();
    // Asked for after mounting, because ScratchFolder sets XDG_DATA_HOME on first use and the save
    // path has to fall under it.
    const std::string& path = GetSaveFilePath();
    std::error_code ignored;
    // Side files left by an earlier input would otherwise make this one depend on what ran before
    // it.
    std::filesystem::remove(path + ".bak", ignored);
    std::filesystem::remove(path + ".corrupt", ignored);
    Fuzz::WriteFileAt(path, {data, size});
    // The globals outlive a call, so they are cleared before the load and again at the end.
    ClearGameGlobals();
    SaveData save;
    save.Load(kVersion);
    UseRecord(save);
    if (save.Save(kVersion)) {
        // A fresh record, so nothing remembered from the first load can stand in for what the
        // saved file holds.
        SaveData again;
        again.Load(kVersion);
        UseRecord(again);
    }
    ClearGameGlobals();
    return 0;
}
