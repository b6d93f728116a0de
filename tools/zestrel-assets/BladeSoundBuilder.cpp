/*
 * Synthesises the sounds of three blades and lists them by name. BladeCues() only pairs names with
 * functions, so a sound is computed when a cue's make is called, not when the list is built. A
 * recipe allocates its full length with Silence, layers sounds into that buffer and calls Finish
 * once the last layer is in.
 */
#include "tools/zestrel-assets/BladeSoundBuilder.h"

#include <cmath>

using namespace SoundSynth;

namespace {

// Equal temperament around note 69 at 440 Hz: twelve steps double the pitch, so 81 gives 880 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Ember: a hot, crackling swish over a low roar.
Samples EmberSwipe(int variant)
{
    Noise noise(700 + static_cast<std::uint32_t>(variant));
    const double length = 0.26 + 0.03 * variant;
    Samples s = Silence(length);
    AddSwish(s, noise, 0.0, length, 180.0 + 30.0 * variant, 900.0 + 120.0 * variant, 0.45, 1.0);
    // Starts fall in the first 70% of the swish: variant 1 is 0.29 long, so its last crackle
    // starts by 0.203 and its 0.03 still fits in the buffer.
    for (int i = 0; i < 5; ++i)
        AddNoiseBurst(s, noise, noise.Uniform(0.0, length * 0.7), 0.03, 0.5, 0.001, 0.006, 6000.0, 1500.0);
    Finish(s, 0.6);
    return s;
}

Samples EmberHit()
{
    Noise noise(720);
    Samples s = Silence(0.4);
    AddNoiseBurst(s, noise, 0.0, 0.4, 0.9, 0.002, 0.12, 1200.0, 80.0);
    AddGlide(s, 0.0, 0.3, 160.0, 60.0, 0.2, 0.6, 0.002, 0.1);
    Finish(s, 0.7);
    return s;
}

Samples EmberHum()
{
    Noise noise(730);
    Samples s = Silence(2.0);
    AddNoiseBurst(s, noise, 0.0, 2.0, 0.6, 0.0, 100.0, 500.0, 60.0, true);
    AddTone(s, 0.0, 2.0, 55.0, 0.3, 0.0, 100.0, true);
    Finish(s, 0.5, true);
    return s;
}

// Frost: a thin, glassy whistle with a tinkle on each hit.
Samples FrostSwipe(int variant)
{
    Noise noise(740 + static_cast<std::uint32_t>(variant));
    const double length = 0.22;
    // The extra 0.3 leaves a tail after the swish and the glide, which both span length.
    Samples s = Silence(length + 0.3);
    AddSwish(s, noise, 0.0, length, 1200.0, 5200.0 + 400.0 * variant, 0.2, 0.7);
    AddGlide(s, 0.0, length, Note(96 + variant), Note(91 + variant), 0.15, 0.18, 0.01, 0.08);
    Finish(s, 0.55);
    return s;
}

Samples FrostHit()
{
    Samples s = Silence(0.8);
    AddBell(s, 0.0, Note(98), 0.5, 0.6);
    AddBell(s, 0.04, Note(103), 0.3, 0.5);
    Finish(s, 0.6);
    return s;
}

Samples FrostHum()
{
    Samples s = Silence(2.0);
    AddPad(s, 0.0, 2.0, Note(84), 0.5, true);
    AddPad(s, 0.0, 2.0, Note(91), 0.3, true);
    Finish(s, 0.35, true);
    return s;
}

// Rainbow: bright plucks that climb a scale, and a chord for combos.
Samples RainbowSwipe(int step)
{
    static constexpr int kScale[] = {72, 74, 76, 79, 81, 84};
    Noise noise(760 + static_cast<std::uint32_t>(step));
    Samples s = Silence(0.5);
    AddSwish(s, noise, 0.0, 0.2, 400.0, 2200.0, 0.35, 0.5);
    // The remainder keeps the index within the six notes for a step of 0 or more.
    AddPluck(s, 0.0, Note(kScale[step % 6]), 0.6, 0.5);
    Finish(s, 0.55);
    return s;
}

Samples RainbowCombo(int fruitAboveThree)
{
    Samples s = Silence(1.0);
    const int root = 72 + 2 * fruitAboveThree;
    // A major triad, its notes 0.06 apart; fruitAboveThree of 1 gives root 74 and the notes 74, 78
    // and 81.
    for (int i = 0; i < 3; ++i)
        AddBell(s, 0.06 * i, Note(root + (i == 0 ? 0 : i == 1 ? 4 : 7)), 0.5, 0.8);
    Finish(s, 0.7);
    return s;
}

}  // namespace

std::vector<BladeCue> BladeCues()
{
    std::vector<BladeCue> cues;
    for (int i = 1; i <= 3; ++i) {
        // i is captured by value because the function outlives this turn of the loop.
        cues.push_back({"ember-swipe-" + std::to_string(i), [i] { return EmberSwipe(i); }});
        cues.push_back({"frost-swipe-" + std::to_string(i), [i] { return FrostSwipe(i); }});
    }
    cues.push_back({"ember-hit", EmberHit});
    cues.push_back({"ember-hum", EmberHum, true});
    cues.push_back({"frost-hit", FrostHit});
    cues.push_back({"frost-hum", FrostHum, true});
    // Names count from 1 but the recipe's step counts from 0, the first note of the scale.
    for (int i = 1; i <= 6; ++i)
        cues.push_back({"rainbow-swipe-" + std::to_string(i), [i] { return RainbowSwipe(i - 1); }});
    for (int i = 1; i <= 4; ++i)
        cues.push_back({"rainbow-combo-" + std::to_string(i), [i] { return RainbowCombo(i - 1); }});
    return cues;
}
