/*
 * Builds the sound banks in memory, writes the chosen ones where the sound manager looks for them,
 * and gives the sound tests a fixture to run it in. SetUp moves the process into an empty
 * temporary folder and mounts it, the test calls WriteBanks and then Init, and Frames moves the
 * manager and the clock on together. The manager, the mounted file systems and the current
 * directory are shared by the whole process, which is why SetUp clears the first two and TearDown
 * puts all three back in order.
 */
#pragma once

#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/sound/SoundManagerPC.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/BankWriter.h"
#include "platform/system/ManualClock.h"
#include "tests/platform/audio/AudioTestBanks.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// An install folder of small banks written by our own writer, made the
// current directory with a directory file system mounted on it. The sound
// manager is shut down around each test, so each starts from scratch.
namespace SoundTestBanks {

// Relative, so it resolves inside the temporary folder, and ends in a slash so that a file name
// can be appended directly.
inline const std::string kFolder = "Sound/Win32Project/Win/";

using AudioTestBanks::Settings;

// A low rate keeps the banks small: the 0.5 s effect is 4000 samples.
constexpr std::uint32_t kRate = 8000;

inline std::vector<float> Tone(double seconds, double hertz)
{
    return AudioTestBanks::Tone(seconds, 0.25f, kRate, hertz);
}

inline std::vector<std::uint8_t> EffectsBank()
{
    // 0: a 0.5 s effect, 1: a 2 s effect
    return AudioTestBanks::WaveBank(
        "Zestrel", false,
        {Platform::MakePcmWave(Tone(0.5, 440.0), kRate), Platform::MakePcmWave(Tone(2.0, 660.0), kRate)});
}

inline std::vector<std::uint8_t> StreamBank()
{
    // This inner name has to match the second name in Cues(); the file on disk is spelled
    // "Zestrelstream.xwb".
    return AudioTestBanks::WaveBank(
        "ZestrelStream", true,
        {Platform::MakePcmWave(Tone(1.0, 220.0), kRate), Platform::MakePcmWave(Tone(1.0, 330.0), kRate)});
}

inline std::vector<std::uint8_t> Cues()
{
    // The order fixes the cue indices that tests check, such as 3 for "Music-menu", so new cues
    // belong at the end. The last pair is bank and wave: {1, 0} is the first wave of
    // "ZestrelStream", {0, 1} the 2 s effect.
    return AudioTestBanks::SoundBank({"Zestrel", "ZestrelStream"},
                                     {{"Clean-Slice-1", "Default", 1.0f, false, {{0, 0}}},
                                      {"Bomb-Fuse", "Default", 1.0f, true, {{0, 0}}},
                                      {"Long-effect", "Default", 1.0f, false, {{0, 1}}},
                                      {"Music-menu", "Music", 1.0f, true, {{1, 0}}},
                                      {"background", "Music", 1.0f, true, {{1, 1}}},
                                      {"Memory-music", "Music", 1.0f, true, {{0, 1}}}});
}

// Bits to be combined: kXgs | kStream | kXsb is 1 + 4 + 8 = 13, which is every bank but the .xwb.
enum BankFile : unsigned { kXgs = 1, kXwb = 2, kStream = 4, kXsb = 8, kAllBanks = 15 };

class InstallFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        Brimsel::SoundManagerPC::GetInstance().Shutdown();
        ASSERT_TRUE(m_folder.Made());
        // Saved before the move, since TearDown goes back to it.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_folder.Path());
        FileSystemList::UnmountAll();
        auto* disk = new Brimsel::FileSystem_Direct;
        disk->SetRoot(nullptr, true);
        FileSystemList::Mount(disk, 0, 0);
    }

    void TearDown() override
    {
        // The manager goes down first, while its files and mounts are still there. The current
        // directory moves out of the folder before m_folder is destroyed.
        Brimsel::SoundManagerPC::GetInstance().Shutdown();
        FileSystemList::UnmountAll();
        std::filesystem::current_path(m_previous);
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // Made on each write, because a test may delete the whole "Sound" tree between two calls.
        std::filesystem::create_directories(std::filesystem::path(kFolder + name).parent_path());
        std::string error;
        ASSERT_TRUE(Platform::SaveBankFile(kFolder + name, bytes, error)) << error;
    }

    void WriteBanks(unsigned files = kAllBanks)
    {
        if (files & kXgs)
            Write("Zestrel.xgs", Settings());
        if (files & kXwb)
            Write("Zestrel.xwb", EffectsBank());
        if (files & kStream)
            Write("Zestrelstream.xwb", StreamBank());
        if (files & kXsb)
            Write("Zestrel.xsb", Cues());
    }

    static Brimsel::SoundManagerPC& Manager() { return Brimsel::SoundManagerPC::GetInstance(); }

    // Frames of the game: the manager's update, then the clock moves on.
    void Frames(int count, double seconds = 1.0 / 60.0)
    {
        // Update sees the time before its step. Frames(3) moves the clock by 3/60 = 0.05 s.
        for (int i = 0; i < count; ++i) {
            Manager().Update(static_cast<float>(seconds));
            clock->Advance(seconds);
        }
    }

    static float CueVolume(const Brimsel::BrimselSoundPC* channel)
    {
        // The channel must hold a cue, and the .xgs must be loaded for "Volume" to exist.
        const Platform::Cue& cue = *channel->cue;
        return cue.GetVariable(cue.GetVariableIndex("Volume"));
    }

    static std::uint32_t State(const Brimsel::BrimselSoundPC* channel)
    {
        // 0 stands for both a null channel and one without a cue, so callers need no check of
        // their own.
        return channel != nullptr && channel->cue ? channel->cue->GetState() : 0;
    }

    // As members, the clock and the null backend are in place before SetUp and last until after
    // TearDown, so they cover both Shutdown calls.
    Platform::ScopedManualClock clock;
    // The null backend, whatever the runner passed on.
    ScopedEnv m_audio{"ZESTREL_AUDIO", "null"};
    TempFolder m_folder;
    std::filesystem::path m_previous;
};

}  // namespace SoundTestBanks
