#pragma once

#include "tools/zestrel-assets/SoundSynth.h"

#include <functional>
#include <string>
#include <vector>

// The cues the blades of "xml/itemList.xml" name: each blade's swipes,
// hits, combos and its hum, so that blades sound apart.
struct BladeCue {
    std::string name;
    std::function<SoundSynth::Samples()> make;
    bool loop = false;
};

std::vector<BladeCue> BladeCues();
