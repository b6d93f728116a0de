/*
 * Builds the inputs of the audio tests: sine samples, and settings, wave bank and sound bank
 * images serialized in memory by the platform's own writers. The three bank builders report a
 * writer error as a non-fatal test failure and still return their byte vector, so the calling test
 * runs on after it. TemporaryFolder puts such bytes on disk for tests that need a path.
 */
#pragma once

#include "platform/audio/BankWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Small banks made by our writer for the audio tests.
namespace AudioTestBanks {

// Gives one value per frame, starting at phase zero, with the length rounded down to whole
// samples. At the default rate and pitch, 0.25 seconds gives 12000 samples holding exactly 110
// periods, so such a tone loops without a jump.
inline std::vector<float> Tone(double seconds, float amplitude, std::uint32_t rate = 48000, double hertz = 440.0)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hertz * static_cast<double>(i) / rate));
    return samples;
}

inline std::vector<std::uint8_t> Settings(float musicVolume = 1.0f)
{
    Platform::GlobalSettingsData settings;
    // Both the "Default" category and the "Volume" variable start at 1, so only musicVolume
    // departs from unity gain here.
    settings.categories = {{"Music", musicVolume}, {"Default", 1.0f}};
    settings.variables = {{"Volume", 1.0f, 0.0f, 4.0f}};
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(Platform::WriteGlobalSettings(settings, bytes, error)) << error;
    return bytes;
}

inline std::vector<std::uint8_t> WaveBank(const std::string& name, bool streaming,
                                          const std::vector<Platform::WaveData>& waves)
{
    Platform::WaveBankData bank{name, streaming, waves};
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(Platform::WriteWaveBank(bank, bytes, error)) << error;
    return bytes;
}

inline std::vector<std::uint8_t> SoundBank(const std::vector<std::string>& waveBanks,
                                           const std::vector<Platform::CueDefinition>& cues)
{
    Platform::SoundBankData bank{"Zestrel", waveBanks, cues};
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(Platform::WriteSoundBank(bank, bytes, error)) << error;
    return bytes;
}

// A temporary folder that writes banks with our own writer.
class TemporaryFolder {
public:
    std::string File(const std::string& name) const { return m_folder / name; }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::string error;
        EXPECT_TRUE(Platform::SaveBankFile(File(name), bytes, error)) << error;
        return File(name);
    }

private:
    TempFolder m_folder;
};

}  // namespace AudioTestBanks
