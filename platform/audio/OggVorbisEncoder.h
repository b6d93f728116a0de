#pragma once

#include "platform/audio/BankFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// Encodes mono samples in [-1, 1] as an Ogg Vorbis wave for a bank; quality
// runs from -0.1 (smallest) to 1.0 (best). False, with error, when the
// encoder refuses the parameters.
bool EncodeOggVorbisWave(const std::vector<float>& samples, std::uint32_t sampleRate, float quality, WaveData& out,
                         std::string& error);

}  // namespace Platform
