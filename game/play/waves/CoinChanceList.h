#pragma once

#include <cstdint>
#include <vector>

class TiXmlElement;

// One "coin_chance" row. The lists are read and kept; nothing plays them.
struct CoinChance {
    std::int32_t max = 1;
    std::int32_t min = 1;
    std::int32_t chance = 100;
};

struct CoinChanceList {
    std::vector<CoinChance> entries;
    std::int32_t count = 0;

    // Replaces the list with one entry per "coin_chance" child, in order.
    static bool Parse(CoinChanceList& list, const TiXmlElement& element);
};
