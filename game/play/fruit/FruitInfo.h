#pragma once

#include "engine/core/Colour.h"
#include "engine/core/SmartPtr.h"
#include "engine/core/WeightedTable.h"
#include "engine/models/Model.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One cue a sliced fruit plays.
struct FruitImpactSound {
    std::string cueName;
    std::int32_t chance = 10;
    std::int32_t cumulativeChance = 0;
};

// One kind of fruit from "xml/fruitlist.xml". Texts are cut to the lengths
// the game has always kept (63 characters, 255 for facts, 127 for the fact
// texture).
struct FruitInfo {
    std::string name;
    std::string singularEnglish;
    std::string pluralEnglish;
    std::string singular;
    std::string plural;
    std::string totalStatName;
    std::string pointTotalStatName;
    std::string dropsStatName;
    std::string modelName;
    Colour colour;
    float scale = 25.0f;
    float collision = 1.0f;
    float hitInfluence = 0.75f;
    std::uint32_t nameHash = 0;
    std::uint32_t capitalisedNameHash = 0;
    std::uint32_t trailEmitterHash = 0;
    std::uint32_t slicedEmitterHash = 0;
    std::uint32_t totalStatHash = 0;
    std::uint32_t pointTotalStatHash = 0;
    std::uint32_t dropsStatHash = 0;
    bool onside = false;
    std::int32_t factCount = 0;
    std::vector<std::string> facts;
    std::string factTexture;
    Colour factColour;
    bool onlySprinkle = false;
    Brimsel::SmartPtr<Brimsel::Texture> hudTexture;
    Brimsel::SmartPtr<Brimsel::Texture> zenTexture;
    std::int32_t chance = 0;
    std::int32_t chanceCumulative = 0;
    std::int32_t criticableChanceCumulative = 0;
    std::int32_t score = 1;
    bool canCritical = true;
    bool hasSplatSeeds = false;
    std::vector<FruitImpactSound> impactSounds;
    std::int32_t impactSoundCount = 0;
    std::int32_t coinsMin = 0;
    std::int32_t coinsMax = 0;
    std::unique_ptr<WeightedTable> powers;  // set for a power fruit
    bool scoreless = false;  // score 0: never scores, never crits, no flash
};

// The models of one fruit: the two halves, the whole fruit and its outline;
// the last two may be missing.
struct FruitModelSet {
    Brimsel::SmartPtr<Brimsel::Model> piece1;
    Brimsel::SmartPtr<Brimsel::Model> piece2;
    Brimsel::SmartPtr<Brimsel::Model> single;
    Brimsel::SmartPtr<Brimsel::Model> outline;
};

// The tuning of critical hits and extra lives.
struct CriticalSettings {
    std::int32_t newLifeAt = 100;
    std::int32_t score = 5;
    std::int32_t chance = 5;
    std::int32_t chanceIncrement = 30;
    std::int32_t splats = 10;
    float scale = 1.5f;
    float spread = 1.2f;
    float disappearSpeed = 2.0f;
    Colour colour{0xFF0000FFu};
};
