#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

// A blade's cues for one kind of moment (swipe, impact, combo): played in
// turn or at random while avoiding the latest picks, and, with a time per
// sound, rapid requests queued and played one interval apart.
class SoundSet {
public:
    // Reads a "swipeSounds", "impactSounds" or "comboSounds" element; null
    // leaves the set empty.
    void Load(const TiXmlElement* element);

    // The next cue to play; -1 when the set has none.
    int NextIndex();
    // Plays cue index, clamped to the last one; a negative index plays none.
    void PlayCue(int index);
    // index 0 or more plays that cue at once; a negative one plays the next
    // cue, or queues it while the interval runs. True when the cue stands in
    // for the caller's own sound; false for an empty set.
    bool Play(int index, float weight);
    // Runs the queue: each whole interval that passes plays the next cue.
    void UpdateRepeat(float dt);
    // The queue, the picks and the weight back to their start (on equip).
    void ResetPlayback();

    int CueCount() const { return m_cueCount; }
    const std::string& CueName(int index) const { return m_cueNames[static_cast<std::size_t>(index)]; }
    float CueVolume(int index) const { return m_cueVolumes[static_cast<std::size_t>(index)]; }
    bool ReplacesDefault() const { return m_replacesDefault; }
    int AvoidCount() const { return m_avoidCount; }
    float RepeatTimer() const { return m_repeatTimer; }

private:
    int m_cueCount = 0;
    std::vector<std::string> m_cueNames;
    std::vector<float> m_cueVolumes;
    float m_timePerSound = 0.0f;
    int m_sequenceIndex = -1;  // -1: random
    float m_repeatTimer = 0.0f;  // its whole part counts the cues still queued
    float m_weight = 1.0f;
    bool m_replacesDefault = true;
    std::vector<int> m_recentPicks;  // newest first; -1 for none
    int m_avoidCount = 0;
};
