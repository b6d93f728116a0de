#pragma once

#include "engine/core/PooledList.h"
#include "engine/sound/BrimselSound.h"
#include "engine/sound/SoundManager.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {
class AudioEngine;
class SoundBank;
class WaveBank;
struct AudioNotification;
}  // namespace Platform

namespace Brimsel {

// One set of banks loaded from a base name.
struct SoundBankRecord {
    Platform::SoundBank* soundBank = nullptr;
    Platform::WaveBank* inMemoryWaveBank = nullptr;
    // The ".xsb" bytes. Freed by whichever comes first of the bank's
    // destruction notice and shut-down: both take the pointer under the lock.
    std::unique_ptr<std::vector<std::uint8_t>> soundBankData;
    Platform::WaveBank* streamingWaveBank = nullptr;
    std::uint8_t prepared = 0;  // the streaming bank has been prepared
    std::uint8_t justPrepared = 0;  // ... and the notice came since the last Update
};

// Owns the audio engine and the banks, plays the one music cue and plays
// cues into channels for the effect pool.
class SoundManagerPC final : public SoundManager {
public:
    static constexpr std::uint16_t kNoCue = 0xFFFF;
    static constexpr std::uint32_t kLookAheadMilliseconds = 250;
    static constexpr const char* kBankBaseName = "Sound/Win32Project/Win/Zestrel";

    static SoundManagerPC& GetInstance();

    ~SoundManagerPC() override;
    SoundManagerPC(const SoundManagerPC&) = delete;
    SoundManagerPC& operator=(const SoundManagerPC&) = delete;

    // Creates the engine and loads the banks. False without an engine.
    bool Init();
    // Loads the banks of the base name into record. False when the
    // in-memory wave bank or the sound bank is missing or cannot be opened.
    bool LoadBanks(SoundBankRecord& record);

    // The first loaded sound bank that knows the cue.
    bool FindCue(const char* name, Platform::SoundBank*& bank, std::uint16_t& index) const;
    // Plays the named cue into the channel, or leaves the channel without cue.
    void PlayCue(BrimselSoundPC* channel, const char* name);
    // Sets the channel's "Volume" variable, but only while its cue plays.
    void SetCueVolume(BrimselSoundPC* channel, float volume);

    // An unknown name keeps the current music; the music playing is not restarted.
    void PlayMusic(const char* name);
    // A null bank means the first record's sound bank.
    void StartMusic(Platform::SoundBank* bank, std::uint16_t index);
    void PauseMusic();
    void ResumeMusic();

    // Once per frame: restarts music that waited for its streaming bank,
    // then lets the engine do its work.
    void Update(float dt);
    void Shutdown();

    // Sets a category's volume ("Music", "Default"); false without an engine
    // or for an unknown category. Volumes above 1.0 amplify.
    bool SetCategoryVolume(const char* category, float volume);
    // A category's volume in the engine; -1 without an engine or for an
    // unknown category.
    float GetCategoryVolume(const char* category) const;
    // The player's volumes; each setter also applies the value to its
    // category ("Music", "Default") when the engine exists.
    float GetMusicVolume() const { return m_musicVolume; }
    float GetSoundEffectVolume() const { return m_soundEffectVolume; }
    void SetMusicVolume(float volume);
    void SetSoundEffectVolume(float volume);

    bool HasEngine() const { return m_engine != nullptr; }
    const PooledList<std::unique_ptr<SoundBankRecord>>& Banks() const { return m_banks; }
    BrimselSoundPC* GetMusicChannel() const { return m_musicChannel.get(); }
    std::uint16_t GetMusicCueIndex() const { return m_musicCueIndex; }

private:
    SoundManagerPC();

    void OnNotification(const Platform::AudioNotification& notification);
    void FreeSoundBankData(SoundBankRecord& record);

    std::unique_ptr<BrimselSoundPC> m_musicChannel;
    std::unique_ptr<Platform::AudioEngine> m_engine;
    mutable std::mutex m_lock;  // guards the records' flags and bank data
    PooledList<std::unique_ptr<SoundBankRecord>> m_banks;
    std::uint16_t m_musicCueIndex = kNoCue;
    Platform::SoundBank* m_musicSoundBank = nullptr;
    float m_musicVolume = 1.0f;
    float m_soundEffectVolume = 1.0f;
};

}  // namespace Brimsel
