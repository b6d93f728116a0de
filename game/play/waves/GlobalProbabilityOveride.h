#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Fruit;
class TiXmlElement;

struct FruitChance {
    std::string type;
    std::int32_t chance = 100;
    std::int32_t cumulative = 0;  // running total of chances up to this entry
};

// Forces one of its fruit into play every so many fruit throws of the modes
// in modeMask; nameHash is also the id of its counter statistic.
struct GlobalProbabilityOveride {
    std::int32_t total = 0;
    std::vector<FruitChance> entries;
    std::string name;
    std::uint32_t nameHash = 0;
    std::int32_t modeMask = -1;
    std::int32_t minWait = 0;
    std::int32_t maxWait = 0;

    static void Parse(const TiXmlElement& element, GlobalProbabilityOveride& record);
    // A forced fruit that left play before it was thrown (throw delay still
    // above 0) comes back five fruit throws later.
    void OnForcedFruitDropped(float throwDelayLeft) const;
    // The fruit's drop listener: the same with the fruit's throw delay.
    void OnFruitDropped(Fruit* fruit, int unused1, int unused2);
};
