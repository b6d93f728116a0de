#pragma once

#include "platform/audio/AudioOutput.h"
#include "platform/audio/BankFormat.h"
#include "platform/system/Environment.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Our audio engine: global settings (categories and cue variables), wave
// banks held in memory or opened as streaming banks, sound banks of named
// cues, and cues that play, pause and stop. All calls come from the main
// thread; notifications are delivered from DoWork.
namespace Platform {

inline constexpr std::uint16_t kAudioInvalidIndex = 0xFFFF;

// Cue state words. A cue is in exactly one of these states.
inline constexpr std::uint32_t kCueStatePrepared = 4;  // made, or waiting for its wave bank
inline constexpr std::uint32_t kCueStatePlaying = 8;
inline constexpr std::uint32_t kCueStateStopped = 32;
inline constexpr std::uint32_t kCueStatePaused = 64;

enum class AudioNotificationType : std::uint8_t {
    SoundBankDestroyed = 6,
    WaveBankPrepared = 17,
};

class AudioEngine;
class SoundBank;
class WaveBank;
struct CueVoice;

struct AudioNotification {
    AudioNotificationType type = AudioNotificationType::WaveBankPrepared;
    WaveBank* waveBank = nullptr;  // for WaveBankPrepared
    SoundBank* soundBank = nullptr;  // for SoundBankDestroyed
};

using AudioNotificationCallback = std::function<void(const AudioNotification&)>;

// A playing (or prepared, paused, stopped) instance of a cue. The owner
// destroys it by deleting it; it stays safe to use, as a stopped cue, after
// its sound bank or the engine is gone.
class Cue {
public:
    ~Cue();
    Cue(const Cue&) = delete;
    Cue& operator=(const Cue&) = delete;

    // Starts a cue that has not started yet (state Prepared); false otherwise,
    // or while its wave bank is not prepared.
    bool Play();
    // Stops at once; a stopped cue stays stopped.
    void Stop();
    void Pause(bool paused);
    std::uint32_t GetState();

    std::uint16_t GetVariableIndex(std::string_view name) const;
    // Clamped to the variable's range; false for an unknown index.
    bool SetVariable(std::uint16_t index, float value);
    float GetVariable(std::uint16_t index) const;

private:
    friend class SoundBank;
    explicit Cue(std::shared_ptr<CueVoice> voice) : m_voice(std::move(voice)) {}
    std::shared_ptr<CueVoice> m_voice;
};

class WaveBank {
public:
    bool IsPrepared() const { return m_prepared; }

private:
    friend class AudioEngine;
    WaveBankData m_data;
    std::vector<int> m_outputWaves;
    bool m_prepared = false;
};

class SoundBank {
public:
    std::uint16_t GetCueIndex(std::string_view name) const;
    // Makes a cue and starts it; null for an index out of range. When the
    // cue's wave bank is missing or not yet prepared the cue stays Prepared.
    std::unique_ptr<Cue> Play(std::uint16_t cueIndex);
    // Stops its cues and destroys the bank; the SoundBankDestroyed
    // notification follows at the next DoWork.
    void Destroy();

private:
    friend class AudioEngine;
    AudioEngine* m_engine = nullptr;
    SoundBankData m_data;
    std::vector<std::uint16_t> m_cueCategories;
};

class AudioEngine {
public:
    // The backend the environment selects (ZESTREL_AUDIO). Null, with error,
    // when the SDL backend cannot open an audio device.
    static std::unique_ptr<AudioEngine> Create(std::string* error = nullptr);
    static std::unique_ptr<AudioEngine> Create(AudioBackend backend, const AudioOutputSettings& settings = {},
                                               std::string* error = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // globalSettings holds a whole ".xgs" file, or nothing for the built-in
    // categories alone. A damaged file fails and leaves the engine
    // uninitialised.
    bool Initialize(std::vector<std::uint8_t> globalSettings, std::uint32_t lookAheadMilliseconds,
                    AudioNotificationCallback callback, std::string* error = nullptr);
    bool IsInitialized() const { return m_initialized; }
    std::uint32_t LookAheadMilliseconds() const { return m_lookAhead; }
    // Notifications stay registered until shut-down.
    void RegisterNotification(AudioNotificationType type);

    // Per-frame work: prepares newly opened streaming banks, delivers the
    // notifications queued since the last call (theirs included) and retires
    // cues that have played out.
    void DoWork();
    // Stops every cue, destroys every bank (delivering SoundBankDestroyed at
    // once, since no DoWork follows) and closes the output. Idempotent.
    void ShutDown();

    WaveBank* CreateInMemoryWaveBank(std::vector<std::uint8_t> bytes, std::string* error = nullptr);
    WaveBank* CreateInMemoryWaveBankFromFile(const std::string& path, std::string* error = nullptr);
    // Opens a loose ".xwb" file. The bank is prepared by a later DoWork.
    WaveBank* CreateStreamingWaveBank(const std::string& path, std::string* error = nullptr);
    // The engine copies what it needs; the caller may free bytes at any time.
    SoundBank* CreateSoundBank(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    std::uint16_t GetCategory(std::string_view name) const;
    // The cue variable "Volume", which scales a cue's gain; kAudioInvalidIndex
    // when the global settings have none.
    std::uint16_t GetVolumeVariable() const { return m_volumeVariable; }
    // Volumes above 1.0 amplify (samples are clamped); negative or
    // non-finite volumes are refused.
    bool SetVolume(std::uint16_t category, float volume);
    float GetVolume(std::uint16_t category) const;

private:
    friend class Cue;
    friend class SoundBank;
    explicit AudioEngine(std::unique_ptr<AudioOutput> output);

    bool Ready() const { return m_initialized && m_output != nullptr; }
    WaveBank* AddWaveBank(WaveBankData data, bool streaming, std::string* error);
    WaveBank* AddWaveBankFile(const std::string& path, bool streaming, std::string* error);
    bool StartVoice(CueVoice& voice);
    float VoiceGain(const CueVoice& voice) const;
    void UpdateGain(CueVoice& voice);
    void RetireVoice(CueVoice& voice);
    void ForgetVoice(CueVoice& voice);
    void DestroySoundBank(SoundBank& bank, bool notifyNow);
    void Queue(const AudioNotification& notification);
    void DeliverQueued();
    void Deliver(const AudioNotification& notification);

    std::unique_ptr<AudioOutput> m_output;
    bool m_initialized = false;
    std::uint32_t m_lookAhead = 0;
    AudioNotificationCallback m_callback;
    bool m_notifyPrepared = false;
    bool m_notifyDestroyed = false;
    std::vector<CategoryDefinition> m_categories;
    std::vector<VariableDefinition> m_variables;
    std::vector<std::unique_ptr<WaveBank>> m_waveBanks;
    std::vector<WaveBank*> m_toPrepare;
    std::vector<std::unique_ptr<SoundBank>> m_soundBanks;
    // Destroyed banks live on until their notification has been delivered,
    // so that the pointer it carries still names an object.
    std::vector<std::unique_ptr<SoundBank>> m_destroyedSoundBanks;
    std::uint16_t m_volumeVariable = kAudioInvalidIndex;
    std::vector<std::shared_ptr<CueVoice>> m_voices;
    std::mutex m_queueLock;  // guards m_queue, the one thing a backend thread could touch
    std::vector<AudioNotification> m_queue;
    std::minstd_rand m_random;
};

}  // namespace Platform
