/*
 * Turns the bytes of a bank file into checked data in memory. ReadBankFile loads a file whole; the
 * readers for settings, wave banks and sound banks then pass such bytes through ReadHeader and
 * take the payload apart field by field, in the order the writers laid it down. Each of the three
 * builds a local result, tests values as they arrive and moves the result to out after the last
 * test, so a refused bank changes nothing but error. No state is kept between calls.
 */
#include "platform/audio/BankFormat.h"

#include "platform/audio/BankBytes.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Platform {
namespace {

// Returns false so that a refusal fits in one return statement; whatever error held before is
// replaced.
bool Fail(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

// Checks magic, version, declared size and checksum; on success payload is
// the part after the header.
bool ReadHeader(std::span<const std::uint8_t> bytes, const char (&magic)[4], const char* kind,
                std::span<const std::uint8_t>& payload, std::string& error)
{
    const std::string what = kind;
    // Has to come first: the magic comparison and the fixed subspans below need these 16 bytes to
    // exist.
    if (bytes.size() < kBankHeaderSize)
        return Fail(error, what + ": file too short for a header");
    if (std::memcmp(bytes.data(), magic, 4) != 0)
        return Fail(error, what + ": wrong magic");
    // The 12 bytes after the magic hold fields of 2, 2, 4 and 4 bytes, so the four reads below use
    // them up exactly and their results need no test.
    BankBytes::Reader header(bytes.subspan(4, kBankHeaderSize - 4));
    std::uint16_t version = 0;
    std::uint16_t reserved = 0;
    std::uint32_t size = 0;
    std::uint32_t checksum = 0;
    header.U16(version);
    header.U16(reserved);
    header.U32(size);
    header.U32(checksum);
    // Tested before size and checksum, so a bank of another version is reported as that and not as
    // a damaged file.
    if (version != kBankFormatVersion)
        return Fail(error, what + ": unsupported version " + std::to_string(version));
    if (reserved != 0)
        return Fail(error, what + ": reserved header field is not zero");
    // The match must be exact: a file of 100 bytes has to declare 84. Missing bytes and trailing
    // bytes are both refused.
    if (size != bytes.size() - kBankHeaderSize)
        return Fail(error,
                    what + ": truncated or oversized (declared " + std::to_string(size) + " bytes, found " +
                        std::to_string(bytes.size() - kBankHeaderSize) + ")");
    payload = bytes.subspan(kBankHeaderSize);
    // The inner call with Z_NULL yields zlib's starting value. The sum covers the payload alone,
    // so the header fields rely on their own tests above; WithHeader in the writer must compute it
    // the same way.
    const auto actual =
        static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), payload.data(), static_cast<uInt>(payload.size())));
    if (actual != checksum)
        return Fail(error, what + ": checksum mismatch (damaged file)");
    return true;
}

// Comparisons with NaN are false, so a test such as volume < 0 would let NaN through; the range
// tests below therefore ask this first.
bool Finite(float value) { return std::isfinite(value); }

}  // namespace

bool ReadGlobalSettings(std::span<const std::uint8_t> bytes, GlobalSettingsData& out, std::string& error)
{
    std::span<const std::uint8_t> payload;
    if (!ReadHeader(bytes, kGlobalSettingsMagic, "global settings", payload, error))
        return false;
    BankBytes::Reader in(payload);
    GlobalSettingsData result;
    std::uint16_t count = 0;
    if (!in.U16(count))
        return Fail(error, "global settings: missing category count");
    // A count of 65535 still ends the loop, because i reaches that value without wrapping.
    for (std::uint16_t i = 0; i < count; ++i) {
        CategoryDefinition category;
        if (!in.Name(category.name) || !in.F32(category.volume))
            return Fail(error, "global settings: category " + std::to_string(i) + " is cut short or badly named");
        if (!Finite(category.volume) || category.volume < 0.0f)
            return Fail(error, "global settings: category \"" + category.name + "\" has a bad volume");
        result.categories.push_back(std::move(category));
    }
    // Reuses count, which now holds the number of variables; the two lists lie back to back with
    // nothing between them.
    if (!in.U16(count))
        return Fail(error, "global settings: missing variable count");
    for (std::uint16_t i = 0; i < count; ++i) {
        VariableDefinition variable;
        if (!in.Name(variable.name) || !in.F32(variable.initial) || !in.F32(variable.minimum) ||
            !in.F32(variable.maximum))
            return Fail(error, "global settings: variable " + std::to_string(i) + " is cut short or badly named");
        // Keeps minimum <= initial <= maximum with both ends allowed: 1 in the range 0 to 1
        // passes, 2 does not.
        if (!Finite(variable.initial) || !Finite(variable.minimum) || !Finite(variable.maximum) ||
            variable.minimum > variable.initial || variable.initial > variable.maximum)
            return Fail(error, "global settings: variable \"" + variable.name + "\" has a bad range");
        result.variables.push_back(std::move(variable));
    }
    // Bytes left over mean that the counts and the contents disagree, even though the checksum
    // matched.
    if (!in.AtEnd())
        return Fail(error, "global settings: unexpected bytes after the variables");
    out = std::move(result);
    return true;
}

bool ReadWaveBank(std::span<const std::uint8_t> bytes, WaveBankData& out, std::string& error)
{
    std::span<const std::uint8_t> payload;
    if (!ReadHeader(bytes, kWaveBankMagic, "wave bank", payload, error))
        return false;
    BankBytes::Reader in(payload);
    WaveBankData result;
    std::uint8_t flags = 0;
    std::uint16_t count = 0;
    if (!in.Name(result.name) || !in.U8(flags) || !in.U16(count))
        return Fail(error, "wave bank: header fields cut short or badly named");
    // Bit 0 is the one flag known here. A value of 3 is refused rather than read as 1, so a bank
    // that relies on another flag is not half understood.
    if ((flags & ~1u) != 0)
        return Fail(error, "wave bank: unknown flags");
    // At most 65534 waves pass, which makes 65533 the highest wave index. WriteWaveBank keeps the
    // same limit.
    if (count == 0xFFFF)
        return Fail(error, "wave bank: too many waves");
    result.streaming = (flags & 1u) != 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string where = "wave bank \"" + result.name + "\": wave " + std::to_string(i);
        WaveData wave;
        std::uint8_t format = 0;
        std::uint32_t size = 0;
        if (!in.U8(format) || !in.U8(wave.channels) || !in.U16(wave.bitsPerSample) || !in.U32(wave.sampleRate) ||
            !in.U32(wave.frameCount) || !in.U32(size))
            return Fail(error, where + " is cut short");
        // The raw byte is tested before the cast, so the code below meets no WaveFormat value
        // other than these two.
        if (format != static_cast<std::uint8_t>(WaveFormat::Pcm) &&
            format != static_cast<std::uint8_t>(WaveFormat::OggVorbis))
            return Fail(error, where + " has an unknown format");
        wave.format = static_cast<WaveFormat>(format);
        if (wave.channels < 1 || wave.channels > 2)
            return Fail(error, where + " has a bad channel count");
        if (wave.sampleRate < 1000 || wave.sampleRate > 192000)
            return Fail(error, where + " has a bad sample rate");
        if (wave.frameCount == 0)
            return Fail(error, where + " is empty");
        if (wave.format == WaveFormat::Pcm) {
            if (wave.bitsPerSample != 8 && wave.bitsPerSample != 16)
                return Fail(error, where + " has a bad sample size");
            // Computed in 64 bits, since a 32-bit frame count times 2 channels times 2 bytes can
            // exceed 32 bits. For example, 48000 stereo frames of 16 bits must come with 48000 * 2
            // * 2 = 192000 bytes.
            const std::uint64_t expected =
                static_cast<std::uint64_t>(wave.frameCount) * wave.channels * (wave.bitsPerSample / 8u);
            if (expected != size)
                return Fail(error, where + " has a data size that does not match its length");
        } else if (wave.bitsPerSample != 0) {
            // The byte size of a compressed wave does not follow from its frame count, so for Ogg
            // the two are not compared.
            return Fail(error, where + " (Ogg) must have a sample size of 0");
        }
        if (!in.Bytes(wave.bytes, size))
            return Fail(error, where + " is cut short");
        // The decoder takes any format it knows from the bytes themselves, so
        // only what starts as an Ogg stream goes to it as one.
        static constexpr std::uint8_t kOggMagic[4] = {'O', 'g', 'g', 'S'};
        // The size test stands first because the comparison reads four bytes, and an Ogg entry may
        // declare fewer.
        if (wave.format == WaveFormat::OggVorbis &&
            (wave.bytes.size() < sizeof kOggMagic || std::memcmp(wave.bytes.data(), kOggMagic, sizeof kOggMagic) != 0))
            return Fail(error, where + " (Ogg) does not start as an Ogg stream");
        result.waves.push_back(std::move(wave));
    }
    if (!in.AtEnd())
        return Fail(error, "wave bank: unexpected bytes after the waves");
    out = std::move(result);
    return true;
}

// The wave bank names come before the cues in the payload, so a cue's bank index can be tested
// against the finished list as soon as it is read.
bool ReadSoundBank(std::span<const std::uint8_t> bytes, SoundBankData& out, std::string& error)
{
    std::span<const std::uint8_t> payload;
    if (!ReadHeader(bytes, kSoundBankMagic, "sound bank", payload, error))
        return false;
    BankBytes::Reader in(payload);
    SoundBankData result;
    std::uint8_t bankCount = 0;
    if (!in.Name(result.name) || !in.U8(bankCount))
        return Fail(error, "sound bank: header fields cut short or badly named");
    for (std::uint8_t i = 0; i < bankCount; ++i) {
        std::string name;
        if (!in.Name(name))
            return Fail(error, "sound bank: wave bank name " + std::to_string(i) + " is cut short or bad");
        result.waveBanks.push_back(std::move(name));
    }
    std::uint16_t count = 0;
    if (!in.U16(count))
        return Fail(error, "sound bank: missing cue count");
    // Same limit as for waves: at most 65534 cues, matched by WriteSoundBank.
    if (count == 0xFFFF)
        return Fail(error, "sound bank: too many cues");
    for (std::uint16_t i = 0; i < count; ++i) {
        CueDefinition cue;
        std::uint8_t flags = 0;
        std::uint16_t waveCount = 0;
        if (!in.Name(cue.name) || !in.Name(cue.category) || !in.F32(cue.volume) || !in.U8(flags) || !in.U16(waveCount))
            return Fail(error, "sound bank: cue " + std::to_string(i) + " is cut short or badly named");
        const std::string where = "sound bank: cue \"" + cue.name + "\"";
        // There is no upper limit, so a cue may ask for a volume above 1.
        if (!Finite(cue.volume) || cue.volume < 0.0f)
            return Fail(error, where + " has a bad volume");
        if ((flags & ~1u) != 0)
            return Fail(error, where + " has unknown flags");
        // Playing a cue means choosing one of its waves, so an empty list would leave nothing to
        // choose from.
        if (waveCount == 0)
            return Fail(error, where + " has no wave");
        cue.loop = (flags & 1u) != 0;
        for (std::uint16_t w = 0; w < waveCount; ++w) {
            CueWave wave;
            if (!in.U8(wave.waveBank) || !in.U16(wave.wave))
                return Fail(error, where + " is cut short");
            // With two banks listed, 0 and 1 pass and 2 is refused. The wave index is taken as
            // read, because the number of waves in that bank is not known from the sound bank
            // alone.
            if (wave.waveBank >= result.waveBanks.size())
                return Fail(error, where + " names a wave bank that is not listed");
            cue.waves.push_back(wave);
        }
        result.cues.push_back(std::move(cue));
    }
    if (!in.AtEnd())
        return Fail(error, "sound bank: unexpected bytes after the cues");
    out = std::move(result);
    return true;
}

bool ReadBankFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    // The deleter closes the file on each return below; unique_ptr does not call it when fopen
    // gave null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return Fail(error, "cannot open \"" + path + "\"");
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return Fail(error, "cannot seek in \"" + path + "\"");
    const long size = std::ftell(file.get());
    // ftell reports failure as -1, which has to be caught before the casts to unsigned types
    // below. The seek back to the start is needed for the read to begin at byte 0.
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return Fail(error, "cannot size \"" + path + "\"");
    // Tested before the vector is sized, so memory use stays bounded; a file of exactly 256 MiB
    // still passes.
    if (static_cast<std::uint64_t>(size) > kMaxBankFileSize)
        return Fail(error, "\"" + path + "\" is too large for a bank");
    std::vector<std::uint8_t> result(static_cast<std::size_t>(size));
    // An empty file counts as read and gives an empty vector, which the bank readers then refuse
    // as too short for a header. A short read is an error.
    if (!result.empty() && std::fread(result.data(), 1, result.size(), file.get()) != result.size())
        return Fail(error, "cannot read \"" + path + "\"");
    bytes = std::move(result);
    return true;
}

}  // namespace Platform
