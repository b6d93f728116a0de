#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

// What a save keeps of one entity in play.
struct EntitySnapshot {
    Vector3 velocity;
    Vector3 position;
    Vector3 gravity;
    bool hit = false;
    // A fruit index; the fruit count or more is a bomb; negative a bomb blast.
    std::int32_t type = 0;
    // A fruit's or unhit bomb's throw delay, a hit bomb's timer, a blast's age.
    float wait = 0.0f;
};

struct SpawnerSnapshot {
    std::int32_t toSpawn = 0;
    float delay = 0.0f;
};

// What a save keeps of one wave in play.
struct WaveSnapshot {
    std::vector<SpawnerSnapshot> spawners;
    float inc = 0.0f;
    std::int32_t index = 0;  // the wave's position in its mode's wave list
};

// What a save keeps of one active power-up ("power" under "powers").
struct PowerSnapshot {
    std::string name;
    float time = 0.0f;  // left
    float totalTime = 0.0f;
    bool hasTotalTime = false;
    float barAlpha = 0.0f;  // "osa"
    bool hasBarAlpha = false;
    std::int32_t deferredPoints = -1;  // "deferedPoints"; -1 when not written
};
