#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// A chance that a random-fruit throw becomes one of the listed types
// instead. Kept by value in the wave manager's per-mode list; the wave
// modifier reads the same element into its own records.
struct OverideProbability {
    static constexpr std::size_t kMaxTypes = 20;

    std::int32_t percentageChance = 0;
    std::int32_t perWave = 0;  // at most this many per wave; 0 = no limit
    std::int32_t spawnedThisWave = 0;
    std::vector<std::string> types;  // at most kMaxTypes; names beyond are ignored
    std::array<std::int32_t, kMaxTypes> typeIds = MakeUnresolvedIds();
    std::int32_t typeCount = 0;
    float disableWhenPowered = 0.0f;
    std::int32_t waveCount = -1000000;  // takes part from this wave number on
    std::int32_t numWaves = -1;  // waves it lasts; negative = for good
    std::vector<std::int32_t> allowances;
    // The run of the wave modifier that put it in the list; 0 for the file's own.
    std::uint32_t insertedBy = 0;

    static void Parse(OverideProbability& record, const TiXmlElement& element);

private:
    static constexpr std::array<std::int32_t, kMaxTypes> MakeUnresolvedIds()
    {
        std::array<std::int32_t, kMaxTypes> ids{};
        ids.fill(-1);
        return ids;
    }
};
