#pragma once

#include "engine/core/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

// How one stand-in fruit looks, from data/models/fruit.txt: its shape, its
// skin and the face a cut shows.
struct FruitLook {
    std::string name;
    Vector3 radii;
    float taper = 0.0f;  // the +z end this much narrower
    float bend = 0.0f;  // the ends curve toward +x by this share of the length
    std::uint32_t skin = 0;  // ARGB
    std::uint32_t skin2 = 0;
    std::string pattern;
    std::uint32_t flesh = 0;
    std::uint32_t rim = 0;
    std::string middle;
};

// False with a message naming the line for a file that is missing or a line
// that does not read.
bool ReadFruitLooks(const std::string& path, std::vector<FruitLook>& looks, std::string& error);

// The skin at (u around the fruit, v from pole to pole), both 0..1, and the
// cut face at (x, y) in -1..1 across it (transparent outside the face).
std::uint32_t SkinColour(const FruitLook& look, float u, float v);
std::uint32_t CutFaceColour(const FruitLook& look, float x, float y);

// A point of the unit sphere's surface moved onto the fruit's shape.
Vector3 ShapePoint(const FruitLook& look, const Vector3& unit);
