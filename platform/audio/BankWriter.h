#pragma once

#include "platform/audio/BankFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes our three bank formats. Each writer checks its result with the
// matching reader, so whatever it accepts will load; on refusal it returns
// false with the reader's message and leaves out alone.
namespace Platform {

bool WriteGlobalSettings(const GlobalSettingsData& settings, std::vector<std::uint8_t>& out, std::string& error);
bool WriteWaveBank(const WaveBankData& bank, std::vector<std::uint8_t>& out, std::string& error);
bool WriteSoundBank(const SoundBankData& bank, std::vector<std::uint8_t>& out, std::string& error);

// A mono 16-bit PCM wave from samples in [-1, 1] (clamped).
WaveData MakePcmWave(const std::vector<float>& samples, std::uint32_t sampleRate);

// Writes bytes to path through a temporary file renamed into place.
bool SaveBankFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace Platform
