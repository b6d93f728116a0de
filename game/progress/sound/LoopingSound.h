#pragma once

#include <string>

class TiXmlElement;

namespace Brimsel {
class BrimselSoundPC;
}

// A blade's looping cue, whose volume fades towards a target the game play
// raises while the blade moves. It plays only while its volume is above 0.
class LoopingSound {
public:
    static constexpr float kFadePerSecond = 2.5f;

    // The element's "loop" attribute names the cue.
    void Load(const TiXmlElement& element);
    void SetTarget(float volume);
    void Update(float dt);
    // Silent at once; the cue stops.
    void Stop();

    bool HasCue() const { return !m_cueName.empty(); }
    const std::string& CueName() const { return m_cueName; }
    float TargetVolume() const { return m_targetVolume; }
    float CurrentVolume() const { return m_currentVolume; }
    const Brimsel::BrimselSoundPC* Channel() const { return m_channel; }

private:
    float m_targetVolume = 0.0f;
    float m_currentVolume = 0.0f;
    Brimsel::BrimselSoundPC* m_channel = nullptr;
    std::string m_cueName;
};
