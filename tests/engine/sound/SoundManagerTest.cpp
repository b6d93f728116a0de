/*
 * Drives the game's one sound manager through start-up, cue playback, music, volume and shut-down,
 * using small bank files in a temporary folder and a clock that moves when a test moves it. A test
 * writes its banks first, then calls Init, then plays cues by name on a channel of its own or on
 * the manager's music channel, and reads the cue's state back. Cues from the in-memory bank play
 * at once, while those from the streaming bank wait until a few Updates have passed. The manager
 * is a single shared object, so a test that calls Init more than once shuts it down in between.
 */
#include "engine/files/FileSystem_Zip.h"
#include "tests/engine/sound/SoundTestBanks.h"
#include "tests/support/ScopedEnv.h"
#include "tools/zestrel-assets/ArchiveWriter.h"

#include <fstream>

namespace {

using Brimsel::SoundManagerPC;
using Platform::kCueStatePaused;
using Platform::kCueStatePlaying;
using Platform::kCueStatePrepared;
using namespace SoundTestBanks;

using SoundManager = InstallFolder;

TEST_F(SoundManager, InitLoadsTheThreeLooseBanksAndFindsCuesByName)
{
    WriteBanks();
    ASSERT_TRUE(Manager().Init());
    ASSERT_EQ(Manager().Banks().Count(), 1u);
    // The count check above has to stay ahead of this line: with an empty list there would be no
    // record to dereference.
    const Brimsel::SoundBankRecord& record = **Manager().Banks().begin();
    EXPECT_NE(record.inMemoryWaveBank, nullptr);
    EXPECT_NE(record.streamingWaveBank, nullptr);
    ASSERT_NE(record.soundBank, nullptr);
    EXPECT_NE(record.soundBankData, nullptr);

    Platform::SoundBank* bank = nullptr;
    std::uint16_t index = SoundManagerPC::kNoCue;
    ASSERT_TRUE(Manager().FindCue("Music-menu", bank, index));
    EXPECT_EQ(bank, record.soundBank);
    // Cue indices follow the order of Cues(), counted from 0, so "Music-menu", the fourth entry,
    // is 3. The next lookup differs in the case of one letter and must fail.
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(Manager().FindCue("music-menu", bank, index));

    Brimsel::BrimselSoundPC channel;
    Manager().PlayCue(&channel, "Clean-Slice-1");
    EXPECT_EQ(State(&channel), kCueStatePlaying);
    // The channel still holds "Clean-Slice-1" here. A play by an unknown name has to empty it, not
    // leave the old cue in place.
    Manager().PlayCue(&channel, "No-such-cue");
    EXPECT_EQ(channel.cue, nullptr);
}

// Whatever is missing or damaged, the game starts and is silent where the
// bank is gone, never broken.
TEST_F(SoundManager, MissingOrDamagedBanksLeaveThoseBanksOut)
{
    struct Case {
        const char* what;
        unsigned files;
        const char* damaged;  // a file written as garbage after the banks
        // What the row expects: which of the in-memory, streaming and sound banks are opened, and
        // whether a cue knows the "Volume" variable, which comes from the .xgs.
        bool effects, stream, sounds, volumeVariable;
    };
    // The banks depend on each other in one direction. Without a good Zestrel.xwb the streaming
    // bank and the sound bank stay closed even if their files are fine, while losing the streaming
    // bank, the .xsb or the .xgs costs just that part.
    const Case cases[] = {
        {"every bank", kAllBanks, nullptr, true, true, true, true},
        {"no bank at all", 0, nullptr, false, false, false, false},
        {"no .xgs: no cue variables", kXwb | kStream | kXsb, nullptr, true, true, true, false},
        {"no .xwb: the other two are skipped", kXgs | kStream | kXsb, nullptr, false, false, false, true},
        {"no streaming bank", kXgs | kXwb | kXsb, nullptr, true, false, true, true},
        {"no .xsb", kXgs | kXwb | kStream, nullptr, true, true, false, true},
        {"damaged .xgs: no cue variables", kAllBanks, "Zestrel.xgs", true, true, true, false},
        {"damaged .xwb", kAllBanks, "Zestrel.xwb", false, false, false, true},
        {"damaged streaming bank", kAllBanks, "Zestrelstream.xwb", true, false, true, true},
        {"damaged .xsb", kAllBanks, "Zestrel.xsb", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // WriteBanks adds files and removes none, so without this a row would still find the banks
        // of the row before it. The path is relative to the fixture's temporary folder.
        std::filesystem::remove_all("Sound");
        WriteBanks(c.files);
        if (c.damaged != nullptr) {
            // The same halved effects bank is used for whichever name the row gives. It is written
            // after WriteBanks so that it replaces the good file.
            std::vector<std::uint8_t> bytes = EffectsBank();
            bytes.resize(bytes.size() / 2);  // a truncated file of the wrong kind
            Write(c.damaged, bytes);
        }
        // Init succeeds in every row and leaves one record, even with no bank file at all. What is
        // lost shows as null pointers in that record.
        ASSERT_TRUE(Manager().Init());
        ASSERT_EQ(Manager().Banks().Count(), 1u);
        const Brimsel::SoundBankRecord& record = **Manager().Banks().begin();
        EXPECT_EQ(record.inMemoryWaveBank != nullptr, c.effects);
        EXPECT_EQ(record.streamingWaveBank != nullptr, c.stream);
        EXPECT_EQ(record.soundBank != nullptr, c.sounds);

        Brimsel::BrimselSoundPC channel;
        Manager().PlayCue(&channel, "Clean-Slice-1");
        EXPECT_EQ(State(&channel), c.sounds ? kCueStatePlaying : 0u);
        if (channel.cue) {
            EXPECT_EQ(channel.cue->GetVariableIndex("Volume") != SoundManagerPC::kNoCue, c.volumeVariable);
        }
        // "Music-menu" takes its wave from the streaming bank. With both banks, three frames are
        // enough for it to start; with the sound bank alone the cue exists but stays prepared;
        // with no sound bank there is no cue and State gives 0.
        Manager().PlayMusic("Music-menu");
        Frames(3);
        EXPECT_EQ(State(Manager().GetMusicChannel()),
                  c.sounds && c.stream ? kCueStatePlaying
                      : c.sounds       ? kCueStatePrepared
                                       : 0u);
        channel.DestroyCue();
        Manager().Shutdown();
    }
}

// The file systems only say that a bank exists; a bank that exists only in
// the archive cannot be opened from disk and counts as missing.
TEST_F(SoundManager, BanksFoundOnlyInTheArchiveCountAsMissing)
{
    const char* const kPassword = "test-only:0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Just the settings go to disk, so the other three banks can be found nowhere but in the
    // archive.
    WriteBanks(kXgs);
    ArchiveWriter archive;
    archive.AddFolder("fruit/");
    archive.AddFile("fruit/" + kFolder + "Zestrel.xwb", EffectsBank());
    archive.AddFile("fruit/" + kFolder + "Zestrelstream.xwb", StreamBank());
    archive.AddFile("fruit/" + kFolder + "Zestrel.xsb", Cues());
    std::string error;
    ASSERT_TRUE(archive.Write("fruit.bin", kPassword, error)) << error;
    auto* zip = new Brimsel::FileSystem_Zip;
    ASSERT_TRUE(zip->OpenArchive("fruit.bin", kPassword));
    FileSystemList::Mount(zip, 1, 0);
    // Shows that the archive is mounted and answering, so the null banks below are not the result
    // of a failed mount. The entry is found without the "fruit/" folder it was stored under.
    ASSERT_TRUE(FileSystemList::Exists(0, (kFolder + "Zestrel.xwb").c_str()));

    ASSERT_TRUE(Manager().Init());
    const Brimsel::SoundBankRecord& record = **Manager().Banks().begin();
    EXPECT_EQ(record.inMemoryWaveBank, nullptr);
    EXPECT_EQ(record.soundBank, nullptr);
    Brimsel::BrimselSoundPC channel;
    Manager().PlayCue(&channel, "Clean-Slice-1");
    EXPECT_EQ(channel.cue, nullptr);
}

TEST_F(SoundManager, WithoutAnEngineInitFailsAndNothingPlays)
{
    WriteBanks();
    // SDL cannot open a driver that does not exist.
    bool initialised = false;
    {
        // These two override the fixture's null backend while Init runs. The result is kept
        // outside the block so that it can be checked after they are gone.
        const ScopedEnv backend("ZESTREL_AUDIO", "sdl");
        const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        initialised = Manager().Init();
    }
    EXPECT_FALSE(initialised);
    EXPECT_FALSE(Manager().HasEngine());
    EXPECT_TRUE(Manager().Banks().IsEmpty());
    Brimsel::BrimselSoundPC channel;
    // With no engine, none of these calls may crash or create a cue. GetCategoryVolume returns -1
    // when it has no volume to give, as it does for an unknown category.
    Manager().PlayCue(&channel, "Clean-Slice-1");
    Manager().PlayMusic("Music-menu");
    Manager().StartMusic(nullptr, 0);
    Manager().SetCueVolume(&channel, 0.5f);
    EXPECT_FALSE(Manager().SetCategoryVolume("Music", 0.5f));
    EXPECT_EQ(Manager().GetCategoryVolume("Music"), -1.0f);
    Frames(2);
    EXPECT_EQ(channel.cue, nullptr);
    // The music channel exists even after a failed Init, so it can be dereferenced here. After
    // Shutdown, GetMusicChannel returns null instead.
    EXPECT_EQ(Manager().GetMusicChannel()->cue, nullptr);
}

TEST_F(SoundManager, MusicSwitchesByNameWithoutRestartingTheSameMusic)
{
    WriteBanks();
    ASSERT_TRUE(Manager().Init());
    Frames(3);  // the streaming bank is prepared
    Brimsel::BrimselSoundPC* music = Manager().GetMusicChannel();

    Manager().PlayMusic("Music-menu");
    ASSERT_EQ(State(music), kCueStatePlaying);
    // The cue's address shows below whether PlayMusic kept this cue or put another in its place.
    const Platform::Cue* menu = music->cue.get();
    clock->Advance(0.4);

    Manager().PlayMusic("Music-menu");
    EXPECT_EQ(music->cue.get(), menu) << "the same music is not restarted";
    // Unlike PlayCue, which empties its channel for an unknown name, PlayMusic leaves the channel
    // as it is.
    Manager().PlayMusic("No-such-music");
    EXPECT_EQ(music->cue.get(), menu) << "unknown music keeps the current one";
    EXPECT_EQ(Manager().GetMusicCueIndex(), 3);

    Manager().PlayMusic("background");
    // "background" is the fifth entry of Cues(); the same index 4 goes to StartMusic below.
    EXPECT_EQ(Manager().GetMusicCueIndex(), 4);
    EXPECT_EQ(State(music), kCueStatePlaying);

    Manager().PauseMusic();
    EXPECT_EQ(State(music), kCueStatePaused);
    Frames(3);
    EXPECT_EQ(State(music), kCueStatePaused) << "Update only restarts a cue that is still waiting to start";
    Manager().ResumeMusic();
    EXPECT_EQ(State(music), kCueStatePlaying);

    // A null bank means the first record's, so this is the music playing.
    const Platform::Cue* background = music->cue.get();
    Manager().StartMusic(nullptr, 4);
    EXPECT_EQ(music->cue.get(), background);
}

// The notice that the streaming bank is ready comes during one Update's
// engine work; the next Update only clears the just-prepared flag, and
// the one after starts the music that was waiting.
TEST_F(SoundManager, MusicWaitingForItsStreamingBankStartsTwoUpdatesAfterTheNotice)
{
    WriteBanks();
    ASSERT_TRUE(Manager().Init());
    const Brimsel::SoundBankRecord& record = **Manager().Banks().begin();
    Manager().PlayMusic("Music-menu");
    const Brimsel::BrimselSoundPC* music = Manager().GetMusicChannel();
    EXPECT_EQ(State(music), kCueStatePrepared);
    EXPECT_EQ(record.prepared, 0);

    // Update is called directly, not through Frames, so the clock stands still: the start depends
    // on the number of updates and not on time passing.
    Manager().Update(0.016f);  // the engine prepares the bank and says so
    EXPECT_EQ(record.prepared, 1);
    EXPECT_EQ(record.justPrepared, 1);
    EXPECT_EQ(State(music), kCueStatePrepared);

    Manager().Update(0.016f);
    EXPECT_EQ(record.justPrepared, 0);
    EXPECT_EQ(State(music), kCueStatePrepared);

    Manager().Update(0.016f);
    EXPECT_EQ(State(music), kCueStatePlaying);
}

TEST_F(SoundManager, CueVolumeIsSetOnlyOnAPlayingCue)
{
    WriteBanks();
    ASSERT_TRUE(Manager().Init());
    Brimsel::BrimselSoundPC channel;
    Manager().PlayCue(&channel, "Music-menu");  // waits for the streaming bank
    ASSERT_EQ(State(&channel), kCueStatePrepared);
    Manager().SetCueVolume(&channel, 0.25f);
    EXPECT_FLOAT_EQ(CueVolume(&channel), 1.0f);

    // "Long-effect" lies in the in-memory bank, so it replaces the waiting cue and plays at once.
    Manager().PlayCue(&channel, "Long-effect");
    Manager().SetCueVolume(&channel, 1.5f);  // above 1.0 amplifies
    EXPECT_FLOAT_EQ(CueVolume(&channel), 1.5f);
    // Paused on the cue itself, not through the manager, so SetCueVolume has to go by the cue's
    // own state. The 1.5 set before must stay.
    channel.cue->Pause(true);
    Manager().SetCueVolume(&channel, 0.25f);
    EXPECT_FLOAT_EQ(CueVolume(&channel), 1.5f);

    // There is nothing to read back here: the point is that a channel without a cue and a null
    // channel are both tolerated.
    Brimsel::BrimselSoundPC empty;
    Manager().SetCueVolume(&empty, 0.25f);
    Manager().SetCueVolume(nullptr, 0.25f);

    EXPECT_TRUE(Manager().SetCategoryVolume("Music", 1.2f));
    EXPECT_FLOAT_EQ(Manager().GetCategoryVolume("Music"), 1.2f);
    EXPECT_FALSE(Manager().SetCategoryVolume("No-such-category", 1.0f));
    EXPECT_EQ(Manager().GetCategoryVolume("No-such-category"), -1.0f);
}

// Shut-down hears "sound bank destroyed" for the bank and then releases the
// records itself: the bank data must be freed exactly once (ASan watches).
TEST_F(SoundManager, ShutDownFreesTheBankDataOnceAndCanStartAgain)
{
    WriteBanks();
    // Declared outside the loop so that its cue outlives Shutdown, and so that the second round's
    // PlayCue has to replace a cue of an engine that is gone.
    Brimsel::BrimselSoundPC survivor;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Manager().Init());
        // This cue and "Bomb-Fuse" both use the in-memory bank, so neither waits for the streaming
        // notice.
        Manager().PlayMusic("Memory-music");
        Manager().PlayCue(&survivor, "Bomb-Fuse");
        Frames(2);
        ASSERT_EQ(State(&survivor), kCueStatePlaying);
        Manager().Shutdown();
        EXPECT_TRUE(Manager().Banks().IsEmpty());
        EXPECT_EQ(Manager().GetMusicChannel(), nullptr);
        // A cue that outlives the engine reports stopped and is safe to drop.
        EXPECT_EQ(State(&survivor), Platform::kCueStateStopped);
        // Playing and updating after Shutdown must do nothing harmful; the second round then shows
        // that Init works from this state.
        Manager().PlayMusic("Memory-music");
        Frames(1);
    }
}

}  // namespace
