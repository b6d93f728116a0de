/*
 * Puts broken, odd or unwritable save files on disk and checks what a load or save makes of them.
 * A file that cannot be parsed is moved to ".corrupt" and the ".bak" copy becomes the save, or
 * defaults apply when there is no backup; a well-formed file with bad values stays in place and
 * only those values are refused or cut. The fixture mounts the save folder and clears the three
 * files around each test. Damage is written as raw bytes, because SaveFile would produce a sound,
 * scrambled file.
 */
#include "game/progress/save/SaveData.h"

#include "engine/core/NameHash.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/ScrambleTable.h"
#include "engine/files/XmlFile.h"
#include "game/progress/save/SavePath.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// Used for saving and loading and written into the hand-made files too, since a differing version
// would drop the game in progress.
constexpr const char* kVersion = "1.6.1";

class DamagedSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        MountSaveFolder(false);
        ASSERT_FALSE(path.empty());
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        RemoveSaveFiles();
    }
    void TearDown() override
    {
        ClearGameGlobals();
        std::error_code ignored;
        // The read-only test can take write permission from the folder, and files in it cannot be
        // deleted until that is given back.
        std::filesystem::permissions(Folder(), std::filesystem::perms::owner_all, ignored);
        RemoveSaveFiles();
    }

    void MountSaveFolder(bool readOnly)
    {
        // Unmounting first lets a second call replace the writable folder with a read-only one
        // within the same test.
        FileSystemList::UnmountAll();
        auto* direct = new Brimsel::FileSystem_Direct;
        direct->SetRoot(nullptr, readOnly);
        FileSystemList::Mount(direct, 0, 0);
    }
    std::string Folder() const { return std::filesystem::path(path).parent_path().string(); }
    void RemoveSaveFiles()
    {
        std::error_code ignored;
        // remove_all is needed because one case puts a folder with contents at the save path,
        // which a plain remove would leave standing.
        for (const char* suffix : {"", ".bak", ".corrupt"})
            std::filesystem::remove_all(path + suffix, ignored);
    }

    // A good save (CASINO best 55) that is also its own backup; returns its
    // bytes as stored.
    std::string StoreGoodSave()
    {
        SaveData good;
        good.modeHighScores[1] = 55;
        good.AddStat("games", HashNameLower("games"), 9, true, false);
        // The second save turns the first into the backup. Both hold the same bytes, which the
        // comparison with the restored file relies on.
        EXPECT_TRUE(good.Save(kVersion));
        EXPECT_TRUE(good.Save(kVersion));
        return ReadBytes(path);
    }

    static std::string Scrambled(std::string text)
    {
        // Turns plain text into what the game would find on disk, so that a load gets as far as
        // parsing it.
        ScrambleBytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size(), 0);
        return text;
    }

    static SaveData Loaded()
    {
        SaveData save;
        save.Load(kVersion);
        return save;
    }

    ScopedXmlScrambling scrambling{true};
    MountedListScope scope;
    const std::string path = GetSaveFilePath();
};

}  // namespace

TEST_F(DamagedSaveTest, ADamagedFileIsSetAsideAndTheBackupTakesItsPlace)
{
    // Each damage gets the path and the stored bytes of a good save. The cut of 12 bytes matches
    // the closing tag of save_file, which is itself 12 characters, so the root element is left
    // unclosed.
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& good)> damage;
    };
    const Case cases[] = {
        {"cut after one byte",
         [](const std::string& file, const std::string& good) { WriteBytes(file, good.substr(0, 1)); }},
        {"cut at a third",
         [](const std::string& file, const std::string& good) { WriteBytes(file, good.substr(0, good.size() / 3)); }},
        {"cut at two thirds",
         [](const std::string& file, const std::string& good) {
             WriteBytes(file, good.substr(0, good.size() * 2 / 3));
         }},
        {"cut in the closing tag",
         [](const std::string& file, const std::string& good) { WriteBytes(file, good.substr(0, good.size() - 12)); }},
        {"one flipped byte",
         [](const std::string& file, const std::string& good) {
             std::string flipped = good;
             // A single bit in the first stored byte is enough and must be noticed.
             flipped[0] = static_cast<char>(flipped[0] ^ 0x01);
             WriteBytes(file, flipped);
         }},
        {"an empty file", [](const std::string& file, const std::string&) { WriteBytes(file, ""); }},
        {"100,000 nested elements",
         [](const std::string& file, const std::string&) {
             // No element is closed, and the text is scrambled, so it is the nesting that the load
             // meets rather than unreadable bytes.
             std::string deep = "<save_file>";
             for (int i = 0; i < 100000; ++i)
                 deep += "<a>";
             WriteBytes(file, Scrambled(deep));
         }},
        {"a folder in its place",
         [](const std::string& file, const std::string&) {
             // A folder cannot be created over a file, so the file goes first. The inner folder
             // keeps the outer one from being empty.
             std::filesystem::remove(file);
             std::filesystem::create_directories(file + "/inside");
         }},
    };
    for (const Case& c : cases) {
        RemoveSaveFiles();
        const std::string good = StoreGoodSave();
        c.damage(path, good);
        // Noted before loading, which moves the damaged file away; a folder has no bytes to
        // compare.
        const bool damagedFile = std::filesystem::is_regular_file(path);
        const std::string damaged = damagedFile ? ReadBytes(path) : std::string();

        const SaveData restored = Loaded();
        EXPECT_EQ(restored.modeHighScores[1], 55) << c.what;
        EXPECT_EQ(restored.GetStatByName("games"), 9) << c.what;
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt")) << c.what;
        if (damagedFile) {
            EXPECT_EQ(ReadBytes(path + ".corrupt"), damaged) << c.what;
        }
        // The good copy is the save again, and stays the backup across the
        // next save.
        EXPECT_EQ(ReadBytes(path), good) << c.what;
        // This save pushes the restored file, not the damaged one, into the backup.
        SaveData next(restored);
        EXPECT_TRUE(next.Save(kVersion)) << c.what;
        TiXmlDocument backup;
        ASSERT_TRUE(LoadFile(backup, (path + ".bak").c_str())) << c.what;
        ASSERT_NE(backup.RootElement(), nullptr) << c.what;
        EXPECT_STREQ(backup.RootElement()->Attribute("CASINOhighscore"), "55") << c.what;
    }
}

TEST_F(DamagedSaveTest, ADamagedFileWithoutBackupStartsFreshAndIsKept)
{
    // The text breaks off inside a tag. The best score of 55 before the break must not be taken
    // over either.
    WriteBytes(path, Scrambled("<save_file version=\"1.6.1\" CASINOhighscore=\"55\"><volume"));
    const SaveData save = Loaded();
    EXPECT_EQ(save.modeHighScores[1], 0);
    EXPECT_EQ(save.sfxVolume, 50);
    EXPECT_EQ(ReadBytes(path + ".corrupt"), Scrambled("<save_file version=\"1.6.1\" CASINOhighscore=\"55\"><volume"));

    // Playing on writes a fresh file; the damaged one is still there.
    SaveData played(save);
    EXPECT_TRUE(played.Save(kVersion));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
}

TEST_F(DamagedSaveTest, HostileValuesGiveDefaultsOrClampedValues)
{
    // One character over the limit, the shortest name that must be refused.
    const std::string longName(kMaxStatNameLength + 1, 's');
    const std::string longUnlock(kMaxUnlockNameLength + 1, 'u');
    std::string manyPicks;
    for (int i = 0; i < 1000; ++i)
        manyPicks += "1,";
    struct Case {
        const char* what;
        std::string body;
        std::function<void(const SaveData&)> check;
    };
    const Case cases[] = {
        {"volumes out of range", R"(<volume sfx="-5" music="100000"/>)",
         [](const SaveData& s) {
             // Values out of range give the defaults 50 and 40 rather than the nearest limit.
             EXPECT_EQ(s.sfxVolume, 50);
             EXPECT_EQ(s.musicVolume, 40);
         }},
        {"non-finite floats",
         R"(<state mode="ZEN" score="5" timer="inf" go_time="nan" shake_time="1e39" globalWaveDt="-inf"/>)",
         [](const SaveData& s) {
             // The score shows that the state was accepted. 1e39 is above the largest float, about
             // 3.4e38, so it is as non-finite as the others, and all four fields keep their
             // defaults.
             EXPECT_EQ(s.score, 5);
             EXPECT_EQ(s.timer, -1.0f);
             EXPECT_EQ(s.goTime, -1.0f);
             EXPECT_EQ(s.shakeTime, 0.0f);
             EXPECT_EQ(s.globalWaveDt, 1.0f);
         }},
        {"over-long lists",
         "<state mode=\"ZEN\" typesToPickFrom=\"" + manyPicks + "\" best_combo=\"" + manyPicks + "\"/>",
         [](const SaveData& s) {
             // The 1000 items are cut to the room of each list, 32 and 11.
             EXPECT_EQ(s.typesToPickFrom.count, 32);
             EXPECT_EQ(s.bestCombo.count, 11);
         }},
        {"over-long names",
         "<total u=\"true\" type=\"" + longName + "\" score=\"3\"/><que><ach name=\"" + longUnlock + "\"/></que>",
         [&](const SaveData& s) {
             EXPECT_EQ(s.GetStatByName(longName.c_str()), 0);
             EXPECT_TRUE(s.secondaryStats.empty());
             EXPECT_TRUE(s.unlockQueue.empty());
         }},
        {"a wave count without its numbers", R"(<wave_counts_ZEN><game_count/></wave_counts_ZEN>)",
         [](const SaveData& s) { EXPECT_EQ(s.waveCounts[3].count(-1), 1u); }},
        {"an unknown mode", R"(<state mode="TURBO" score="99"/>)",
         [](const SaveData& s) {
             EXPECT_EQ(s.mode, 0);
             EXPECT_EQ(s.score, 0);
         }},
    };
    for (const Case& c : cases) {
        RemoveSaveFiles();
        ClearGameGlobals();
        TiXmlDocument document;
        // Parsing first proves the XML well-formed, so that only its values are put to the test.
        document.Parse(("<save_file version=\"1.6.1\">" + c.body + "</save_file>").c_str());
        ASSERT_FALSE(document.Error()) << c.what;
        ASSERT_TRUE(SaveFile(document, path.c_str())) << c.what;
        const SaveData save = Loaded();
        c.check(save);
        EXPECT_FALSE(std::filesystem::exists(path + ".corrupt")) << c.what;
    }
}

TEST_F(DamagedSaveTest, AReadOnlySaveFolderReportsFailureAndKeepsTheOldFiles)
{
    const std::string good = StoreGoodSave();
    const std::string backup = ReadBytes(path + ".bak");
    // Permissions do not stop the superuser, so then the folder is mounted
    // read-only instead.
    if (::geteuid() == 0)
        MountSaveFolder(true);
    else
        std::filesystem::permissions(Folder(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);

    SaveData changed;
    changed.modeHighScores[1] = 77;
    // A failed save has to leave both files byte for byte as they were, so the old best of 55
    // still loads instead of 77.
    EXPECT_FALSE(changed.Save(kVersion));
    EXPECT_EQ(ReadBytes(path), good);
    EXPECT_EQ(ReadBytes(path + ".bak"), backup);
    EXPECT_EQ(Loaded().modeHighScores[1], 55);
}
