/*
 * Turns a spawn element of a wave file into a Spawn record and makes working copies of such
 * records. Parse lets most attributes overwrite what the record already holds, so the values
 * present before the call act as defaults; the types, ids, placement and mirror are set anew on
 * every successful call. The ids stay at -1 here, and CopyFrom hands the same id array to the
 * copy, so an id resolved through one record shows in the other.
 */
#include "game/play/waves/Spawn.h"

#include "engine/core/NameHash.h"
#include "game/shared/GameDataParsing.h"
#include "game/shared/XmlAttributeReaders.h"

#include <tinyxml.h>

#include <array>
#include <cmath>

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

SpawnPlacement ParsePlacement(const char* text)
{
    // The order must match SpawnPlacement, because the index of the match is cast to the enum:
    // "LEFT" is found at index 2 and gives Left = 2.
    static const std::array<std::uint32_t, 5> placementHashes = {
        HashNameLower("BOTTOM"), HashNameLower("TOP"),        HashNameLower("LEFT"),
        HashNameLower("RIGHT"),  HashNameLower("LEFT_RIGHT"),
    };
    if (text == nullptr || *text == '\0')
        return SpawnPlacement::Bottom;
    const std::uint32_t hash = HashNameLower(text);
    for (std::size_t i = 0; i < placementHashes.size(); ++i) {
        if (placementHashes[i] == hash)
            return static_cast<SpawnPlacement>(i);
    }
    return SpawnPlacement::Bottom;
}

bool Spawn::Parse(const TiXmlElement& element, Spawn& spawn)
{
    static const std::uint32_t spawnHash = HashNameLower("Spawn");
    if (HashNameLower(element.Value()) != spawnHash)
        return false;

    spawn.types.clear();
    spawn.typeCount = SplitCommaList(AttributeText(element, "type"), spawn.types);
    // A new array instead of a refill of the old one, so records that still share the previous ids
    // keep them.
    spawn.typeIds = std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(spawn.typeCount), -1);
    spawn.sharedIds = false;

    ReadFloatAttribute(element, "min", spawn.min);
    ReadFloatAttribute(element, "max", spawn.max);
    ReadFloatAttribute(element, "mininc", spawn.minInc);
    ReadFloatAttribute(element, "maxinc", spawn.maxInc);
    ReadFloatAttribute(element, "delay", spawn.delay);
    ReadFloatAttribute(element, "delayinc", spawn.delayInc);
    ReadFloatAttribute(element, "horizmin", spawn.horizmin);
    ReadFloatAttribute(element, "horizmax", spawn.horizmax);
    float velocityScale = 0.0f;
    // Sets both axes before the single ones are read, so these can override it: velscale 2 with
    // velYscale 3 ends as 2 and 3.
    if (ReadFloatAttribute(element, "velscale", velocityScale)) {
        spawn.velXscale = velocityScale;
        spawn.velYscale = velocityScale;
    }
    ReadFloatAttribute(element, "velXscale", spawn.velXscale);
    ReadFloatAttribute(element, "velYscale", spawn.velYscale);
    ReadFloatAttribute(element, "dt", spawn.dt);

    const char* gravity = AttributeText(element, "gravity");
    if (gravity != nullptr && *gravity != '\0') {
        const Vector3 read = ParseVector3(gravity);
        // One NaN or infinite component rejects the whole vector, and the earlier gravity stays.
        if (IsFinite(read))
            spawn.gravity = read;
    }
    spawn.placement = ParsePlacement(AttributeText(element, "placement"));
    spawn.mirror = IsTrueAttribute(element, "mirror");
    return true;
}

void Spawn::CopyFrom(Spawn& target, const Spawn& source)
{
    // The assignment overwrites the whole record, so the target's own mirror is put aside and
    // restored after it.
    const bool mirror = target.mirror;
    target = source;
    target.mirror = mirror;
    target.sharedIds = true;
}
