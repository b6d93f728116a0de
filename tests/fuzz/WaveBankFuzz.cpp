// A wave bank: read, then every wave's description and every sample byte
// used.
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
    }
    return 0;
}
