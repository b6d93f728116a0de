#pragma once

#include "engine/core/Vector.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TiXmlDocument;

// Byte channels of a particle colour.
struct ParticleColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    bool operator==(const ParticleColour&) const = default;
};

// A range of 16-bit values at the start and at the end of a particle's life.
struct ParticleRange16 {
    std::int16_t startMin = 0;
    std::int16_t startMax = 0;
    std::int16_t endMin = 0;
    std::int16_t endMax = 0;
};

enum ParticleType : std::uint8_t {
    kParticlePoint = 0,
    kParticleVortex = 1,
    kParticleDirection = 2,
    kParticleAngular = 3,
};

enum ParticleSystem : std::uint8_t {
    kParticleGlobal = 0,  // particles live in the world
    kParticleLocal = 1,  // particles are drawn relative to their emitter
};

// Blend factors with the values the drawing code maps; 0 means none named.
enum ParticleBlend : std::uint16_t {
    kBlendNotGiven = 0,
    kBlendOne = 2,
    kBlendSourceAlpha = 5,
    kBlendInverseSourceAlpha = 6,
};

// How one particle looks and moves over its life.
struct ParticleTemplate {
    std::uint32_t nameHash = 0;
    float life = 0.0f;
    std::uint16_t liveHead = 0;
    Vector3 frictionStart = {1.0f, 1.0f, 1.0f};
    Vector3 frictionEnd = {1.0f, 1.0f, 1.0f};
    Vector3 gravity;
    Vector3 gravityMax;
    std::uint8_t type = kParticlePoint;
    std::uint8_t system = kParticleGlobal;
    std::uint8_t sizeStartMin = 0;
    std::uint8_t sizeStartMax = 0;
    std::uint8_t sizeMidMin = 0;
    std::uint8_t sizeMidMax = 0;
    std::uint8_t sizeEndMin = 0;
    std::uint8_t sizeEndMax = 0;
    ParticleRange16 cycleX;
    ParticleRange16 cycleY;
    ParticleRange16 spin;
    std::uint16_t srcBlend = kBlendNotGiven;
    std::uint16_t dstBlend = kBlendNotGiven;
    std::int32_t angleMin = 0;
    std::int32_t angleMax = 0;
    float gridLockX = 0.0f;
    float gridLockY = 0.0f;
    float rotateStartMin = 0.0f;
    float rotateStartMax = 0.0f;
    float rotateEndMin = 0.0f;
    float rotateEndMax = 0.0f;
    float rotateSpeedStartMin = 0.0f;
    float rotateSpeedStartMax = 0.0f;
    float rotateSpeedEndMin = 0.0f;
    float rotateSpeedEndMax = 0.0f;
    float rotateOffsetMin = 0.0f;
    float rotateOffsetMax = 1.0f;
    ParticleColour colourStartMax;
    ParticleColour colourStartMin;
    ParticleColour colourMidMax;
    ParticleColour colourMidMin;
    ParticleColour colourEndMax;
    ParticleColour colourEndMin;
    // "particles/<name>.tex", empty without a texture; the particle manager
    // loads it through the texture cache and sets aspect from it.
    std::string textureFile;
    float aspect = 0.0f;
    // Drawing pass: only -1, 0 and 1 are drawn, so other values are held to
    // that range (particles age only while they are drawn).
    std::int32_t useDepth = 0;
};

// One template emitted by an emitter: a burst at start, then a steady rate
// until stop (0 = never).
struct ParticleSet {
    std::size_t templateIndex = 0;  // into ParticleDefinitions::templates
    float start = 0.0f;
    float stop = 0.0f;
    std::uint8_t init = 0;
    float perSec = 0.0f;
    Vector3 velocityMin;
    Vector3 velocityMax;
};

// A named effect: its life (0 or less: until released) and its sets.
// Sets naming no template are not kept.
struct EmitterTemplate {
    std::uint32_t nameHash = 0;
    float life = 0.0f;
    std::vector<ParticleSet> sets;
};

// Everything "particles/particles.xml" defines, in file order.
struct ParticleDefinitions {
    static constexpr const char* kFile = "particles/particles.xml";

    std::vector<ParticleTemplate> templates;
    std::vector<EmitterTemplate> emitters;

    // Replaces the definitions with those of the file, read through the file
    // layer; a missing or damaged file leaves none.
    void Load();
    // As Load, from a parsed document.
    void Read(const TiXmlDocument& document);

    // The first emitter of that name, or null.
    const EmitterTemplate* FindEmitter(std::uint32_t nameHash) const;
    bool HasEmitterTemplate(std::uint32_t nameHash) const { return FindEmitter(nameHash) != nullptr; }
};

// A colour channel of the files (0..31, others held to it) as a byte.
std::uint8_t ParticleColourByte(std::int32_t value);
