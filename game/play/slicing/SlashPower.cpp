/*
 * Holds the one blade power word and turns power names from data into its bits by comparing name
 * hashes.
 */
#include "game/play/slicing/SlashPower.h"

#include "engine/core/NameHash.h"

#include <array>
#include <utility>

std::uint32_t& GetSlashPower()
{
    static std::uint32_t power = 0;
    return power;
}

std::uint32_t ParseSlashPower(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    // Hashed once, on the first non-empty name. kMenuDrag and kNoComboPopup have no entry, so no
    // name yields them.
    static const std::array<std::pair<std::uint32_t, std::uint32_t>, 6> kNames = {{
        {HashNameLower("PUSH_FRUIT"), kPushFruit},
        {HashNameLower("PULL_FRUIT"), kPullFruit},
        {HashNameLower("PUSH_BOMB"), kPushBomb},
        {HashNameLower("PULL_BOMB"), kPullBomb},
        {HashNameLower("BOMB_HIT"), kBombHit},
        {HashNameLower("FRUIT_BOUNCE"), kFruitBounce},
    }};
    const std::uint32_t hash = HashNameLower(name);
    for (const auto& [nameHash, bit] : kNames)
        if (nameHash == hash)
            return bit;
    return 0;
}
