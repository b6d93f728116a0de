/*
 * Checks that the bank readers return what the writers stored and refuse everything else. The
 * damage tests start from a small valid image, change bytes at known offsets and, where the fault
 * lies in the payload's meaning, recompute size and checksum so that the reader gets past the
 * header checks. One dispatcher lets the same loops drive all three formats. The last test covers
 * loading from disk, including the size limit and what happens to the caller's buffer on failure.
 */
#include "platform/audio/BankFormat.h"
#include "platform/audio/BankWriter.h"

#include "AudioTestBanks.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <limits>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Only the first four bytes matter to the reader's check of an Ogg wave; the rest is filler that
// must come back unchanged. The frame count equals the sample rate, so the wave lasts exactly one
// second.
Platform::WaveData OggStandIn()
{
    // The reader does not decode Ogg; it only carries the stream.
    Platform::WaveData wave;
    wave.format = Platform::WaveFormat::OggVorbis;
    wave.channels = 2;
    wave.bitsPerSample = 0;
    wave.sampleRate = 44100;
    wave.frameCount = 44100;
    wave.bytes = {'O', 'g', 'g', 'S', 1, 2, 3};
    return wave;
}

// Uses values that differ from field to field, and mostly checks the later entries of each list,
// so that a field of the wrong width or in the wrong order shifts what follows and shows up.
TEST(BankRoundTrip, EveryFieldOfTheThreeFormatsSurvives)
{
    std::string error;
    Platform::GlobalSettingsData settings;
    settings.categories = {{"Music", 0.5f}, {"Default", 1.25f}};
    settings.variables = {{"Volume", 1.0f, 0.0f, 4.0f}, {"Pitch", -1.0f, -12.0f, 12.0f}};
    Bytes bytes;
    ASSERT_TRUE(Platform::WriteGlobalSettings(settings, bytes, error)) << error;
    Platform::GlobalSettingsData settingsBack;
    ASSERT_TRUE(Platform::ReadGlobalSettings(bytes, settingsBack, error)) << error;
    ASSERT_EQ(settingsBack.categories.size(), 2u);
    EXPECT_EQ(settingsBack.categories[1].name, "Default");
    EXPECT_EQ(settingsBack.categories[1].volume, 1.25f);
    ASSERT_EQ(settingsBack.variables.size(), 2u);
    EXPECT_EQ(settingsBack.variables[1].name, "Pitch");
    EXPECT_EQ(settingsBack.variables[1].initial, -1.0f);
    EXPECT_EQ(settingsBack.variables[1].minimum, -12.0f);
    EXPECT_EQ(settingsBack.variables[1].maximum, 12.0f);

    // The samples cover zero, both ends of the range and an overflow: 1.0 becomes 32767 (FF 7F),
    // -1.0 becomes -32767 (01 80), and 2.0 is clamped to 32767 as well.
    Platform::WaveData pcm = Platform::MakePcmWave({0.0f, 1.0f, -1.0f, 2.0f}, 22050);
    Platform::WaveData pcm8;
    pcm8.channels = 2;
    pcm8.bitsPerSample = 8;
    pcm8.sampleRate = 8000;
    pcm8.frameCount = 2;
    // Two frames of two one-byte channels need exactly four bytes; any other length would
    // contradict frameCount.
    pcm8.bytes = {128, 255, 0, 128};
    bytes = AudioTestBanks::WaveBank("ZestrelStream", true, {pcm, pcm8, OggStandIn()});
    Platform::WaveBankData waveBack;
    ASSERT_TRUE(Platform::ReadWaveBank(bytes, waveBack, error)) << error;
    EXPECT_EQ(waveBack.name, "ZestrelStream");
    EXPECT_TRUE(waveBack.streaming);
    ASSERT_EQ(waveBack.waves.size(), 3u);
    EXPECT_EQ(waveBack.waves[0].bytes, (Bytes{0x00, 0x00, 0xFF, 0x7F, 0x01, 0x80, 0xFF, 0x7F}));
    EXPECT_EQ(waveBack.waves[0].sampleRate, 22050u);
    EXPECT_EQ(waveBack.waves[0].frameCount, 4u);
    EXPECT_EQ(waveBack.waves[1].bytes, pcm8.bytes);
    EXPECT_EQ(waveBack.waves[1].channels, 2);
    EXPECT_EQ(waveBack.waves[1].bitsPerSample, 8);
    EXPECT_EQ(waveBack.waves[2].format, Platform::WaveFormat::OggVorbis);
    EXPECT_EQ(waveBack.waves[2].bytes, OggStandIn().bytes);
    EXPECT_DOUBLE_EQ(waveBack.waves[2].Seconds(), 1.0);

    // The pairs are a bank index and a wave index. Here {1, 0} means the first wave of the second
    // listed bank, "ZestrelStream".
    Platform::CueDefinition loop{"Music-menu", "Music", 0.8f, true, {{1, 0}}};
    Platform::CueDefinition splat{"Splatter", "Default", 1.166f, false, {{0, 2}, {0, 3}}};
    bytes = AudioTestBanks::SoundBank({"Zestrel", "ZestrelStream"}, {loop, splat});
    Platform::SoundBankData soundBack;
    ASSERT_TRUE(Platform::ReadSoundBank(bytes, soundBack, error)) << error;
    EXPECT_EQ(soundBack.waveBanks, (std::vector<std::string>{"Zestrel", "ZestrelStream"}));
    ASSERT_EQ(soundBack.cues.size(), 2u);
    EXPECT_EQ(soundBack.cues[0].name, "Music-menu");
    EXPECT_EQ(soundBack.cues[0].category, "Music");
    EXPECT_TRUE(soundBack.cues[0].loop);
    EXPECT_EQ(soundBack.cues[0].volume, 0.8f);
    EXPECT_EQ(soundBack.cues[1].volume, 1.166f);
    EXPECT_FALSE(soundBack.cues[1].loop);
    ASSERT_EQ(soundBack.cues[1].waves.size(), 2u);
    EXPECT_EQ(soundBack.cues[1].waves[1].wave, 3);
}

// A failed write must also leave the output alone, so the buffer begins with marker bytes that are
// compared at the end, after all the refusals.
TEST(BankWriter, RefusesWhatTheReaderWouldRefuse)
{
    std::string error;
    Bytes out{1, 2, 3};
    Platform::WaveData mismatched = Platform::MakePcmWave({0.5f, 0.5f}, 48000);
    // Two mono 16-bit samples take 4 bytes, while three frames would need 6.
    mismatched.frameCount = 3;
    EXPECT_FALSE(Platform::WriteWaveBank({"W", false, {mismatched}}, out, error));
    EXPECT_NE(error.find("does not match"), std::string::npos) << error;
    // The list holds one bank, so index 0 is the only valid one and the cue's bank index 1 points
    // past it.
    EXPECT_FALSE(Platform::WriteSoundBank({"S", {"W"}, {{"c", "Default", 1.0f, false, {{1, 0}}}}}, out, error));
    // Names are stored behind a one-byte length, which can hold at most 255, so 256 characters are
    // one too many.
    EXPECT_FALSE(Platform::WriteSoundBank({"S", {"W"}, {{std::string(256, 'x'), "Default", 1.0f, false, {{0, 0}}}}},
                                          out, error));
    EXPECT_EQ(out, (Bytes{1, 2, 3}));
}

// Recomputes the declared size and checksum, so that a test reaches the
// checks behind them.
void Resign(Bytes& file)
{
    // The file must hold at least a whole header; on a shorter one this subtraction would wrap
    // around and the writes below would run past the end.
    const auto size = static_cast<std::uint32_t>(file.size() - Platform::kBankHeaderSize);
    // The checksum covers the payload only, not the header. The inner call with Z_NULL yields
    // zlib's initial value.
    const auto crc = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), file.data() + Platform::kBankHeaderSize, static_cast<uInt>(size)));
    // Both fields are little-endian: the size fills bytes 8 to 11 and the checksum bytes 12 to 15.
    for (int i = 0; i < 4; ++i) {
        file[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        file[12 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    }
}

// Overwrites size bytes in little-endian order, whatever the host's byte order: 500 in two bytes
// becomes F4 01. Nothing is inserted and no bounds are checked, so the range must already lie
// inside the file.
void Put(Bytes& file, std::size_t offset, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        file[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Turns a float into an integer that Put can store. Copying the bytes keeps the exact pattern,
// including that of NaN and infinity, where a numeric conversion would not.
std::uint32_t FloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

enum class Kind { Settings, Waves, Sounds };

// Parses into a throwaway object, since the damage tests care only about the verdict and the error
// text.
bool Read(Kind kind, const Bytes& bytes, std::string& error)
{
    switch (kind) {
    case Kind::Settings: {
        Platform::GlobalSettingsData out;
        return Platform::ReadGlobalSettings(bytes, out, error);
    }
    case Kind::Waves: {
        Platform::WaveBankData out;
        return Platform::ReadWaveBank(bytes, out, error);
    }
    case Kind::Sounds: {
        Platform::SoundBankData out;
        return Platform::ReadSoundBank(bytes, out, error);
    }
    }
    return false;
}

// Layouts, with one-letter names so that offsets stay plain:
//   settings: 16 count, 18 "Music" (1+5), 24 volume, 28 count, 30 "Volume" (1+6), 37 initial, 41 min, 45 max
//   waves:    16 "W", 18 flags, 19 count, 21 format, 22 channels, 23 bits, 25 rate, 29 frames, 33 size, 37 data
//   sounds:   16 "S", 18 bank count, 19 "W", 21 cue count, 23 "c", 25 "Default" (1+7), 33 volume, 37 flags,
//             38 wave count, 40 bank index, 41 wave index
Bytes Valid(Kind kind)
{
    std::string error;
    Bytes bytes;
    switch (kind) {
    case Kind::Settings: {
        Platform::GlobalSettingsData settings{{{"Music", 1.0f}}, {{"Volume", 1.0f, 0.0f, 2.0f}}};
        EXPECT_TRUE(Platform::WriteGlobalSettings(settings, bytes, error));
        break;
    }
    case Kind::Waves:
        // Three mono 16-bit samples give 6 data bytes, so with the data at offset 37 the whole
        // file is 43 bytes long.
        bytes = AudioTestBanks::WaveBank("W", false, {Platform::MakePcmWave({0.1f, 0.2f, 0.3f}, 48000)});
        break;
    case Kind::Sounds: {
        Platform::SoundBankData bank{"S", {"W"}, {{"c", "Default", 1.0f, false, {{0, 0}}}}};
        EXPECT_TRUE(Platform::WriteSoundBank(bank, bytes, error));
        break;
    }
    }
    return bytes;
}

// Each case damages a fresh valid image in one respect, so a refusal can be traced to that damage.
TEST(BankReader, RefusesDamagedBanks)
{
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(Bytes&)> damage;
        // Set where the damage lies behind the size and checksum checks. Without it those checks
        // would refuse the file first and the intended one would never run. Cases that aim at the
        // header or the checksum itself leave it off.
        bool resign;
    };
    const Case cases[] = {
        {"empty file", Kind::Waves, [](Bytes& b) { b.clear(); }, false},
        {"header cut short", Kind::Sounds, [](Bytes& b) { b.resize(10); }, false},
        {"wrong magic", Kind::Waves, [](Bytes& b) { b[0] = 'X'; }, false},
        {"sound bank read as wave bank", Kind::Waves, [](Bytes& b) { b = Valid(Kind::Sounds); }, false},
        {"newer version", Kind::Settings, [](Bytes& b) { Put(b, 4, 2, 2); }, false},
        {"reserved field set", Kind::Settings, [](Bytes& b) { Put(b, 6, 1, 2); }, false},
        {"declared size too large", Kind::Waves, [](Bytes& b) { Put(b, 8, 0xFFFFFFF0u, 4); }, false},
        {"payload byte flipped", Kind::Waves, [](Bytes& b) { b[38] ^= 0x10; }, false},
        {"trailing byte", Kind::Sounds, [](Bytes& b) { b.push_back(0); }, true},
        {"category volume NaN", Kind::Settings,
         [](Bytes& b) { Put(b, 24, FloatBits(std::numeric_limits<float>::quiet_NaN()), 4); }, true},
        {"category volume negative", Kind::Settings, [](Bytes& b) { Put(b, 24, FloatBits(-1.0f), 4); }, true},
        {"variable minimum above maximum", Kind::Settings, [](Bytes& b) { Put(b, 41, FloatBits(3.0f), 4); }, true},
        {"category count beyond the data", Kind::Settings, [](Bytes& b) { Put(b, 16, 500, 2); }, true},
        {"empty bank name", Kind::Waves, [](Bytes& b) { Put(b, 16, 0, 1); }, true},
        {"NUL inside a name", Kind::Sounds, [](Bytes& b) { Put(b, 24, 0, 1); }, true},
        {"unknown bank flags", Kind::Waves, [](Bytes& b) { Put(b, 18, 6, 1); }, true},
        {"wave count 0xFFFF", Kind::Waves, [](Bytes& b) { Put(b, 19, 0xFFFF, 2); }, true},
        {"unknown wave format", Kind::Waves, [](Bytes& b) { Put(b, 21, 9, 1); }, true},
        {"three channels", Kind::Waves, [](Bytes& b) { Put(b, 22, 3, 1); }, true},
        {"24-bit samples", Kind::Waves, [](Bytes& b) { Put(b, 23, 24, 2); }, true},
        {"sample rate zero", Kind::Waves, [](Bytes& b) { Put(b, 25, 0, 4); }, true},
        {"length disagrees with data size", Kind::Waves, [](Bytes& b) { Put(b, 29, 4, 4); }, true},
        // The decoder takes any format it knows, so only an Ogg stream may pass as one.
        {"PCM samples marked Ogg", Kind::Waves,
         [](Bytes& b) {
             // Format 2 is Ogg Vorbis, and an Ogg wave carries 0 bits per sample as in OggStandIn.
             // Setting both keeps the bit depth from being the reason for refusal, which leaves
             // the data's first bytes.
             Put(b, 21, 2, 1);
             Put(b, 23, 0, 2);
         },
         true},
        {"a RIFF file marked Ogg", Kind::Waves,
         [](Bytes& b) {
             Put(b, 21, 2, 1);
             Put(b, 23, 0, 2);
             Put(b, 37, 0x46464952u, 4);
         },
         true},
        {"Ogg wave shorter than its magic", Kind::Waves,
         [](Bytes& b) {
             Put(b, 21, 2, 1);
             Put(b, 23, 0, 2);
             Put(b, 33, 3, 4);
             Put(b, 37, 0x53676Fu, 3);
             // The data starts at 37 and is now 3 bytes long, so the file must end at 40;
             // otherwise the leftover bytes would be a second fault.
             b.resize(40);
         },
         true},
        {"huge wave beyond the file", Kind::Waves,
         [](Bytes& b) {
             // The two values agree with each other: 0x7FFFFFF8 frames of 2 bytes are 0xFFFFFFF0
             // bytes. The frame count check therefore passes, and the reader has to notice that
             // the file holds far less.
             Put(b, 29, 0x7FFFFFF8u, 4);
             Put(b, 33, 0xFFFFFFF0u, 4);
         },
         true},
        {"cue count 0xFFFF", Kind::Sounds, [](Bytes& b) { Put(b, 21, 0xFFFF, 2); }, true},
        {"cue volume infinite", Kind::Sounds,
         [](Bytes& b) { Put(b, 33, FloatBits(std::numeric_limits<float>::infinity()), 4); }, true},
        {"unknown cue flags", Kind::Sounds, [](Bytes& b) { Put(b, 37, 2, 1); }, true},
        {"cue without a wave", Kind::Sounds,
         [](Bytes& b) {
             Put(b, 38, 0, 2);
             // Drops the wave reference that began at offset 40, so that the zero count is the
             // only fault and no trailing bytes remain.
             b.resize(40);
         },
         true},
        {"cue names an unlisted wave bank", Kind::Sounds, [](Bytes& b) { Put(b, 40, 1, 1); }, true},
    };
    for (const Case& c : cases) {
        Bytes bytes = Valid(c.kind);
        c.damage(bytes);
        if (c.resign)
            Resign(bytes);
        // A new string for each case, so that a message left by an earlier one cannot satisfy the
        // check that a refusal explains itself.
        std::string error;
        EXPECT_FALSE(Read(c.kind, bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Goes through every shorter length and every byte position of each format. The untouched image is
// read first, since refusals would prove nothing if the reader rejected the valid file too.
TEST(BankReader, RefusesEveryTruncationAndEverySingleByteFlip)
{
    for (Kind kind : {Kind::Settings, Kind::Waves, Kind::Sounds}) {
        const Bytes valid = Valid(kind);
        std::string error;
        ASSERT_TRUE(Read(kind, valid, error)) << error;
        for (std::size_t length = 0; length < valid.size(); ++length) {
            const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(Read(kind, cut, error)) << "cut at " << length;
            Bytes resigned = cut;
            // Resign needs a full header. From there on the cut file gets a matching size and
            // checksum, so the parser itself must notice that fields are missing.
            if (resigned.size() >= Platform::kBankHeaderSize) {
                Resign(resigned);
                EXPECT_FALSE(Read(kind, resigned, error)) << "cut and re-signed at " << length;
            }
        }
        for (std::size_t at = 0; at < valid.size(); ++at) {
            Bytes flipped = valid;
            // The checksum is not renewed here: a changed payload bit no longer matches it, and a
            // changed header bit spoils the magic, version, reserved field, size or checksum.
            flipped[at] ^= 0x01;
            EXPECT_FALSE(Read(kind, flipped, error)) << "flip at " << at;
        }
    }
}

TEST(BankFile, MissingAndOversizedFilesAreRefused)
{
    AudioTestBanks::TemporaryFolder folder;
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(Platform::ReadBankFile(folder.File("absent.xwb"), bytes, error));
    EXPECT_NE(error.find("absent.xwb"), std::string::npos);

    const std::string path = folder.Write("bank.xsb", Valid(Kind::Sounds));
    ASSERT_TRUE(Platform::ReadBankFile(path, bytes, error)) << error;
    EXPECT_EQ(bytes, Valid(Kind::Sounds));

    // Sparse, so the disk is not filled; the reader must not allocate it.
    const std::string huge = folder.Write("huge.xwb", Valid(Kind::Waves));
    // One byte above the limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, Platform::kMaxBankFileSize + 1);
    EXPECT_FALSE(Platform::ReadBankFile(huge, bytes, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    // The buffer still holds the sound bank from the successful read above, so a refused file does
    // not disturb the caller's data.
    EXPECT_EQ(bytes, Valid(Kind::Sounds));
}

}  // namespace
