#pragma once

#include "platform/audio/BankFormat.h"

#include <memory>
#include <string>
#include <vector>

// What the audio engine needs of a backend: waves made playable, and voices
// started, re-gained, paused and stopped on them. Everything here runs on the
// main thread.
namespace Platform {

struct AudioOutputSettings {
    int frequency = 48000;
    int bufferFrames = 1024;  // small enough to feel immediate, large enough not to crackle
    int voices = 64;  // mixer channels
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // A handle for each wave in order, or none (with error) when one cannot
    // be decoded.
    virtual std::vector<int> AddWaves(const std::vector<WaveData>& waves, std::string& error) = 0;
    virtual void RemoveWave(int wave) = 0;
    // A voice id, or -1 when every voice is busy. gain may exceed 1.
    virtual int StartVoice(int wave, bool loop, float gain) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    virtual void PauseVoice(int voice, bool paused) = 0;
    // Stops the voice and gives it back.
    virtual void StopVoice(int voice) = 0;
    // True once a voice that does not loop has played to its end.
    virtual bool IsVoiceFinished(int voice) = 0;
};

std::unique_ptr<AudioOutput> CreateNullAudioOutput();
// Null (with error) when SDL audio cannot be opened.
std::unique_ptr<AudioOutput> CreateSdlAudioOutput(const AudioOutputSettings& settings, std::string& error);

}  // namespace Platform
