/*
 * Builds bank files in memory and saves them to disk. Each bank writer tests the counts and names
 * that must fit their fields, lays the fields down in the order its reader takes them, and hands
 * the payload to Finish. Finish adds the header, reads the whole file back with the matching
 * reader and moves it to out if that succeeds. A change to the layout must therefore be made in
 * writer and reader together, or the writer starts to refuse its own output. MakePcmWave prepares
 * a wave for a bank, and SaveBankFile stores finished bytes.
 */
#include "platform/audio/BankWriter.h"

#include "platform/audio/BankBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Platform {
namespace {

// The limit counts bytes, not characters, so a UTF-8 name with accented letters reaches it sooner.
bool NameFits(const std::string& name) { return !name.empty() && name.size() <= 255; }

// The fields must add up to kBankHeaderSize, 4 + 2 + 2 + 4 + 4 = 16, and keep the order in which
// ReadHeader takes them. The payload is copied behind them.
std::vector<std::uint8_t> WithHeader(const char (&magic)[4], std::vector<std::uint8_t>& payload)
{
    BankBytes::Writer header;
    for (char c : magic)
        header.U8(static_cast<std::uint8_t>(c));
    header.U16(kBankFormatVersion);
    // The reserved field; ReadHeader refuses anything but zero.
    header.U16(0);
    header.U32(static_cast<std::uint32_t>(payload.size()));
    header.U32(
        static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), payload.data(), static_cast<uInt>(payload.size()))));
    std::vector<std::uint8_t> file = std::move(header.Result());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// Data is deduced from the reader passed in, which ties the magic and the reader of one bank kind
// together at the call.
template <typename Data>
bool Finish(const char (&magic)[4], std::vector<std::uint8_t>& payload,
            bool (*read)(std::span<const std::uint8_t>, Data&, std::string&), std::vector<std::uint8_t>& out,
            std::string& error)
{
    // Leaves room for the header, so the finished file stays within what ReadBankFile accepts. It
    // also keeps the 32-bit size in the header exact.
    if (payload.size() > kMaxBankFileSize - kBankHeaderSize)
        return (error = "bank too large", false);
    std::vector<std::uint8_t> file = WithHeader(magic, payload);
    // The data read back is thrown away; what counts is the reader's verdict. It catches values
    // the writers do not test themselves, such as a NaN volume or a minimum above the initial
    // value.
    Data check;
    if (!read(file, check, error))
        return false;
    out = std::move(file);
    return true;
}

}  // namespace

bool WriteGlobalSettings(const GlobalSettingsData& settings, std::vector<std::uint8_t>& out, std::string& error)
{
    // The counts are stored in 16 bits, and 65536 would be cut to 0. The comma expression sets
    // error and yields false, a form used throughout these writers.
    if (settings.categories.size() > 0xFFFF || settings.variables.size() > 0xFFFF)
        return (error = "global settings: too many entries", false);
    BankBytes::Writer w;
    w.U16(static_cast<std::uint16_t>(settings.categories.size()));
    for (const CategoryDefinition& category : settings.categories) {
        if (!NameFits(category.name))
            return (error = "global settings: category name empty or longer than 255 bytes", false);
        w.Name(category.name);
        w.F32(category.volume);
    }
    w.U16(static_cast<std::uint16_t>(settings.variables.size()));
    for (const VariableDefinition& variable : settings.variables) {
        if (!NameFits(variable.name))
            return (error = "global settings: variable name empty or longer than 255 bytes", false);
        w.Name(variable.name);
        w.F32(variable.initial);
        w.F32(variable.minimum);
        w.F32(variable.maximum);
    }
    return Finish(kGlobalSettingsMagic, w.Result(), &ReadGlobalSettings, out, error);
}

bool WriteWaveBank(const WaveBankData& bank, std::vector<std::uint8_t>& out, std::string& error)
{
    if (!NameFits(bank.name))
        return (error = "wave bank: name empty or longer than 255 bytes", false);
    // Uses >= because ReadWaveBank refuses a count of 0xFFFF itself.
    if (bank.waves.size() >= 0xFFFF)
        return (error = "wave bank: too many waves", false);
    BankBytes::Writer w;
    w.Name(bank.name);
    w.U8(bank.streaming ? 1 : 0);
    w.U16(static_cast<std::uint16_t>(bank.waves.size()));
    for (const WaveData& wave : bank.waves) {
        // The size goes into a 32-bit field, so a larger one would be cut by the cast below.
        // Format, channels, rate and length are left for ReadWaveBank to judge in Finish.
        if (wave.bytes.size() > std::numeric_limits<std::uint32_t>::max())
            return (error = "wave bank: wave too large", false);
        w.U8(static_cast<std::uint8_t>(wave.format));
        w.U8(wave.channels);
        w.U16(wave.bitsPerSample);
        w.U32(wave.sampleRate);
        w.U32(wave.frameCount);
        w.U32(static_cast<std::uint32_t>(wave.bytes.size()));
        w.Bytes(wave.bytes);
    }
    return Finish(kWaveBankMagic, w.Result(), &ReadWaveBank, out, error);
}

bool WriteSoundBank(const SoundBankData& bank, std::vector<std::uint8_t>& out, std::string& error)
{
    if (!NameFits(bank.name))
        return (error = "sound bank: name empty or longer than 255 bytes", false);
    // The number of bank names has one byte, so 255 is the most it can hold; a cue count of 0xFFFF
    // is refused by the reader.
    if (bank.waveBanks.size() > 255 || bank.cues.size() >= 0xFFFF)
        return (error = "sound bank: too many wave banks or cues", false);
    BankBytes::Writer w;
    w.Name(bank.name);
    w.U8(static_cast<std::uint8_t>(bank.waveBanks.size()));
    for (const std::string& name : bank.waveBanks) {
        if (!NameFits(name))
            return (error = "sound bank: wave bank name empty or longer than 255 bytes", false);
        w.Name(name);
    }
    w.U16(static_cast<std::uint16_t>(bank.cues.size()));
    for (const CueDefinition& cue : bank.cues) {
        if (!NameFits(cue.name) || !NameFits(cue.category))
            return (error = "sound bank: cue or category name empty or longer than 255 bytes", false);
        // Guards just the 16-bit count. A cue without waves, or with a bank index outside the
        // list, gets past this loop and is refused by ReadSoundBank.
        if (cue.waves.size() > 0xFFFF)
            return (error = "sound bank: cue \"" + cue.name + "\" has too many waves", false);
        w.Name(cue.name);
        w.Name(cue.category);
        w.F32(cue.volume);
        w.U8(cue.loop ? 1 : 0);
        w.U16(static_cast<std::uint16_t>(cue.waves.size()));
        for (const CueWave& wave : cue.waves) {
            w.U8(wave.waveBank);
            w.U16(wave.wave);
        }
    }
    return Finish(kSoundBankMagic, w.Result(), &ReadSoundBank, out, error);
}

WaveData MakePcmWave(const std::vector<float>& samples, std::uint32_t sampleRate)
{
    WaveData wave;
    wave.format = WaveFormat::Pcm;
    wave.channels = 1;
    wave.bitsPerSample = 16;
    wave.sampleRate = sampleRate;
    wave.frameCount = static_cast<std::uint32_t>(samples.size());
    wave.bytes.reserve(samples.size() * 2);
    for (float sample : samples) {
        // std::clamp would hand NaN through, and lround has no defined result for it, so NaN and
        // infinities become silence.
        const float clamped = std::clamp(std::isfinite(sample) ? sample : 0.0f, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range and symmetric: 1.0 gives 32767, -1.0 gives
        // -32767, and 0.5 gives 16383.5, rounded to 16384.
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        const auto bits = static_cast<std::uint16_t>(value);
        // Low byte first, whatever the machine's own order: -32767 is 0x8001 and is stored as 01
        // 80.
        wave.bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        wave.bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    return wave;
}

// The temporary file lies beside the target, so the rename stays within one directory. If writing
// fails before that, a bank already at path is left as it was.
bool SaveBankFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return (error = "cannot create \"" + temporary + "\"", false);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show up here first. It runs
    // even after a failed write, so the handle is not leaked.
    const bool closed = std::fclose(file) == 0;
    // The order matters: the rename is tried once the data is written and the file closed, so a
    // partial file does not take the place of the old one.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return (error = "cannot write \"" + path + "\"", false);
    }
    return true;
}

}  // namespace Platform
