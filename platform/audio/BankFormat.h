#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The contents of our three sound-bank files, as the reader returns them and
// the writer takes them. docs/sound-banks.md describes the bytes.
namespace Platform {

inline constexpr std::uint16_t kBankFormatVersion = 1;
inline constexpr std::size_t kBankHeaderSize = 16;
inline constexpr char kGlobalSettingsMagic[4] = {'Z', 'G', 'S', 'B'};
inline constexpr char kWaveBankMagic[4] = {'Z', 'W', 'V', 'B'};
inline constexpr char kSoundBankMagic[4] = {'Z', 'S', 'N', 'B'};
// Largest bank file we read whole; a bigger one is refused, not allocated.
inline constexpr std::uint64_t kMaxBankFileSize = 256u * 1024u * 1024u;

struct CategoryDefinition {
    std::string name;
    float volume = 1.0f;
};

struct VariableDefinition {
    std::string name;
    float initial = 0.0f;
    float minimum = 0.0f;
    float maximum = 1.0f;
};

struct GlobalSettingsData {
    std::vector<CategoryDefinition> categories;
    // Variables every cue carries; "Volume" scales the cue's gain.
    std::vector<VariableDefinition> variables;
};

enum class WaveFormat : std::uint8_t { Pcm = 1, OggVorbis = 2 };

struct WaveData {
    WaveFormat format = WaveFormat::Pcm;
    std::uint8_t channels = 1;  // 1 or 2
    std::uint16_t bitsPerSample = 16;  // 8 (unsigned) or 16 (signed) for PCM, 0 for Ogg
    std::uint32_t sampleRate = 48000;
    std::uint32_t frameCount = 0;  // length in sample frames, also for Ogg
    std::vector<std::uint8_t> bytes;  // interleaved samples or a whole Ogg stream

    double Seconds() const { return sampleRate == 0 ? 0.0 : static_cast<double>(frameCount) / sampleRate; }
};

struct WaveBankData {
    std::string name;  // what sound banks refer to
    bool streaming = false;  // meant to be opened as a streaming bank
    std::vector<WaveData> waves;
};

struct CueWave {
    std::uint8_t waveBank = 0;  // index into SoundBankData::waveBanks
    std::uint16_t wave = 0;  // index of the wave in that bank
};

struct CueDefinition {
    std::string name;
    std::string category = "Default";
    float volume = 1.0f;
    bool loop = false;
    // One of these is chosen at random each time the cue plays.
    std::vector<CueWave> waves;
};

struct SoundBankData {
    std::string name;
    std::vector<std::string> waveBanks;  // names of the wave banks the cues use
    std::vector<CueDefinition> cues;
};

// Each reader accepts only a whole, undamaged bank of the current version;
// otherwise it returns false with a message in error and leaves out alone.
bool ReadGlobalSettings(std::span<const std::uint8_t> bytes, GlobalSettingsData& out, std::string& error);
bool ReadWaveBank(std::span<const std::uint8_t> bytes, WaveBankData& out, std::string& error);
bool ReadSoundBank(std::span<const std::uint8_t> bytes, SoundBankData& out, std::string& error);

// Reads a bank file whole (at most kMaxBankFileSize bytes).
bool ReadBankFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace Platform
