/*
 * Turns a mode name from the data into its enum value by comparing name hashes, with NONE as the
 * answer for whatever matches nothing.
 */
#include "game/shared/BladeColourMode.h"

#include "engine/core/NameHash.h"

BladeColourMode ParseBladeColourMode(const char* name)
{
    if (name == nullptr || *name == '\0')
        return BladeColourMode::NONE;
    // The three known names are hashed once, on the first call that gets this far.
    static const std::uint32_t lerp = HashNameLower("LERP");
    static const std::uint32_t perSlash = HashNameLower("PER_SLASH");
    static const std::uint32_t continuous = HashNameLower("CONTINUOUS");
    const std::uint32_t hash = HashNameLower(name);
    if (hash == lerp)
        return BladeColourMode::LERP;
    if (hash == perSlash)
        return BladeColourMode::PER_SLASH;
    if (hash == continuous)
        return BladeColourMode::CONTINUOUS;
    return BladeColourMode::NONE;
}
