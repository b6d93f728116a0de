#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// Which edge of the screen a spawn throws from.
enum class SpawnPlacement : std::int32_t {
    Bottom = 0,
    Top = 1,
    Left = 2,
    Right = 3,
    LeftRight = 4,
};

// "BOTTOM", "TOP", "LEFT", "RIGHT" or "LEFT_RIGHT" in any letter case; a
// null, empty or unknown word is Bottom.
SpawnPlacement ParsePlacement(const char* text);

// One group of throws: how many, of which types, from where and how fast.
// Used by the waves and by the spawn modifier.
struct Spawn {
    // Type ids of the names in types (a fruit index, -1 a random fruit, -2 a
    // bomb), all -1 until a wave start resolves them. Copies made by CopyFrom
    // share the array with their source.
    std::shared_ptr<std::vector<std::int32_t>> typeIds;
    std::vector<std::string> types;
    std::int32_t typeCount = 0;
    float dt = 1.0f;
    Vector3 gravity = {0.0f, -1.0f, 0.0f};
    float velXscale = 1.0f;
    float velYscale = 1.0f;
    float horizmin = -1.0f;
    float horizmax = 1.0f;
    SpawnPlacement placement = SpawnPlacement::Bottom;
    float min = 0.0f;
    float minInc = 0.0f;
    float max = 0.0f;
    float maxInc = 0.0f;
    float delay = 0.0f;
    float delayInc = 0.0f;
    std::int32_t pending = 0;
    float timer = 0.0f;
    bool mirror = false;
    bool sharedIds = false;

    // False, reading nothing, unless the element is named "Spawn" (any case).
    static bool Parse(const TiXmlElement& element, Spawn& spawn);
    // Every field but mirror; target shares source's type ids.
    static void CopyFrom(Spawn& target, const Spawn& source);
};
