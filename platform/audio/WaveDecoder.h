#pragma once

#include "platform/audio/BankFormat.h"

#include <cstdint>
#include <string>
#include <vector>

// Turns bank waves into samples in the mixer's own format, so that playing
// them needs no further conversion. Decoding touches no shared state, so a
// bank's waves are decoded side by side: one at a time, the banks took most
// of the time the game needs to start.
namespace Platform {

struct MixFormat {
    int frequency = 48000;
    std::uint16_t sdlFormat = 0;  // an SDL AUDIO_* value
    int channels = 2;
};

// Signed 16-bit stereo in the machine's byte order at 48 kHz.
MixFormat StereoS16MixFormat(int frequency = 48000);

struct DecodedWave {
    std::vector<std::uint8_t> samples;  // empty when the wave could not be decoded
    std::string error;
};

DecodedWave DecodeWave(const WaveData& wave, const MixFormat& format);

// One result for each wave, in the same order.
std::vector<DecodedWave> DecodeWaves(const std::vector<WaveData>& waves, const MixFormat& format);

}  // namespace Platform
