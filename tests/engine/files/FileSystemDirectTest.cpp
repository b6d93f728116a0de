/*
 * Exercises direct file access against real temporary folders: lookups that ignore slash style and
 * letter case, paths confined to a root, and writes that reach their target only on Commit. The
 * fixture gives a test its own folder and a writable file system rooted there, and results are
 * checked against the raw bytes on disk. The save and install folder tests work on process-wide
 * state instead, namely environment variables, the current directory and the registry pointer, so
 * that state has to be put back before another test depends on it.
 */
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/Folders.h"
#include "engine/files/IFile_Direct.h"
#include "platform/system/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FileSystemDirectTest : public ::testing::Test {
protected:
    TempFolder root;
    Brimsel::FileSystem_Direct fs;

    void SetUp() override { fs.SetRoot(root.Path().c_str(), false); }

    // Starting from a null pointer asks Read to allocate, so on success the array belongs to this
    // helper, which copies it and deletes it. The "<failed>" marker keeps a refused read distinct
    // from a file with no text.
    std::string ReadWhole(const char* path)
    {
        std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        bool owns = false;
        if (!fs.Read(path, data, length, owns))
            return "<failed>";
        std::string text(reinterpret_cast<const char*>(data), length);
        delete[] data;
        return text;
    }
};

TEST_F(FileSystemDirectTest, FindsFilesWhateverTheSlashesAndCase)
{
    WriteBytes(root / "Models/Fruit/Apple.mmd", "apple");
    for (const char* spelling : {"Models/Fruit/Apple.mmd", "models\\fruit\\apple.mmd", "MODELS/fruit\\APPLE.MMD",
                                 "./models//Fruit/apple.mmd"}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(fs.Exists(spelling));
        EXPECT_EQ(fs.GetSize(spelling), 5);
        EXPECT_EQ(ReadWhole(spelling), "apple");
    }
    EXPECT_FALSE(fs.Exists("models/fruit/pear.mmd"));
    EXPECT_EQ(fs.GetSize("models/fruit/pear.mmd"), -1);
}

TEST_F(FileSystemDirectTest, PathsCannotLeaveTheRoot)
{
    TempFolder outside;
    WriteBytes(outside / "secret.txt", "secret");
    // Climbs out of the root and down into the other temporary folder. When the two share a parent
    // the target really exists, so a refusal cannot be mistaken for a missing file.
    const std::string escaping = "../" + std::filesystem::path(outside.Path()).filename().string() + "/secret.txt";
    const std::string absolute = outside / "secret.txt";
    // The second path goes down one level and up two, which ends one level above the root even
    // though it does not begin with "..".
    for (const std::string& path : {escaping, std::string("a/../../x"), absolute, std::string(""), std::string("..")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(fs.Exists(path.c_str()));
        EXPECT_EQ(ReadWhole(path.c_str()), "<failed>");
        // Mode 7 creates what is missing, as WritingCreatesMissingFolders shows, so a null result
        // here means the path itself was refused.
        EXPECT_EQ(fs.Open(path.c_str(), 7), nullptr);
    }
}

TEST_F(FileSystemDirectTest, AbsolutePathsInsideTheSaveFolderPass)
{
    TempFolder dataHome;
    // The variable has to be set before GetSaveFolderPath is asked, because the path is derived
    // from it.
    ScopedEnv xdg("XDG_DATA_HOME", dataHome.Path());
    std::string saveFolder;
    ASSERT_TRUE(Brimsel::GetSaveFolderPath(saveFolder));
    // The save folder comes back with a trailing slash, so a bare file name can be appended
    // directly.
    const std::string save = saveFolder + "Profile.xml";

    std::unique_ptr<Brimsel::IFile> file(fs.Open(save.c_str(), 7));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("saved", 5));
    EXPECT_TRUE(file->Commit());
    file.reset();
    EXPECT_EQ(ReadWhole(save.c_str()), "saved");
    EXPECT_FALSE(fs.Exists((saveFolder + "../escape.xml").c_str()));
}

TEST_F(FileSystemDirectTest, ReadOnlyFileSystemsOpenOnlyForReading)
{
    WriteBytes(root / "a.txt", "abc");
    // Setting the root again with true keeps the folder and turns writing off; modes 1 and 7 are
    // then refused while mode 0 still opens.
    fs.SetRoot(root.Path().c_str(), true);
    EXPECT_EQ(fs.Open("a.txt", 1), nullptr);
    EXPECT_EQ(fs.Open("a.txt", 7), nullptr);
    std::unique_ptr<Brimsel::IFile> file(fs.Open("A.TXT", 0));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 3u);
    // The zeroed fourth byte ends the string: the file supplies only three bytes, and EXPECT_STREQ
    // needs a terminator.
    char buffer[4] = {};
    EXPECT_FALSE(file->Read(buffer, 4));  // short, but the position still moves on
    EXPECT_EQ(file->GetPosition(), 4u);
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(FileSystemDirectTest, ReadsIntoACallersBufferAndRefusesEmptyFiles)
{
    WriteBytes(root / "a.txt", "abcdef");
    WriteBytes(root / "empty.txt", "");
    // A non-null pointer with a length means "fill my buffer": four of the six bytes are copied.
    // The flag starts as true so that the later false must have come from Read.
    std::uint8_t buffer[4] = {};
    std::uint8_t* data = buffer;
    std::uint32_t length = 4;
    bool owns = true;
    ASSERT_TRUE(fs.Read("a.txt", data, length, owns));
    EXPECT_EQ(data, buffer);
    EXPECT_FALSE(owns);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "abcd");
    EXPECT_EQ(ReadWhole("empty.txt"), "<failed>");
}

TEST_F(FileSystemDirectTest, WritingCreatesMissingFolders)
{
    std::unique_ptr<Brimsel::IFile> file(fs.Open("one\\two/three/file.txt", 7));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("x", 1));
    EXPECT_TRUE(file->Commit());
    file.reset();
    // Looking the file up with forward slashes only shows that the backslash was taken as a
    // separator and not as part of a name.
    EXPECT_EQ(ReadBytes(root / "one/two/three/file.txt"), "x");
}

TEST_F(FileSystemDirectTest, AReplacementTakesEffectOnlyOnCommitAndKeepsABackup)
{
    WriteBytes(root / "Save.xml", "old");
    {
        // Goes out of scope without Commit, which has to discard the four written bytes along with
        // whatever file held them.
        std::unique_ptr<Brimsel::IFile> abandoned(fs.Open("save.xml", 7));
        ASSERT_NE(abandoned, nullptr);
        EXPECT_TRUE(abandoned->Write("half", 4));
    }
    EXPECT_EQ(ReadBytes(root / "Save.xml"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1) << "temporary file left";

    std::unique_ptr<Brimsel::IFile> file(fs.Open("save.xml", 7));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Write("new", 3));
    EXPECT_TRUE(file->Commit());
    file.reset();
    // Opened as "save.xml", yet the result is found under "Save.xml": the replacement keeps the
    // spelling already on disk.
    EXPECT_EQ(ReadBytes(root / "Save.xml"), "new");
    EXPECT_EQ(ReadBytes(root / "Save.xml.bak"), "old");
}

TEST_F(FileSystemDirectTest, UpdatingInPlaceKeepsTheRest)
{
    WriteBytes(root / "a.bin", "abcdef");
    // Mode 1 keeps the existing contents, where mode 7 starts a replacement. Writing two bytes at
    // offset 2 ends at position 4 and leaves "ab" and "ef" alone.
    std::unique_ptr<Brimsel::IFile> file(fs.Open("a.bin", 1));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Seek(Brimsel::IFile::kSeekStart, 2));
    EXPECT_TRUE(file->Write("XY", 2));
    EXPECT_EQ(file->GetPosition(), 4u);
    EXPECT_TRUE(file->Commit());
    file.reset();
    EXPECT_EQ(ReadBytes(root / "a.bin"), "abXYef");
}

TEST(SaveFolderTest, FollowsXdgDataHomeThenHome)
{
    std::string folder;
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/zestrel-data/");
        ASSERT_TRUE(Brimsel::GetSaveFolderPath(folder));
        EXPECT_EQ(folder, "/tmp/zestrel-data/Tarnwell/Zestrel/");
    }
    ScopedEnv home("HOME", "/home/player");
    {
        // A relative XDG_DATA_HOME is ignored, and the path is built from HOME instead.
        ScopedEnv relative("XDG_DATA_HOME", "relative/data");
        ASSERT_TRUE(Brimsel::GetSaveFolderPath(folder));
        EXPECT_EQ(folder, "/home/player/.local/share/Tarnwell/Zestrel/");
    }
    ScopedEnv noHome("HOME", std::nullopt);
    // An empty value counts as unset, so with HOME removed as well there is nothing to build a
    // path from.
    ScopedEnv noXdg("XDG_DATA_HOME", "");
    EXPECT_FALSE(Brimsel::GetSaveFolderPath(folder));
}

TEST(FoldersTest, CreateFoldersForFileMakesEveryLevel)
{
    TempFolder root;
    EXPECT_TRUE(Brimsel::CreateFoldersForFile((root / "a\\b/c/file.xml").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(root / "a/b/c"));
    EXPECT_FALSE(std::filesystem::exists(root / "a/b/c/file.xml"));
    EXPECT_TRUE(Brimsel::CreateFoldersForFile((root / "d/e\\file.xml").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(root / "d/e"));
    // A bare name has no folder part, so there is nothing to create and the call succeeds.
    EXPECT_TRUE(Brimsel::CreateFoldersForFile("bare-name.xml"));
    WriteBytes(root / "plain", "x");
    EXPECT_FALSE(Brimsel::CreateFolders((root / "plain/sub").c_str()));
}

}  // namespace

namespace {

TEST(InstallFolderTest, TheSettingBecomesTheCurrentDirectoryAndAMissingOneChangesNothing)
{
    const char* key = "HKEY_LOCAL_MACHINE\\Software\\Tarnwell Studios\\Zestrel";
    TempFolder install;
    const auto started = std::filesystem::current_path();
    Platform::RegistryStore store;
    Platform::SetRegistry(&store);

    EXPECT_FALSE(Brimsel::EnterInstallFolder(key, "InstallFolder"));
    store.Set(key, "InstallFolder", install / "missing");
    EXPECT_FALSE(Brimsel::EnterInstallFolder(key, "InstallFolder"));
    EXPECT_EQ(std::filesystem::current_path(), started);

    store.Set(key, "InstallFolder", install.Path());
    EXPECT_TRUE(Brimsel::EnterInstallFolder(key, "InstallFolder"));
    // Compared in canonical form because the temporary path may run through a symbolic link, which
    // current_path resolves.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(install.Path()));

    // Leaves the install folder before it is removed, and clears the registry pointer before the
    // local store it refers to is destroyed.
    std::filesystem::current_path(started);
    Platform::SetRegistry(nullptr);
}

}  // namespace
