/*
 * Feeds synthetic tones through the decoder and checks length, peak and error text of what comes
 * back. The helpers build the input as 16-bit PCM, 8-bit PCM or Ogg Vorbis, and each result is
 * measured against one mixer format, 48000 Hz stereo with 16-bit samples. Lengths are compared in
 * seconds with a tolerance, because resampling and compression need not give an exact frame count.
 * Refused waves must come back with no samples and a reason.
 */
#include "platform/audio/WaveDecoder.h"

#include "AudioTestBanks.h"
#include "platform/audio/BankWriter.h"
#include "platform/audio/OggVorbisEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const Platform::MixFormat kMix = Platform::StereoS16MixFormat(48000);
// Two channels of two bytes each, so one second of output is 48000 x 4 = 192000 bytes.
constexpr std::size_t kMixFrameBytes = 4;

std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes)
{
    // An odd trailing byte is dropped by the division, and the copy below then never reads past
    // the input.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int Peak(const std::vector<std::int16_t>& samples)
{
    // Starting from 0 makes an empty result read as silence. Widening to int lets -32768 count as
    // 32768, which 16 bits cannot hold.
    int peak = 0;
    for (std::int16_t sample : samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

Platform::WaveData OggTone(double seconds, float amplitude)
{
    Platform::WaveData wave;
    std::string error;
    EXPECT_TRUE(
        Platform::EncodeOggVorbisWave(AudioTestBanks::Tone(seconds, amplitude, 22050), 22050, 0.4f, wave, error))
        << error;
    return wave;
}

TEST(WaveDecoder, WavesComeOutInTheMixersFormatAtTheirOwnLengthAndLoudness)
{
    Platform::WaveData eightBit;
    eightBit.channels = 1;
    eightBit.bitsPerSample = 8;
    eightBit.sampleRate = 11025;
    eightBit.frameCount = 11025 / 2;
    // Unsigned 8-bit audio is centred on 128: a sample of 0.5 gives 128 + 63.5, stored as 192,
    // which is 64 steps above the centre. 64 x 256 is the 16384 expected below.
    for (float sample : AudioTestBanks::Tone(0.5, 0.5f, 11025))
        eightBit.bytes.push_back(static_cast<std::uint8_t>(std::lround(128.0f + sample * 127.0f)));  // unsigned

    const struct {
        const char* name;
        Platform::WaveData wave;
        int expectedPeak;
    } cases[] = {
        {"16-bit PCM at 22050 Hz", Platform::MakePcmWave(AudioTestBanks::Tone(0.5, 0.5f, 22050), 22050), 16384},
        {"8-bit PCM at 11025 Hz", eightBit, 16384},
        {"Ogg Vorbis at 22050 Hz", OggTone(0.5, 0.5f), 16384},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::DecodedWave decoded = Platform::DecodeWave(c.wave, kMix);
        ASSERT_TRUE(decoded.error.empty()) << decoded.error;
        EXPECT_EQ(decoded.samples.size() % kMixFrameBytes, 0u);
        const double seconds = static_cast<double>(decoded.samples.size()) / (48000.0 * kMixFrameBytes);
        EXPECT_NEAR(seconds, 0.5, 0.01);
        EXPECT_NEAR(Peak(AsSamples(decoded.samples)), c.expectedPeak, c.expectedPeak / 10);
    }
}

TEST(WaveDecoder, DamagedOrOverlongWavesAreRefusedWithAReason)
{
    const Platform::WaveData good = OggTone(0.25, 0.5f);
    Platform::WaveData headerOnly = good;
    headerOnly.bytes.resize(32);
    Platform::WaveData scrambled = good;
    // The first four bytes stay intact, so the stream still begins like an Ogg page and the damage
    // is met further in.
    for (std::size_t i = 4; i < scrambled.bytes.size(); i += 3)
        scrambled.bytes[i] ^= 0x5A;

    // Eleven minutes would be a damaged length, not a track.
    Platform::WaveData overlong;
    // One byte a frame at 1000 Hz keeps eleven minutes down to 660000 bytes; 128 is silence.
    overlong.bitsPerSample = 8;
    overlong.sampleRate = 1000;
    overlong.frameCount = 11 * 60 * 1000;
    overlong.bytes.assign(overlong.frameCount, 128);

    for (const Platform::WaveData* wave : {&headerOnly, &scrambled, &overlong}) {
        const Platform::DecodedWave decoded = Platform::DecodeWave(*wave, kMix);
        EXPECT_TRUE(decoded.samples.empty());
        EXPECT_FALSE(decoded.error.empty());
    }
}

TEST(WaveDecoder, AnOggStreamLongerThanItsWaveSaysIsCutAtTheGivenLength)
{
    Platform::WaveData wave = OggTone(1.0, 0.5f);
    // The stream holds 22050 frames, but the wave now claims 5512, a quarter of a second.
    wave.frameCount = 22050 / 4;
    const Platform::DecodedWave decoded = Platform::DecodeWave(wave, kMix);
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    EXPECT_NEAR(static_cast<double>(decoded.samples.size()) / (48000.0 * kMixFrameBytes), 0.25, 0.01);
}

TEST(WaveDecoder, ABanksWavesDecodeSideBySideAndKeepTheirOrder)
{
    // Each wave's length tells it apart; one damaged wave fails alone.
    std::vector<Platform::WaveData> waves;
    for (int i = 1; i <= 24; ++i)
        waves.push_back(i % 3 == 0 ? OggTone(0.02 * i, 0.5f)
                                   : Platform::MakePcmWave(AudioTestBanks::Tone(0.02 * i, 0.5f, 22050), 22050));
    // Index 10 was made with i = 11, a PCM wave, so sixteen bytes of plain samples now pose as
    // Ogg.
    waves[10].bytes.resize(16);
    waves[10].format = Platform::WaveFormat::OggVorbis;

    const std::vector<Platform::DecodedWave> decoded = Platform::DecodeWaves(waves, kMix);
    ASSERT_EQ(decoded.size(), waves.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 10) {
            EXPECT_TRUE(decoded[i].samples.empty());
            EXPECT_FALSE(decoded[i].error.empty());
            continue;
        }
        const double seconds = static_cast<double>(decoded[i].samples.size()) / (48000.0 * kMixFrameBytes);
        // Neighbouring waves differ by 0.02 seconds, so a tolerance of 0.005 still catches two
        // results that changed places.
        EXPECT_NEAR(seconds, 0.02 * static_cast<double>(i + 1), 0.005);
    }
    EXPECT_TRUE(Platform::DecodeWaves({}, kMix).empty());
}

}  // namespace
