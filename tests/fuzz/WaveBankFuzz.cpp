// A wave bank: read, then every wave's description and every sample byte
// used, and the shorter waves decoded as the mixer would take them.
#include "platform/audio/WaveDecoder.h"
#include "tests/fuzz/BankFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::WaveBankData bank;
    if (!Fuzz::ReadFuzzedBank(Platform::kWaveBankMagic, Platform::ReadWaveBank, data, size, bank))
        return 0;
    Fuzz::Use(bank.name);
    Fuzz::Use(bank.streaming);
    for (const Platform::WaveData& wave : bank.waves) {
        Fuzz::Use(wave.format);
        Fuzz::Use(wave.channels + wave.bitsPerSample + wave.sampleRate + wave.frameCount);
        Fuzz::Use(wave.Seconds());
        Fuzz::UseBytes(wave.bytes.data(), wave.bytes.size());
        // A compressed wave the reader lets through is what its decoder takes.
        if (wave.format == Platform::WaveFormat::OggVorbis &&
            (wave.bytes.size() < 4 || std::memcmp(wave.bytes.data(), "OggS", 4) != 0))
            std::abort();
        // Longer waves would only test the allocation limit.
        if (wave.Seconds() <= 20.0) {
            const Platform::DecodedWave decoded = Platform::DecodeWave(wave, Platform::StereoS16MixFormat());
            if (decoded.samples.empty() == decoded.error.empty())
                std::abort();
            Fuzz::UseBytes(decoded.samples.data(), decoded.samples.size());
        }
    }
    return 0;
}
