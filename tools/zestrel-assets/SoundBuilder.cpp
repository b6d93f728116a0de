/*
 * Synthesises the game's effects and music from formulas, encodes them as Ogg Vorbis and writes
 * the bank files. EffectCues and MusicCues pair cue names with functions that make the samples.
 * AddBank runs those functions, puts each encoded wave in a wave bank and adds a cue that points
 * to it by bank and wave index. BuildSoundBanks fills both wave banks and the shared cue list
 * first, then saves the settings, the two wave banks and the sound bank. Most makers follow one
 * pattern: begin with silence, add layers, then call Finish.
 */
#include "tools/zestrel-assets/SoundBuilder.h"

#include "platform/audio/BankWriter.h"
#include "platform/audio/OggVorbisEncoder.h"
#include "tools/zestrel-assets/BladeSoundBuilder.h"
#include "tools/zestrel-assets/SoundSynth.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace SoundSynth;

namespace {

const char* const kBankFolder = "Sound/Win32Project/Win/";
// Serves both as the wave bank's own name and as its entry in the sound bank's list, so the two
// agree.
const char* const kEffectsBank = "Zestrel";
const char* const kMusicBank = "ZestrelStream";
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.4f;

// Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220. Dividing
// by 12.0 rather than 12 keeps the single semitones apart.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---- Effects ----

Samples CleanSlice(int variant)
{
    Noise noise(100 + static_cast<std::uint32_t>(variant));
    Samples s = Silence(0.3);
    AddNoiseBurst(s, noise, 0.0, 0.3, 0.9, 0.002, 0.035, 9000.0, 2500.0);
    AddNoiseBurst(s, noise, 0.01, 0.2, 0.35, 0.004, 0.04, 700.0, 150.0);  // the flesh giving way
    // The variant moves the blade's ring: variant 1 glides from 2809 to 2650 with a tone at 3975
    // above it. Critical borrows variant 3, so a change here is heard there too.
    const double shine = 2300.0 + 350.0 * variant;
    AddGlide(s, 0.0, 0.3, shine * 1.06, shine, 0.05, 0.22, 0.002, 0.07);
    AddTone(s, 0.0, 0.3, shine * 1.5, 0.08, 0.002, 0.05);
    Finish(s, 0.75);
    return s;
}

Samples Splatter(bool medium, int variant)
{
    // Small splatters take seeds 201 and 202, medium ones 211 and 212, so no two of the four share
    // a seed.
    Noise noise(200 + (medium ? 10u : 0u) + static_cast<std::uint32_t>(variant));
    const double length = medium ? 0.45 : 0.3;
    Samples s = Silence(length);
    const int blobs = medium ? 6 : 4;
    for (int i = 0; i < blobs; ++i) {
        // The first blob lands at once and at full level, so the sound starts with the cut. The
        // others fall within the first 45 percent, at most 0.2025 s into a medium splatter, which
        // leaves room for the 0.12 s glide before the end.
        const double at = i == 0 ? 0.0 : noise.Uniform(0.0, length * 0.45);
        const double level = i == 0 ? 1.0 : noise.Uniform(0.3, 0.7);
        AddNoiseBurst(s, noise, at, length - at, level, 0.003, medium ? 0.05 : 0.035, medium ? 900.0 : 1400.0, 90.0);
        AddGlide(s, at, 0.12, noise.Uniform(260.0, 340.0), noise.Uniform(90.0, 130.0), 0.06, 0.3 * level, 0.002, 0.03);
    }
    Finish(s, medium ? 0.7 : 0.55);
    return s;
}

Samples PulpDrip(int variant)
{
    Samples s = Silence(0.2);
    // Variant 1 rises from 420 to 1092; any other variant starts at 520 and reaches 1352.
    const double base = variant == 1 ? 420.0 : 520.0;
    AddGlide(s, 0.0, 0.2, base, base * 2.6, 0.05, 0.8, 0.003, 0.045);
    AddGlide(s, 0.0, 0.2, base * 2.0, base * 4.0, 0.05, 0.1, 0.002, 0.02);
    Finish(s, 0.5);
    return s;
}

Samples SwordSwipe(int variant)
{
    Noise noise(300 + static_cast<std::uint32_t>(variant));
    // Later variants are longer: variant 1 lasts 0.22 s and variant 7 lasts 0.34 s. SwordShine
    // uses variant 5, 0.3 s long, as its base.
    const double length = 0.2 + 0.02 * variant;
    Samples s = Silence(length);
    AddSwish(s, noise, 0.0, length, 350.0 + 40.0 * variant, 1700.0 + 260.0 * variant, 0.35 + 0.05 * (variant % 3), 1.0);
    Finish(s, 0.55);
    return s;
}

Samples VisceralImpact(int variant)
{
    Noise noise(400 + static_cast<std::uint32_t>(variant));
    Samples s = Silence(0.35);
    // A higher variant starts higher, 125 for the first and 155 for the third, but all drop to the
    // same 48.
    AddGlide(s, 0.0, 0.35, 110.0 + 15.0 * variant, 48.0, 0.12, 1.0, 0.003, 0.09);
    AddNoiseBurst(s, noise, 0.0, 0.2, 0.5, 0.002, 0.03, 1800.0 + 300.0 * variant, 200.0);
    Finish(s, 0.75);
    return s;
}

// The thud of a blade in fruit: a crisp crunch, a juicy squelch, a soft
// banana, a hard shell, a frozen crack.
Samples FruitImpact(double low, double high, double wetness, std::uint32_t seed)
{
    Noise noise(500 + seed);
    Samples s = Silence(0.3);
    // Wetness runs from 0 to 1 in the cues below. It stretches this burst's last time from 0.03 to
    // 0.08 and lifts the glide's level from 0.2 to 0.7, so a dry hard fruit is mostly crack and a
    // juicy one mostly body.
    AddNoiseBurst(s, noise, 0.0, 0.3, 0.8, 0.002, 0.03 + 0.05 * wetness, high, low);
    AddGlide(s, 0.0, 0.25, low * 2.2, low, 0.08, 0.5 * wetness + 0.2, 0.003, 0.06 + 0.05 * wetness);
    Finish(s, 0.7);
    return s;
}

// A miss: a low dull drop with a short falling tone.
Samples Gank()
{
    Noise noise(600);
    Samples s = Silence(0.45);
    AddGlide(s, 0.0, 0.45, 220.0, 90.0, 0.35, 0.8, 0.004, 0.2);
    AddNoiseBurst(s, noise, 0.0, 0.2, 0.4, 0.002, 0.05, 600.0, 120.0);
    Finish(s, 0.7);
    return s;
}

Samples Explosion(double length, double weight, std::uint32_t seed)
{
    Noise noise(seed);
    Samples s = Silence(length);
    // Weight scales this deep glide alone, so it sets the balance of boom against rumble. Its
    // times, like those of the rumble, are shares of the length, so a short explosion is squeezed
    // rather than cut off.
    AddGlide(s, 0.0, length, 80.0, 28.0, 0.5 * length, 1.0 * weight, 0.004, 0.3 * length);
    // A rumble whose brightness falls as it dies away.
    Lowpass low(3000.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Starts at 3000 and sinks toward 200. With a length of 1.4 the time constant is 0.21 s,
        // so after 0.21 s the cutoff is about 1230.
        low.Set(200.0 + 2800.0 * std::exp(-t / (0.15 * length)));
        s[i] += static_cast<float>(0.9 * Envelope(t, 0.005, 0.35 * length) * low(noise()));
    }
    AddNoiseBurst(s, noise, 0.0, 0.05, 0.6, 0.0005, 0.01, 9000.0, 1500.0);
    Finish(s, 0.85);
    return s;
}

Samples BombFuse()
{
    // One second of steady fizz with sparks; the sparks wrap round the end.
    Noise noise(500);
    Samples s = Silence(1.0);
    Highpass high(3500.0);
    Lowpass soft(9000.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Both wobbles make whole numbers of cycles in the one second, 7 and 13, so the level at
        // the end meets the level at the start. Other rates should stay whole while the loop lasts
        // one second. The result stays between 0.5 and 1.
        const double flutter = 0.75 + 0.15 * std::sin(2.0 * kPi * 7.0 * t) + 0.1 * std::sin(2.0 * kPi * 13.0 * t);
        s[i] += static_cast<float>(0.35 * flutter * soft(high(noise())));
    }
    for (int spark = 0; spark < 14; ++spark)
        AddNoiseBurst(s, noise, noise.Uniform(0.0, 1.0), 0.03, noise.Uniform(0.4, 0.9), 0.0005, 0.004, 8000.0, 2000.0,
                      true);
    Finish(s, 0.5, true);
    return s;
}

Samples Throw(bool bomb)
{
    Noise noise(bomb ? 601 : 600);
    Samples s = Silence(0.35);
    AddSwish(s, noise, 0.0, 0.35, bomb ? 200.0 : 300.0, bomb ? 800.0 : 1300.0, 0.5, 1.0);
    // A bomb adds a faint hiss over its lower swish; it starts at 0.1 s and lasts just to the end
    // of the 0.35 s.
    if (bomb)
        AddNoiseBurst(s, noise, 0.1, 0.25, 0.12, 0.05, 0.1, 9000.0, 4000.0);
    Finish(s, 0.35);
    return s;
}

// Notes struck one after another, each a bell.
Samples Chimes(const std::vector<int>& notes, double spacing, double length, double ring = 1.0, double peak = 0.6)
{
    // The length does not follow from the notes, so the caller must leave room for the last one:
    // five notes 0.07 apart strike last at 0.28 s. A spacing of 0 strikes them all together as a
    // chord.
    Samples s = Silence(length);
    for (std::size_t i = 0; i < notes.size(); ++i)
        AddBell(s, spacing * static_cast<double>(i), Note(notes[i]), 1.0, ring);
    Finish(s, peak);
    return s;
}

// Notes sounded together with a few soft harmonics, like a small brass section.
Samples Fanfare(const std::vector<int>& chord, double length, double peak)
{
    Samples s = Silence(length);
    for (int note : chord) {
        const double f = Note(note);
        // Each harmonic is weaker in step with its number, 0.5, 0.25 and so on down to 0.1, and a
        // bell an octave above the note adds the bright attack.
        for (int harmonic = 1; harmonic <= 5; ++harmonic)
            AddTone(s, 0.0, length, f * harmonic, 0.5 / harmonic, 0.02, 0.18 * length);
        AddBell(s, 0.0, f * 2.0, 0.25, 0.6);
    }
    Finish(s, peak);
    return s;
}

// Adds a layer onto a sound, lengthening the sound when the layer rings on.
void MixInto(Samples& s, const Samples& layer)
{
    // The sound must grow before the sum, or a longer layer would write past its end. A shorter
    // layer leaves the length as it is. The plain sum can exceed the peak of either part, so the
    // callers run Finish again afterwards.
    if (s.size() < layer.size())
        s.resize(layer.size(), 0.0f);
    for (std::size_t i = 0; i < layer.size(); ++i)
        s[i] += layer[i];
}

Samples Woodblock(double frequency)
{
    Samples s = Silence(0.12);
    AddTone(s, 0.0, 0.12, frequency, 1.0, 0.001, 0.018);
    // The overtone at 2.7 times the pitch is no whole multiple, which sounds like wood rather than
    // a string, and it dies away sooner than the main tone.
    AddTone(s, 0.0, 0.12, frequency * 2.7, 0.3, 0.001, 0.008);
    Finish(s, 0.5);
    return s;
}

Samples Critical()
{
    Samples s = CleanSlice(3);
    // The chimes last 0.6 s against the slice's 0.3 s, so MixInto doubles the length and the ring
    // outlives the cut.
    Samples ring = Chimes({88, 95}, 0.05, 0.6, 0.8, 0.6);
    MixInto(s, ring);
    Finish(s, 0.75);
    return s;
}

Samples Pop(int step)
{
    static constexpr int kPentatonic[] = {72, 74, 76, 79, 81, 84, 86, 88};
    Samples s = Silence(0.25);
    // The step must lie from 0 to 7, as nothing checks it here; the popup cues pass their number
    // less one. Step 0 is note 72, about 523 Hz, reached by a quick glide up from about 366.
    const double f = Note(kPentatonic[step]);
    AddGlide(s, 0.0, 0.25, f * 0.7, f, 0.03, 0.8, 0.002, 0.06);
    AddBell(s, 0.01, f * 2.0, 0.25, 0.3);
    Finish(s, 0.5);
    return s;
}

// Soft thumps and ticks on a steady beat; wraps so it can be chained.
Samples BlitzBacking(bool light)
{
    Noise noise(light ? 701 : 700);
    Samples s = Silence(2.0);
    // Eight beats of 0.25 s fill the two seconds exactly. Both versions keep this length and grid,
    // so one can follow the other in time. The light one thumps on every second beat; the full one
    // thumps on each beat and adds a snare-like burst on beats 2 and 6.
    for (int beat = 0; beat < 8; ++beat) {
        const double at = 0.25 * beat;
        if (!light || beat % 2 == 0)
            AddGlide(s, at, 0.25, 150.0, 50.0, 0.06, light ? 0.5 : 0.9, 0.002, 0.07, true);
        AddNoiseBurst(s, noise, at + 0.125, 0.06, light ? 0.15 : 0.25, 0.001, 0.015, 10000.0, 6000.0, true);
        if (!light && beat % 4 == 2)
            AddNoiseBurst(s, noise, at, 0.2, 0.4, 0.002, 0.05, 5000.0, 800.0, true);
    }
    // One pad for each second, first note 57 and then 55, so the harmony also turns over once in
    // the loop.
    for (int bar = 0; bar < 2; ++bar)
        AddPad(s, 1.0 * bar, 0.9, Note(bar == 0 ? 57 : 55), light ? 0.15 : 0.25, true);
    Finish(s, light ? 0.45 : 0.6, true);
    return s;
}

Samples DrumRoll()
{
    // 24 strokes a second make a whole second that loops cleanly.
    Noise noise(800);
    Samples s = Silence(1.0);
    // Each stroke lasts 0.08 s but the next comes after about 0.042 s, so they overlap into a
    // roll. The last starts at 0.958 s and runs past the end, which is why it wraps. An even count
    // keeps strong and weak strokes alternating across the seam.
    for (int stroke = 0; stroke < 24; ++stroke)
        AddNoiseBurst(s, noise, stroke / 24.0, 0.08, stroke % 2 == 0 ? 0.8 : 0.65, 0.001, 0.02, 6000.0, 400.0, true);
    Finish(s, 0.5, true);
    return s;
}

Samples Firework()
{
    Noise noise(900);
    Samples s = Silence(1.3);
    AddNoiseBurst(s, noise, 0.0, 0.1, 1.0, 0.0005, 0.015, 10000.0, 1200.0);
    AddGlide(s, 0.0, 0.5, 90.0, 40.0, 0.2, 0.6, 0.003, 0.12);
    for (int spark = 0; spark < 40; ++spark) {
        // The power crowds the sparks toward the start: a draw of 0.5 lands at about 0.43 s, not
        // 0.58. The factor 1.3 - at below then fades them from 1.22 to 0.22 as they come later.
        const double at = 0.08 + 1.0 * std::pow(noise.Uniform(0.0, 1.0), 1.5);
        AddNoiseBurst(s, noise, at, 0.03, noise.Uniform(0.1, 0.4) * (1.3 - at), 0.0005, 0.005, 9000.0, 2500.0);
    }
    Finish(s, 0.7);
    return s;
}

Samples Thunk(int count)
{
    Samples s = Silence(0.35);
    // Strikes come 0.12 s apart and last 0.2 s. Two end at 0.32 s, inside the buffer; a third
    // would run past its 0.35 s, so a higher count needs a longer buffer.
    for (int i = 0; i < count; ++i) {
        AddGlide(s, 0.12 * i, 0.2, 190.0, 140.0, 0.05, 1.0, 0.002, 0.04);
        AddTone(s, 0.12 * i, 0.2, 380.0, 0.25, 0.002, 0.02);
    }
    Finish(s, 0.5);
    return s;
}

Samples PauseSound()
{
    Noise noise(1000);
    Samples s = Silence(0.3);
    AddSwish(s, noise, 0.0, 0.3, 250.0, 900.0, 0.6, 0.6);
    AddBell(s, 0.0, Note(69), 0.4, 0.3);
    Finish(s, 0.4);
    return s;
}

Samples Boom(int row)
{
    Samples s = Explosion(0.9, 0.8, 1100 + static_cast<std::uint32_t>(row));
    // The row lifts a pair of notes seven semitones apart, 61 and 68 for row 1 up to 69 and 76 for
    // row 9, so successive explosions climb in pitch. With a spacing of 0 both notes strike with
    // the blast.
    Samples ring = Chimes({60 + row, 67 + row}, 0.0, 0.9, 0.7, 0.3);
    MixInto(s, ring);
    Finish(s, 0.8);
    return s;
}

Samples SwordShine()
{
    Samples s = SwordSwipe(5);
    Samples ring = Chimes({84, 91}, 0.08, 0.9, 0.9, 0.5);
    MixInto(s, ring);
    Finish(s, 0.6);
    return s;
}

Samples PadChord(const std::vector<int>& chord, double length, double peak)
{
    // Leaves 0.7 s after the pads' given length for them to die away, so a chord of 0.5 s makes a
    // sound of 1.2 s.
    Samples s = Silence(length + 0.7);
    for (int note : chord)
        AddPad(s, 0.0, length, Note(note), 1.0);
    Finish(s, peak);
    return s;
}

// ---- Music ----

// Pads on a chord each bar, a soft bass and a mallet tune, every voice
// wrapping round so the loop has no seam.
struct Song {
    double beatsPerMinute;
    // No chord may be empty, and its first note matters: Compose plays the bass an octave below
    // it, whether or not it is the root.
    std::vector<std::vector<int>> chords;  // one per bar of four beats
    // Eight entries fill a bar, so the four-bar songs here hold 32. The tune does not set the
    // song's length; the chords do.
    std::vector<int> tune;  // one note per half beat, 0 for a rest
    double padLevel, bassLevel, tuneLevel, tickLevel;
};

Samples Compose(const Song& song)
{
    // At 76 beats a minute a beat is about 0.79 s and a bar 3.16 s, so four chords make a loop of
    // about 12.6 s.
    const double beat = 60.0 / song.beatsPerMinute;
    const double bar = 4.0 * beat;
    Samples s = Silence(bar * static_cast<double>(song.chords.size()));
    for (std::size_t b = 0; b < song.chords.size(); ++b) {
        const double at = bar * static_cast<double>(b);
        for (int note : song.chords[b])
            AddPad(s, at, bar - 0.3, Note(note), song.padLevel, true);
        AddPluck(s, at, Note(song.chords[b][0] - 12), song.bassLevel, 0.9, true);
        // A second, softer bass note falls halfway between the third and fourth beats and keeps
        // the bar moving.
        AddPluck(s, at + 2.5 * beat, Note(song.chords[b][0] - 12), song.bassLevel * 0.6, 0.7, true);
    }
    for (std::size_t i = 0; i < song.tune.size(); ++i) {
        if (song.tune[i] != 0)
            AddPluck(s, 0.5 * beat * static_cast<double>(i), Note(song.tune[i]), song.tuneLevel, 0.5, true);
    }
    // A level of 0 leaves the shaker out, as in the menu music. Otherwise it ticks on each half
    // beat, with those between the beats at 0.6 of the level.
    if (song.tickLevel > 0.0) {
        Noise noise(1200);
        const int halfBeats = static_cast<int>(2 * 4 * song.chords.size());
        for (int i = 0; i < halfBeats; ++i)
            AddNoiseBurst(s, noise, 0.5 * beat * i, 0.05, song.tickLevel * (i % 2 == 0 ? 1.0 : 0.6), 0.001, 0.01,
                          11000.0, 7000.0, true);
    }
    Finish(s, 0.6, true);
    return s;
}

Samples MenuMusic()
{
    // A minor, unhurried: Am7, Fmaj7, C, G.
    Song song{
        76.0,
        {{57, 60, 64, 67}, {53, 57, 60, 64}, {55, 60, 64, 72}, {55, 59, 62, 67}},
        {76, 0, 0, 72, 0, 74, 0, 0, 72, 0, 0, 69, 0, 0, 0, 0, 74, 0, 0, 76, 0, 79, 0, 0, 76, 0, 74, 0, 0, 0, 0, 0},
        0.35,
        0.5,
        0.45,
        0.0};
    return Compose(song);
}

Samples BackgroundMusic()
{
    // D major, a little livelier, with a quiet shaker: Dmaj7, Bm7, Gmaj7, A.
    Song song{
        92.0,
        {{62, 66, 69, 73}, {59, 62, 66, 69}, {55, 59, 62, 66}, {57, 61, 64, 69}},
        {78, 0, 81, 0, 78, 76, 0, 0, 74, 0, 76, 0, 78, 0, 0, 0, 81, 0, 83, 0, 81, 78, 0, 0, 76, 0, 73, 0, 76, 0, 0, 0},
        0.3,
        0.5,
        0.4,
        0.05};
    return Compose(song);
}

// ---- Banks ----

struct CueSound {
    std::string name;
    // Called by AddBank when the cue is encoded, so building the list makes no sound and the raw
    // samples of one cue can go before the next is made.
    std::function<Samples()> make;
    bool loop = false;
    float volume = 1.0f;
};

std::vector<CueSound> EffectCues()
{
    std::vector<CueSound> cues;
    // The lambdas in this function capture the counter by value because they run after the loops
    // have ended; a reference would point to a variable that is gone.
    for (int i = 1; i <= 3; ++i)
        cues.push_back({"Clean-Slice-" + std::to_string(i), [i] { return CleanSlice(i); }});
    for (int i = 1; i <= 2; ++i) {
        cues.push_back({"Splatter-Small-" + std::to_string(i), [i] { return Splatter(false, i); }});
        cues.push_back({"Splatter-Medium-" + std::to_string(i), [i] { return Splatter(true, i); }});
        cues.push_back({"Pulp-drip-" + std::to_string(i), [i] { return PulpDrip(i); }});
    }
    for (int i = 1; i <= 7; ++i)
        cues.push_back({"Sword-swipe-" + std::to_string(i), [i] { return SwordSwipe(i); }});
    for (int i = 1; i <= 3; ++i)
        cues.push_back({"Visceral-impact-" + std::to_string(i), [i] { return VisceralImpact(i); }});
    cues.push_back({"Impact-Crisp", [] { return FruitImpact(260.0, 6000.0, 0.2, 1); }});
    cues.push_back({"Impact-Juicy", [] { return FruitImpact(180.0, 2500.0, 1.0, 2); }});
    cues.push_back({"Impact-Soft", [] { return FruitImpact(140.0, 1200.0, 0.6, 3); }});
    cues.push_back({"Impact-Hard", [] { return FruitImpact(320.0, 8000.0, 0.0, 4); }});
    cues.push_back({"Impact-Ice", [] { return FruitImpact(420.0, 9000.0, 0.1, 5); }});
    cues.push_back({"gank", Gank});
    cues.push_back({"Bomb-explode", [] { return Explosion(1.4, 1.0, 1); }});
    cues.push_back({"menu-bomb", [] { return Explosion(0.8, 0.7, 2); }});
    cues.push_back({"Bomb-Fuse", BombFuse, true});
    cues.push_back({"Throw-fruit", [] { return Throw(false); }});
    cues.push_back({"Throw-bomb", [] { return Throw(true); }});
    cues.push_back({"extra-life", [] { return Chimes({84, 88, 91, 96}, 0.08, 1.1); }});
    cues.push_back({"Game-start", [] { return Chimes({67, 71, 74, 79, 83}, 0.07, 1.3, 1.2); }});
    cues.push_back({"Time-tick", [] { return Woodblock(1400.0); }});
    cues.push_back({"Time-tock", [] { return Woodblock(1000.0); }});
    cues.push_back({"time-up", [] { return Chimes({79, 76, 72}, 0.16, 1.2, 1.0, 0.5); }});
    cues.push_back({"Critical", Critical});
    for (int i = 1; i <= 3; ++i)
        cues.push_back({"Combo-" + std::to_string(i), [i] { return Chimes({72 + 3 * i, 79 + 3 * i}, 0.06, 0.8); }});
    // These names differ from Combo-1 to Combo-3 above by the capital letter alone and are
    // separate sounds, so the case must be kept.
    for (int i = 1; i <= 8; ++i)
        cues.push_back({"combo-" + std::to_string(i), [i] {
                            // The same scale as in Pop, so combo-4 and popup-4 share their upper
                            // note, 79. The lower note lies five semitones below.
                            static constexpr int kSteps[] = {72, 74, 76, 79, 81, 84, 86, 88};
                            return Chimes({kSteps[i - 1] - 5, kSteps[i - 1]}, 0.05, 0.7);
                        }});
    for (int i = 1; i <= 8; ++i)
        cues.push_back({"popup-" + std::to_string(i), [i] { return Pop(i - 1); }});
    cues.push_back({"achievement", [] { return Chimes({72, 76, 79, 84}, 0.0, 1.2, 1.3); }});
    for (int i = 1; i <= 6; ++i)
        cues.push_back({"combo-blitz-" + std::to_string(i), [i] {
                            // A major chord that climbs two semitones a level: level 1 is 60, 64,
                            // 67 and level 6 is 70, 74, 77.
                            const int root = 60 + 2 * (i - 1);
                            return Fanfare({root, root + 4, root + 7}, 0.7, 0.6);
                        }});
    cues.push_back({"Combo-Blitz-Backing-Light", [] { return BlitzBacking(true); }});
    cues.push_back({"Combo-Blitz-Backing", [] { return BlitzBacking(false); }});
    cues.push_back({"Bonus-Banana-Freeze", [] { return Chimes({96, 91, 88, 84, 79}, 0.09, 1.2, 1.4, 0.5); }});
    cues.push_back({"Bonus-Banana-Frenzy", [] { return Chimes({72, 76, 79, 84, 88, 91, 96}, 0.045, 0.9, 0.6); }});
    cues.push_back({"Bonus-Banana-X2", [] { return Chimes({79, 91}, 0.12, 0.8); }});
    cues.push_back({"New-best-score", [] { return Chimes({72, 76, 79, 84, 79, 84}, 0.1, 1.5, 1.2); }});
    cues.push_back({"Pause", PauseSound});
    cues.push_back({"equip-locked", [] { return Thunk(2); }});
    cues.push_back({"equip-unlock", [] { return Chimes({79, 86}, 0.1, 0.8); }});
    cues.push_back({"equip-new-sword", SwordShine});
    cues.push_back({"equip-new-wallpaper", [] { return PadChord({60, 64, 67, 71}, 0.5, 0.45); }});
    cues.push_back({"Bonus-count-up", [] { return Chimes({93}, 0.0, 0.1, 0.15, 0.35); }});
    cues.push_back({"Bonus-drum-roll", DrumRoll, true});
    cues.push_back({"Bonus-Firework-Explode", Firework});
    // Just the odd numbers 1, 3, 5, 7 and 9 get a cue, and the same number is the row that sets
    // the pitch.
    for (int i = 1; i <= 9; i += 2)
        cues.push_back({"Bonus-Explosion-" + std::to_string(i), [i] { return Boom(i); }});
    // Blade cues keep the default volume of 1, since just name, maker and loop flag are carried
    // over.
    for (BladeCue& cue : BladeCues())
        cues.push_back({cue.name, cue.make, cue.loop});
    return cues;
}

std::vector<CueSound> MusicCues()
{
    return {{"Music-menu", MenuMusic, true, 0.8f}, {"background", BackgroundMusic, true, 0.8f}};
}

// Encodes every cue's sound into one wave bank and appends its cues.
bool AddBank(const std::vector<CueSound>& sounds, const char* bankName, bool streaming, std::uint8_t bankIndex,
             const char* category, float quality, Platform::WaveBankData& bank, Platform::SoundBankData& cues,
             std::string& error)
{
    bank.name = bankName;
    bank.streaming = streaming;
    for (const CueSound& sound : sounds) {
        Platform::WaveData wave;
        // A failure names the cue in front of the encoder's message and stops at once. Waves and
        // cues added before it stay in the two structures, so the caller must drop them, as
        // BuildSoundBanks does by returning.
        if (!Platform::EncodeOggVorbisWave(sound.make(), kRate, quality, wave, error)) {
            error = sound.name + ": " + error;
            return false;
        }
        // Taken before the push, so it is the position this wave is about to get. The first wave
        // in each bank has index 0, and the bank index beside it in the cue tells the two apart.
        const auto index = static_cast<std::uint16_t>(bank.waves.size());
        bank.waves.push_back(std::move(wave));
        cues.cues.push_back({sound.name, category, sound.volume, sound.loop, {{bankIndex, index}}});
    }
    return true;
}

}  // namespace

bool BuildSoundBanks(const std::string& installFolder, std::string& error)
{
    Platform::GlobalSettingsData settings;
    settings.categories = {{"Default", 1.0f}, {"Music", 1.0f}};
    // The game passes cue volumes above 1.0, so the variable reaches 4.
    settings.variables = {{"Volume", 1.0f, 0.0f, 4.0f}};

    Platform::SoundBankData cues;
    cues.name = "Zestrel";
    // The order fixes the bank indexes passed to AddBank below: effects 0, music 1. Swapping the
    // names alone would make the cues point into the wrong bank.
    cues.waveBanks = {kEffectsBank, kMusicBank};
    Platform::WaveBankData effects;
    Platform::WaveBankData music;
    // Both banks are encoded before the disk is touched, so a failed encoding leaves existing bank
    // files as they were. If the effects fail, the music is not made.
    if (!AddBank(EffectCues(), kEffectsBank, false, 0, "Default", kEffectQuality, effects, cues, error) ||
        !AddBank(MusicCues(), kMusicBank, true, 1, "Music", kMusicQuality, music, cues, error))
        return false;

    const fs::path folder = fs::path(installFolder) / kBankFolder;
    std::error_code code;
    // The error_code form reports failure without throwing, and a folder that already exists
    // counts as success.
    fs::create_directories(folder, code);
    if (code) {
        error = "cannot create " + folder.string() + ": " + code.message();
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // One buffer carries each file from its Write call to the SaveBankFile after it, so each pair
    // must stay together and in order. The chain stops at the first failure and returns false;
    // files saved before that stay on disk, so a failed run can leave a mixed set.
    return Platform::WriteGlobalSettings(settings, bytes, error) &&
        Platform::SaveBankFile((folder / "Zestrel.xgs").string(), bytes, error) &&
        Platform::WriteWaveBank(effects, bytes, error) &&
        Platform::SaveBankFile((folder / "Zestrel.xwb").string(), bytes, error) &&
        Platform::WriteWaveBank(music, bytes, error) &&
        Platform::SaveBankFile((folder / "Zestrelstream.xwb").string(), bytes, error) &&
        Platform::WriteSoundBank(cues, bytes, error) &&
        Platform::SaveBankFile((folder / "Zestrel.xsb").string(), bytes, error);
}
