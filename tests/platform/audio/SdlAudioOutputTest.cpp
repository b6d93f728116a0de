/*
 * Plays cues through the real SDL backend and measures the samples that come out. The fixture sets
 * the environment so that SDL writes its mix to a file, and each test opens an engine, loads a
 * tone, plays it and waits until the file has grown by a given amount. Progress is thus counted in
 * bytes of output rather than in elapsed time. The engine is destroyed before the file is read,
 * and peaks are then compared, skipping a margin after any change made during playback.
 */
#include "platform/audio/AudioEngine.h"

#include "AudioTestBanks.h"
#include "platform/audio/OggVorbisEncoder.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// SDL's "disk" driver writes the mixed output (signed 16-bit stereo here) to
// a file, so these tests hear what a player would.
class DiskAudio : public ::testing::Test {
protected:
    // Null when SDL offers no disk driver; the test then skips.
    std::unique_ptr<Platform::AudioEngine> Open(float musicVolume = 1.0f)
    {
        std::string error;
        auto engine = Platform::AudioEngine::Create(Platform::AudioBackend::SDL, {}, &error);
        if (!engine)
            return nullptr;
        // A failure here is recorded but the engine is still returned, so null keeps its single
        // meaning of no usable driver.
        EXPECT_TRUE(engine->Initialize(AudioTestBanks::Settings(musicVolume), 250, nullptr, &error)) << error;
        return engine;
    }

    // The tone lasts 0.25 seconds, which the waits in the tests are measured against.
    Platform::SoundBank* LoadTone(Platform::AudioEngine& engine, float amplitude, bool loop = true)
    {
        return LoadWave(engine, Platform::MakePcmWave(AudioTestBanks::Tone(0.25, amplitude), 48000), loop);
    }

    // The cue belongs to "Music", so the volume given to Open applies to it, and its own volume of
    // 1 adds nothing. The wave bank is created before the sound bank that refers to it by name.
    Platform::SoundBank* LoadWave(Platform::AudioEngine& engine, const Platform::WaveData& wave, bool loop = true)
    {
        std::string error;
        EXPECT_NE(engine.CreateInMemoryWaveBank(AudioTestBanks::WaveBank("Zestrel", false, {wave}), &error), nullptr)
            << error;
        Platform::SoundBank* bank = engine.CreateSoundBank(
            AudioTestBanks::SoundBank({"Zestrel"}, {{"Tone", "Music", 1.0f, loop, {{0, 0}}}}), &error);
        EXPECT_NE(bank, nullptr) << error;
        return bank;
    }

    // Gives 0 while the file does not exist or cannot be queried, so a wait may begin before the
    // driver has created it.
    std::uintmax_t OutputSize() const
    {
        std::error_code ignored;
        const auto size = std::filesystem::file_size(output, ignored);
        return ignored ? 0 : size;
    }

    // Waits until the mixer has written this many more bytes; false when it
    // has not after a generous limit, which only guards against a driver that
    // stopped writing.
    [[nodiscard]] bool WaitForMoreOutput(std::uintmax_t bytes) const
    {
        // The target is relative to the size at the time of the call, so bytes written earlier do
        // not count.
        const std::uintmax_t target = OutputSize() + bytes;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (OutputSize() < target) {
            if (std::chrono::steady_clock::now() >= limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The first sample certainly mixed after a change made when the file held
    // this many bytes: what was mixed before it lies within a few 4 KiB
    // buffers of that size.
    static std::size_t FirstSampleAfter(std::uintmax_t outputSizeAtChange)
    {
        // Halving turns bytes into an index of 16-bit values, with left and right counted
        // separately. A change at 100000 bytes gives (100000 + 38400) / 2 = 69200.
        return static_cast<std::size_t>(outputSizeAtChange + kMixedAheadBytes) / 2;
    }

    std::vector<std::int16_t> Samples() const
    {
        std::ifstream in(output, std::ios::binary);
        std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Rounds down, so an odd byte at the end of the file is dropped.
        std::vector<std::int16_t> samples(raw.size() / 2);
        std::memcpy(samples.data(), raw.data(), samples.size() * 2);
        return samples;
    }

    // Gives 0 when from lies at or past the end. Tests must therefore check the sample count
    // first, or missing output would pass for silence.
    static int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0)
    {
        int peak = 0;
        for (std::size_t i = from; i < samples.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    }

    // 48000 frames of two channels with 2 bytes each, or 192000 bytes.
    static constexpr std::uintmax_t kBytesPerSecond = 48000 * 2 * 2;
    // A fifth of a second, 38400 bytes, is a little over nine buffers of 4 KiB.
    static constexpr std::uintmax_t kMixedAheadBytes = kBytesPerSecond / 5;
    // The order of these members matters: output needs folder, and outputFile needs output. Both
    // variables are set while the fixture is constructed, before a test body can open the engine.
    AudioTestBanks::TemporaryFolder folder;
    std::string output = folder.File("mix.raw");
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv outputFile{"SDL_DISKAUDIOFILE", output};
};

TEST_F(DiskAudio, SilenceWhenNothingPlays)
{
    auto engine = Open();
    if (!engine)
        GTEST_SKIP() << "no SDL disk audio driver";
    ASSERT_TRUE(WaitForMoreOutput(kBytesPerSecond / 5));
    engine.reset();
    const auto samples = Samples();
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_EQ(Peak(samples), 0);
}

// The expected peak is amplitude times category volume times Volume times 32768, limited to 32767.
// For 0.25, 2.0 and 1.5 that is 0.75 of full scale, or 24576.
TEST_F(DiskAudio, ToneIsHeardAtItsCategoryAndCueVolume)
{
    struct Case {
        float amplitude;
        float category;
        float volumeVariable;
        int expectedPeak;
    };
    const Case cases[] = {
        {0.25f, 1.0f, 1.0f, 8192},  {0.25f, 0.5f, 1.0f, 4096},
        {0.25f, 1.0f, 0.5f, 4096},  {0.25f, 2.0f, 1.0f, 16384},  // a gain above 1 amplifies the samples
        {0.25f, 2.0f, 1.5f, 24576}, {0.75f, 2.0f, 1.0f, 32767},  // and clamps them rather than wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amplitude " << c.amplitude << ", category " << c.category << ", Volume "
                                        << c.volumeVariable);
        // All cases share one path, so the previous mix is removed lest its samples or size be
        // taken for this one's.
        std::filesystem::remove(output);
        auto engine = Open(c.category);
        if (!engine)
            GTEST_SKIP() << "no SDL disk audio driver";
        Platform::SoundBank* bank = LoadTone(*engine, c.amplitude);
        ASSERT_NE(bank, nullptr);
        auto cue = bank->Play(bank->GetCueIndex("Tone"));
        ASSERT_EQ(cue->GetState(), Platform::kCueStatePlaying);
        ASSERT_TRUE(cue->SetVariable(cue->GetVariableIndex("Volume"), c.volumeVariable));
        const std::uintmax_t setAt = OutputSize();
        // Covers the skipped margin plus a quarter second to measure. That is 86400 bytes or 0.45
        // seconds, longer than the tone, so the cue can still be playing only because it loops.
        ASSERT_TRUE(WaitForMoreOutput(kMixedAheadBytes + kBytesPerSecond / 4));
        engine->DoWork();
        EXPECT_EQ(cue->GetState(), Platform::kCueStatePlaying);
        engine.reset();
        // The cue starts at the variable's initial value, 1, so a changed
        // Volume is heard only from a few buffers after it is set; a category
        // volume holds from the first buffer.
        const auto samples = Samples();
        const std::size_t from = c.volumeVariable == 1.0f ? 0 : FirstSampleAfter(setAt);
        ASSERT_GT(samples.size(), from + 1000);
        // Allows 2 percent plus 2 steps, which is 165 for a peak of 8192.
        EXPECT_NEAR(Peak(samples, from), c.expectedPeak, c.expectedPeak / 50 + 2);
    }
}

// The source runs at 22050 Hz and the output at 48000 Hz, so the tone must pass through both the
// decoder and the rate conversion.
TEST_F(DiskAudio, OggVorbisWavesAreDecodedAndResampled)
{
    Platform::WaveData wave;
    std::string error;
    ASSERT_TRUE(Platform::EncodeOggVorbisWave(AudioTestBanks::Tone(0.5, 0.5f, 22050), 22050, 0.4f, wave, error))
        << error;
    EXPECT_EQ(wave.frameCount, 11025u);
    // The limit is 7350 bytes, a third of the 22050 that the samples take as 16-bit PCM.
    EXPECT_LT(wave.bytes.size(), 11025u * 2 / 3) << "smaller than the PCM it stands for";
    auto engine = Open();
    if (!engine)
        GTEST_SKIP() << "no SDL disk audio driver";
    Platform::SoundBank* bank = LoadWave(*engine, wave);
    ASSERT_NE(bank, nullptr);
    auto cue = bank->Play(bank->GetCueIndex("Tone"));
    ASSERT_EQ(cue->GetState(), Platform::kCueStatePlaying);
    ASSERT_TRUE(WaitForMoreOutput(kBytesPerSecond / 4));
    engine.reset();
    // Vorbis is lossy, so the tolerance is 10 percent here instead of the 2 percent used for PCM.
    EXPECT_NEAR(Peak(Samples()), 16384, 16384 / 10);
}

TEST_F(DiskAudio, StoppedCueFallsSilent)
{
    auto engine = Open();
    if (!engine)
        GTEST_SKIP() << "no SDL disk audio driver";
    Platform::SoundBank* bank = LoadTone(*engine, 0.5f);
    ASSERT_NE(bank, nullptr);
    auto cue = bank->Play(bank->GetCueIndex("Tone"));
    ASSERT_TRUE(WaitForMoreOutput(kBytesPerSecond / 5));
    cue->Stop();
    EXPECT_EQ(cue->GetState(), Platform::kCueStateStopped);
    const std::uintmax_t stoppedAt = OutputSize();
    // The margin is skipped when measuring, so the extra quarter second is what leaves samples to
    // examine.
    ASSERT_TRUE(WaitForMoreOutput(kMixedAheadBytes + kBytesPerSecond / 4));
    engine.reset();
    const auto samples = Samples();
    const std::size_t quietFrom = FirstSampleAfter(stoppedAt);
    ASSERT_GT(samples.size(), quietFrom + 1000);
    EXPECT_GT(Peak(samples), 10000) << "the tone was heard before the stop";
    std::vector<std::int16_t> tail(samples.begin() + static_cast<std::ptrdiff_t>(quietFrom), samples.end());
    // Exactly zero is required: a cue that merely became quieter would fail.
    EXPECT_EQ(Peak(tail), 0);
}

TEST_F(DiskAudio, ACueThatDoesNotLoopStopsAtItsEnd)
{
    auto engine = Open();
    if (!engine)
        GTEST_SKIP() << "no SDL disk audio driver";
    Platform::SoundBank* bank = LoadTone(*engine, 0.5f, false);
    ASSERT_NE(bank, nullptr);
    auto cue = bank->Play(bank->GetCueIndex("Tone"));
    ASSERT_EQ(cue->GetState(), Platform::kCueStatePlaying);
    ASSERT_TRUE(WaitForMoreOutput(kBytesPerSecond));  // four times the tone's length
    // Gives the engine its turn to notice the finished wave before the state is read.
    engine->DoWork();
    EXPECT_EQ(cue->GetState(), Platform::kCueStateStopped);
    engine.reset();
    EXPECT_GT(Peak(Samples()), 10000);
}

// The mixer drops a channel's effects when it stops, so a voice given back
// and started again must still be amplified.
TEST_F(DiskAudio, AVoiceStartedAgainKeepsItsGainAboveOne)
{
    auto engine = Open(2.0f);
    if (!engine)
        GTEST_SKIP() << "no SDL disk audio driver";
    Platform::SoundBank* bank = LoadTone(*engine, 0.25f);
    ASSERT_NE(bank, nullptr);
    // Plays and stops at once, so that the next Play can take up a voice that has already been
    // used.
    bank->Play(bank->GetCueIndex("Tone"))->Stop();
    auto cue = bank->Play(bank->GetCueIndex("Tone"));
    ASSERT_EQ(cue->GetState(), Platform::kCueStatePlaying);
    const std::uintmax_t startedAt = OutputSize();
    ASSERT_TRUE(WaitForMoreOutput(kMixedAheadBytes + kBytesPerSecond / 4));
    engine.reset();
    const auto samples = Samples();
    const std::size_t from = FirstSampleAfter(startedAt);
    ASSERT_GT(samples.size(), from + 1000);
    // 0.25 times the category volume 2 gives 16384. If the gain were lost the peak would be near
    // 8192, far outside the tolerance.
    EXPECT_NEAR(Peak(samples, from), 16384, 16384 / 50 + 2);
}

// Covers two separate reasons for Create to fail, a device already in use and an unknown driver.
// Both must give null and an error text.
TEST(SdlAudio, ASecondEngineFailsCleanlyWhileTheDeviceIsTaken)
{
    AudioTestBanks::TemporaryFolder folder;
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv outputFile("SDL_DISKAUDIOFILE", folder.File("mix.raw"));
    auto first = Platform::AudioEngine::Create(Platform::AudioBackend::SDL);
    if (!first)
        GTEST_SKIP() << "no SDL disk audio driver";
    std::string error;
    EXPECT_EQ(Platform::AudioEngine::Create(Platform::AudioBackend::SDL, {}, &error), nullptr);
    EXPECT_FALSE(error.empty());

    const ScopedEnv missingDriver("SDL_AUDIODRIVER", "no-such-driver");
    // Frees the device, so that the next failure comes from the driver name and not from the first
    // engine. Clearing the error then shows that the message is new.
    first.reset();
    error.clear();
    EXPECT_EQ(Platform::AudioEngine::Create(Platform::AudioBackend::SDL, {}, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
