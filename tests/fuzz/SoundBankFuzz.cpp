// A sound bank: read, then every wave bank name and every cue with its
// waves used.
#include "tests/fuzz/BankFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Platform::SoundBankData bank;
    if (!Fuzz::ReadFuzzedBank(Platform::kSoundBankMagic, Platform::ReadSoundBank, data, size, bank))
        return 0;
    Fuzz::Use(bank.name);
    for (const std::string& name : bank.waveBanks)
        Fuzz::Use(name);
    for (const Platform::CueDefinition& cue : bank.cues) {
        Fuzz::Use(cue.name);
        Fuzz::Use(cue.category);
        Fuzz::Use(cue.volume);
        Fuzz::Use(cue.loop);
        for (const Platform::CueWave& wave : cue.waves)
            Fuzz::Use(bank.waveBanks.at(wave.waveBank).size() + wave.wave);
    }
    return 0;
}
