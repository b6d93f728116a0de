/*
 * Checks cue playback, volumes, bank loading, notifications and shutdown on the null backend, with
 * a manual clock in place of real time. The fixture loads small generated banks and plays cues by
 * name. A cue's state follows the clock as the test advances it, while a streaming bank becomes
 * ready only in DoWork, so music cannot start before that call. Notifications are queued and reach
 * the handler from DoWork or ShutDown, never from the call that caused them. The last two tests
 * build their own engine, because they need one without registrations or not yet initialised.
 */
#include "platform/audio/AudioEngine.h"

#include "AudioTestBanks.h"
#include "platform/system/ManualClock.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Platform::AudioNotification;
using Platform::AudioNotificationType;
using Platform::kAudioInvalidIndex;
using Platform::kCueStatePaused;
using Platform::kCueStatePlaying;
using Platform::kCueStatePrepared;
using Platform::kCueStateStopped;

// An engine on the null backend with the game's three banks in small: an
// in-memory bank of a 0.5 s and a 2 s wave, a streaming bank of one music
// loop, and a sound bank whose "Orphan" cue needs a bank that is never loaded.
class NullAudioEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = Platform::AudioEngine::Create(Platform::AudioBackend::Null);
        ASSERT_TRUE(engine);
        std::string error;
        ASSERT_TRUE(engine->Initialize(
            AudioTestBanks::Settings(), 250,
            [this](const AudioNotification& n) {
                // Stored before the extra hook runs, so a hook that calls back into the engine
                // finds its own notification already recorded.
                received.push_back(n);
                if (alsoOnNotification)
                    alsoOnNotification(n);
            },
            &error))
            << error;
        engine->RegisterNotification(AudioNotificationType::WaveBankPrepared);
        engine->RegisterNotification(AudioNotificationType::SoundBankDestroyed);
        using AudioTestBanks::Tone;
        // The timing tests depend on these lengths: wave 0 lasts 0.5 s and wave 1 lasts 2 s.
        memory = engine->CreateInMemoryWaveBank(
            AudioTestBanks::WaveBank("Zestrel", false,
                                     {Platform::MakePcmWave(Tone(0.5, 0.5f, 8000), 8000),
                                      Platform::MakePcmWave(Tone(2.0, 0.5f, 8000), 8000)}),
            &error);
        ASSERT_NE(memory, nullptr) << error;
        stream = engine->CreateStreamingWaveBank(
            folder.Write(
                "Zestrelstream.xwb",
                AudioTestBanks::WaveBank("ZestrelStream", true, {Platform::MakePcmWave(Tone(1.0, 0.5f, 8000), 8000)})),
            &error);
        ASSERT_NE(stream, nullptr) << error;
        // Each pair at the end of a cue is a bank and a wave, the bank being a position in the
        // name list. {1, 0} is the first wave of the streaming bank, and {2, 0} points at
        // "Elsewhere", which nobody loads. The flag before the pairs makes the cue loop.
        sounds =
            engine->CreateSoundBank(AudioTestBanks::SoundBank({"Zestrel", "ZestrelStream", "Elsewhere"},
                                                              {{"Slice", "Default", 1.0f, false, {{0, 0}}},
                                                               {"Long", "Default", 1.0f, false, {{0, 1}}},
                                                               {"Music-menu", "Music", 1.0f, true, {{1, 0}}},
                                                               {"Either", "Default", 1.0f, false, {{0, 0}, {0, 1}}},
                                                               {"Orphan", "Default", 1.0f, false, {{2, 0}}}}),
                                    &error);
        ASSERT_NE(sounds, nullptr) << error;
    }

    // The caller owns the cue and must keep it to ask for its state. A misspelt name gives the
    // invalid index and so a null cue, not a test failure at this point.
    std::unique_ptr<Platform::Cue> Play(const char* name) { return sounds->Play(sounds->GetCueIndex(name)); }

    Platform::ScopedManualClock clock;
    AudioTestBanks::TemporaryFolder folder;
    std::vector<AudioNotification> received;
    std::function<void(const AudioNotification&)> alsoOnNotification;
    // Declared after the clock, the folder, the list and the hook, so it is destroyed before them.
    // The handler captures the fixture, and the streaming bank's file lies in the folder, so both
    // must outlast the engine.
    std::unique_ptr<Platform::AudioEngine> engine;
    // Plain pointers that the fixture never deletes. The sound bank ends through Destroy or the
    // engine's ShutDown.
    Platform::WaveBank* memory = nullptr;
    Platform::WaveBank* stream = nullptr;
    Platform::SoundBank* sounds = nullptr;
};

TEST_F(NullAudioEngine, CuesAreFoundByNameAndMoveThroughTheirStates)
{
    // Indices follow the order in which SetUp lists the cues, and the lookup is case-sensitive.
    EXPECT_EQ(sounds->GetCueIndex("Slice"), 0);
    EXPECT_EQ(sounds->GetCueIndex("Music-menu"), 2);
    EXPECT_EQ(sounds->GetCueIndex("slice"), kAudioInvalidIndex);
    EXPECT_EQ(sounds->GetCueIndex("Unknown"), kAudioInvalidIndex);
    EXPECT_EQ(sounds->Play(kAudioInvalidIndex), nullptr);

    auto cue = Play("Long");
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->GetState(), kCueStatePlaying);
    EXPECT_FALSE(cue->Play()) << "a playing cue does not start again";
    cue->Pause(true);
    EXPECT_EQ(cue->GetState(), kCueStatePaused);
    cue->Pause(false);
    EXPECT_EQ(cue->GetState(), kCueStatePlaying);
    cue->Stop();
    EXPECT_EQ(cue->GetState(), kCueStateStopped);
    // Stopping is final: neither lifting a pause nor another Play brings the cue back.
    cue->Pause(false);
    EXPECT_FALSE(cue->Play());
    EXPECT_EQ(cue->GetState(), kCueStateStopped);

    auto orphan = Play("Orphan");
    // A cue without its wave bank is still a real object, so a non-null result does not mean that
    // anything is playing. Callers have to look at the state.
    ASSERT_TRUE(orphan);
    EXPECT_EQ(orphan->GetState(), kCueStatePrepared) << "its wave bank was never loaded";
}

TEST_F(NullAudioEngine, ACueEndsItsLengthAfterStartingNotCountingPauses)
{
    auto cue = Play("Slice");
    auto longer = Play("Long");
    // The short cue plays 0.49 s, rests for 10 s and plays 0.02 s more, which makes 0.51 s of its
    // 0.5 s. The long cue was never paused, so the same clock gives it 10.51 s against its 2 s.
    clock->Advance(0.49);
    EXPECT_EQ(cue->GetState(), kCueStatePlaying);
    cue->Pause(true);
    clock->Advance(10.0);
    EXPECT_EQ(cue->GetState(), kCueStatePaused);
    cue->Pause(false);
    clock->Advance(0.02);
    EXPECT_EQ(cue->GetState(), kCueStateStopped);
    EXPECT_EQ(longer->GetState(), kCueStateStopped) << "only the paused cue lost time";

    // DoWork retires a cue that played out even when nobody asked for its state.
    auto early = Play("Slice");
    clock->Advance(0.6);
    engine->DoWork();
    // GetState can notice the end by itself, so asking first would prove nothing about DoWork. A
    // cue still counted as playing would turn paused here; one already retired stays stopped.
    early->Pause(true);
    EXPECT_EQ(early->GetState(), kCueStateStopped);

    engine->DoWork();
    // The DoWork calls above have prepared the streaming bank, so this cue starts at once. Its
    // wave lasts 1 s, so without the loop it would be long over after 60 s.
    auto music = Play("Music-menu");
    ASSERT_EQ(music->GetState(), kCueStatePlaying);
    clock->Advance(60.0);
    engine->DoWork();
    EXPECT_EQ(music->GetState(), kCueStatePlaying) << "a looped cue never ends by itself";
}

TEST_F(NullAudioEngine, EachPlayPicksOneOfTheCuesWaves)
{
    std::vector<std::unique_ptr<Platform::Cue>> cues;
    for (int i = 0; i < 40; ++i)
        cues.push_back(Play("Either"));
    // One second lies between the two wave lengths, so a stopped cue must have picked the 0.5 s
    // wave and a playing one the 2 s wave.
    clock->Advance(1.0);
    int ended = 0;
    for (auto& cue : cues)
        ended += cue->GetState() == kCueStateStopped ? 1 : 0;
    // Both waves have to turn up. With even, independent picks, 40 equal ones in a row have a
    // chance of 1 in 2^39.
    EXPECT_GT(ended, 0);
    EXPECT_LT(ended, 40);
}

TEST_F(NullAudioEngine, VolumeVariableAndCategories)
{
    auto cue = Play("Slice");
    const std::uint16_t volume = cue->GetVariableIndex("Volume");
    ASSERT_NE(volume, kAudioInvalidIndex);
    EXPECT_EQ(cue->GetVariableIndex("Pitch"), kAudioInvalidIndex);
    EXPECT_EQ(cue->GetVariable(volume), 1.0f);
    EXPECT_TRUE(cue->SetVariable(volume, 0.25f));
    EXPECT_EQ(cue->GetVariable(volume), 0.25f);
    EXPECT_TRUE(cue->SetVariable(volume, 9.0f));
    EXPECT_EQ(cue->GetVariable(volume), 4.0f) << "clamped to the variable's range";
    EXPECT_FALSE(cue->SetVariable(kAudioInvalidIndex, 1.0f));

    const std::uint16_t music = engine->GetCategory("Music");
    const std::uint16_t effects = engine->GetCategory("Default");
    ASSERT_NE(music, kAudioInvalidIndex);
    ASSERT_NE(effects, kAudioInvalidIndex);
    EXPECT_NE(music, effects);
    EXPECT_EQ(engine->GetCategory("Voices"), kAudioInvalidIndex);
    // A category volume may go above 1 and is kept exactly as given. A negative one is refused and
    // leaves the earlier value in place, as the last check of this group shows.
    EXPECT_TRUE(engine->SetVolume(effects, 1.166f));
    EXPECT_EQ(engine->GetVolume(effects), 1.166f);
    EXPECT_FALSE(engine->SetVolume(effects, -0.5f));
    EXPECT_FALSE(engine->SetVolume(kAudioInvalidIndex, 1.0f));
    EXPECT_EQ(engine->GetVolume(effects), 1.166f);

    // Without global settings the two categories exist, but no variable does.
    auto bare = Platform::AudioEngine::Create(Platform::AudioBackend::Null);
    // An empty settings block and a null handler are both accepted.
    ASSERT_TRUE(bare->Initialize({}, 250, nullptr));
    EXPECT_NE(bare->GetCategory("Music"), kAudioInvalidIndex);
    EXPECT_NE(bare->GetCategory("Default"), kAudioInvalidIndex);
}

TEST_F(NullAudioEngine, StreamingBankIsPreparedAndAnnouncedByALaterDoWork)
{
    EXPECT_TRUE(memory->IsPrepared());
    EXPECT_FALSE(stream->IsPrepared());
    auto music = Play("Music-menu");
    EXPECT_EQ(music->GetState(), kCueStatePrepared);
    // Play fails while the bank is unprepared, but the cue is not lost: it stays prepared and can
    // be started later.
    EXPECT_FALSE(music->Play());
    EXPECT_TRUE(received.empty());

    engine->DoWork();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, AudioNotificationType::WaveBankPrepared);
    EXPECT_EQ(received[0].waveBank, stream);
    EXPECT_TRUE(stream->IsPrepared());
    // The bank becoming ready does not start the waiting cue. Play returns true here, which it
    // would not do for a cue already playing, so the owner has to call it again.
    EXPECT_TRUE(music->Play());
    EXPECT_EQ(music->GetState(), kCueStatePlaying);

    engine->DoWork();
    EXPECT_EQ(received.size(), 1u) << "each notification comes once";
}

TEST_F(NullAudioEngine, DestroyedSoundBankStopsItsCuesAndIsAnnouncedAtTheNextDoWork)
{
    auto cue = Play("Long");
    // The cue stops within this call, while the notification waits for DoWork. The cue object
    // still belongs to the test and keeps answering.
    sounds->Destroy();
    EXPECT_EQ(cue->GetState(), kCueStateStopped);
    EXPECT_FALSE(cue->Play());
    EXPECT_TRUE(received.empty());
    engine->DoWork();  // also announces the streaming bank
    ASSERT_EQ(received.size(), 2u);
    // Picks the notification by type, so the test does not depend on which of the two comes first.
    const AudioNotification& destroyed =
        received[0].type == AudioNotificationType::SoundBankDestroyed ? received[0] : received[1];
    EXPECT_EQ(destroyed.type, AudioNotificationType::SoundBankDestroyed);
    // The pointer serves only as an identity here; nothing is read through it after the bank was
    // destroyed.
    EXPECT_EQ(destroyed.soundBank, sounds);
}

TEST_F(NullAudioEngine, ShutDownAnnouncesEachSoundBankOnceAndLeavesCuesSafe)
{
    // Joins the fixture's own sound bank, so shutdown has two to announce.
    auto second =
        engine->CreateSoundBank(AudioTestBanks::SoundBank({"Zestrel"}, {{"Extra", "Default", 1.0f, false, {{0, 0}}}}));
    ASSERT_NE(second, nullptr);
    auto cue = Play("Long");
    std::vector<std::unique_ptr<Platform::Cue>> late;
    // Calls back into the engine from inside a notification. The hook uses the fixture's sound
    // bank, so that bank must still answer calls while ShutDown delivers its notifications.
    alsoOnNotification = [&](const AudioNotification&) { late.push_back(Play("Slice")); };
    engine->ShutDown();
    for (const auto& lateCue : late)
        EXPECT_EQ(lateCue, nullptr) << "nothing starts while the engine shuts down";
    // Counts by type, so a wave bank notification among them would not upset the total.
    int destroyed = 0;
    for (const AudioNotification& n : received)
        destroyed += n.type == AudioNotificationType::SoundBankDestroyed ? 1 : 0;
    EXPECT_EQ(destroyed, 2);

    // A second ShutDown and a DoWork after it must add nothing to this count.
    const std::size_t count = received.size();
    engine->ShutDown();
    engine->DoWork();
    EXPECT_EQ(received.size(), count);
    EXPECT_FALSE(engine->IsInitialized());
    EXPECT_EQ(engine->CreateSoundBank(AudioTestBanks::SoundBank({"Zestrel"}, {})), nullptr);

    // A cue held across the shutdown falls back to plain answers: stopped, not playable, no
    // variables.
    EXPECT_EQ(cue->GetState(), kCueStateStopped);
    EXPECT_FALSE(cue->Play());
    EXPECT_EQ(cue->GetVariableIndex("Volume"), kAudioInvalidIndex);
    // The engine goes before the cue, so releasing a cue must not rely on the engine still being
    // there.
    engine.reset();
    cue.reset();  // outlives the engine without harm
}

TEST(AudioEngine, NotificationsComeOnlyWhenRegistered)
{
    AudioTestBanks::TemporaryFolder folder;
    auto engine = Platform::AudioEngine::Create(Platform::AudioBackend::Null);
    int calls = 0;
    ASSERT_TRUE(engine->Initialize({}, 250, [&](const AudioNotification&) { ++calls; }));
    ASSERT_NE(engine->CreateStreamingWaveBank(
                  folder.Write("s.xwb", AudioTestBanks::WaveBank("S", true, {Platform::MakePcmWave({0.5f}, 8000)}))),
              nullptr);
    // In the fixture the same step announces the streaming bank. Here no type was registered, and
    // passing a handler to Initialize is not enough to receive anything.
    engine->DoWork();
    engine->ShutDown();
    EXPECT_EQ(calls, 0);
}

TEST(AudioEngine, DamagedOrMissingInputIsRefusedWithAReason)
{
    AudioTestBanks::TemporaryFolder folder;
    auto engine = Platform::AudioEngine::Create(Platform::AudioBackend::Null);
    std::string error;
    EXPECT_EQ(engine->CreateSoundBank(AudioTestBanks::SoundBank({"Zestrel"}, {}), &error), nullptr)
        << "nothing loads before the engine is initialised";

    std::vector<std::uint8_t> settings = AudioTestBanks::Settings();
    // One byte short is enough for the settings to be refused.
    settings.pop_back();
    EXPECT_FALSE(engine->Initialize(settings, 250, nullptr, &error));
    EXPECT_NE(error.find("global settings"), std::string::npos) << error;
    // The failed attempt leaves the engine uninitialised but usable, so the same object accepts
    // good settings now. Once that has worked, a further Initialize is refused.
    ASSERT_TRUE(engine->Initialize(AudioTestBanks::Settings(), 250, nullptr, &error)) << error;
    EXPECT_EQ(engine->LookAheadMilliseconds(), 250u);
    EXPECT_FALSE(engine->Initialize({}, 250, nullptr, &error));

    std::vector<std::uint8_t> waves = AudioTestBanks::WaveBank("W", false, {Platform::MakePcmWave({0.1f, 0.2f}, 8000)});
    // Flipping all bits changes the byte whatever it held, so the stored checksum can no longer
    // match.
    waves[waves.size() - 1] ^= 0xFF;
    // Emptied so that the text found below must come from this call and not from the refused
    // Initialize.
    error.clear();
    EXPECT_EQ(engine->CreateInMemoryWaveBank(waves, &error), nullptr);
    EXPECT_NE(error.find("checksum"), std::string::npos) << error;
    EXPECT_EQ(engine->CreateStreamingWaveBank(folder.File("missing.xwb"), &error), nullptr);
    EXPECT_NE(error.find("missing.xwb"), std::string::npos) << error;
    EXPECT_EQ(engine->CreateInMemoryWaveBankFromFile(folder.File("missing.xwb"), &error), nullptr);
    std::vector<std::uint8_t> cues = AudioTestBanks::SoundBank({"W"}, {});
    // The same bank with its last byte cut off; the length alone has to give it away.
    EXPECT_EQ(engine->CreateSoundBank(std::span(cues).first(cues.size() - 1), &error), nullptr);
    EXPECT_NE(error.find("sound bank"), std::string::npos) << error;
}

}  // namespace
