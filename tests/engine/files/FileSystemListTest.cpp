/*
 * Checks how the ordered list of mounted file systems decides which one answers a request, and how
 * FileHandle reads and opens files through it. In-memory fakes write their names to a shared log,
 * so a test can assert who was asked and in what order, not just the answer. The list is a single
 * shared instance, which is why the fixture holds a scope object for it. The write test mounts
 * real folders instead, since the fakes cannot open files.
 */
#include "engine/files/FileSystemList.h"
#include "engine/core/NameHash.h"
#include "engine/files/FileHandle.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/IFile_Direct.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A file system that holds a few files in memory and logs every question.
class FakeFileSystem final : public Brimsel::IFileSystem {
public:
    FakeFileSystem(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}

    std::map<std::string, std::string> files;

    bool Exists(const char* path) override
    {
        m_log.push_back(m_name);
        return files.count(path) != 0;
    }
    // Asks through Exists, so a size query adds one log entry and not two.
    std::int32_t GetSize(const char* path) override
    {
        return Exists(path) ? static_cast<std::int32_t>(files[path].size()) : -1;
    }
    bool Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData) override
    {
        m_log.push_back(m_name);
        const auto found = files.find(path);
        if (found == files.end())
            return false;
        // Hands the caller a new array whatever pointer was passed in, so this fake does not model
        // reads into a caller's buffer.
        data = new std::uint8_t[found->second.size()];
        std::memcpy(data, found->second.data(), found->second.size());
        length = static_cast<std::uint32_t>(found->second.size());
        ownsData = true;
        return true;
    }
    Brimsel::IFile* Open(const char*, int) override { return nullptr; }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class FileSystemListTest : public ::testing::Test {
protected:
    MountedListScope scope;
    std::vector<std::string> log;

    // Returns the fake so that a test can add files after mounting it. Key 0 leaves it without a
    // name of its own for keyed lookups.
    FakeFileSystem* MountFake(const char* name, std::int32_t priority, std::uint32_t key = 0)
    {
        auto* fs = new FakeFileSystem(name, log);
        FileSystemList::Mount(fs, priority, key);
        return fs;
    }
};

TEST_F(FileSystemListTest, HigherPriorityFirstAndEqualPrioritiesInMountOrder)
{
    MountFake("A", 0);
    MountFake("B", 0);
    MountFake("C", 1);
    // A null file system is ignored; with priority 5 it would otherwise stand ahead of C.
    FileSystemList::Mount(nullptr, 5, 0);
    // No fake has this name, so the search runs through the whole list and the log shows its full
    // order: C by priority, then A and B as mounted.
    EXPECT_FALSE(FileSystemList::Exists(0, "nothing"));
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(FileSystemListTest, TheFirstFileSystemThatHasTheFileServesIt)
{
    MountFake("base", 0)->files["x.txt"] = "from base";
    MountFake("save", 1)->files["x.txt"] = "from save";
    FileHandle handle("x.txt");
    ASSERT_TRUE(handle.ReadAll());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(handle.GetData()), handle.GetLength()), "from save");
}

TEST_F(FileSystemListTest, AKeyLimitsTheLookupToOneFileSystem)
{
    MountFake("save", 1, HashNameLower("save"))->files["x.txt"] = "save";
    MountFake("base", 0, HashNameLower("base"))->files["only-base.txt"] = "base";
    FileHandle handle("x.txt");
    // The higher-priority "save" does hold x.txt, but the key keeps the handle from asking it, so
    // the read fails.
    handle.SetKey(HashNameLower("base"));
    EXPECT_FALSE(handle.ReadAll());
    EXPECT_TRUE(FileSystemList::Exists(HashNameLower("base"), "only-base.txt"));
    EXPECT_FALSE(FileSystemList::Exists(HashNameLower("save"), "only-base.txt"));
    // One entry for ReadAll and one for each Exists call: a keyed lookup that also asked the other
    // file system would lengthen the log.
    EXPECT_EQ(log, (std::vector<std::string>{"base", "base", "save"}));
}

TEST_F(FileSystemListTest, ReadAllReadsOnceAndCloseForgetsTheData)
{
    MountFake("A", 0)->files["x.txt"] = "abc";
    FileHandle handle("x.txt");
    EXPECT_TRUE(handle.ReadAll());
    // The second call succeeds from the data already held, which is why the log stays at one
    // entry.
    EXPECT_TRUE(handle.ReadAll());
    EXPECT_EQ(log.size(), 1u);
    handle.Close();
    EXPECT_EQ(handle.GetData(), nullptr);
    EXPECT_EQ(handle.GetLength(), 0u);
    EXPECT_EQ(handle.GetPath(), "x.txt");
}

TEST_F(FileSystemListTest, UnmountAllEmptiesTheList)
{
    MountFake("A", 0)->files["x.txt"] = "abc";
    FileSystemList::UnmountAll();
    EXPECT_TRUE(FileSystemList::Instance().Mounted().empty());
    EXPECT_FALSE(FileHandle::Exists("x.txt"));
}

TEST_F(FileSystemListTest, WritingSkipsReadOnlyFileSystems)
{
    TempFolder baseFolder, writableFolder;
    auto* base = new Brimsel::FileSystem_Direct;
    base->SetRoot(baseFolder.Path().c_str(), true);
    auto* writable = new Brimsel::FileSystem_Direct;
    writable->SetRoot(writableFolder.Path().c_str(), false);
    // The read-only folder has the higher priority and is tried first; its refusal must pass the
    // request on to the writable one.
    FileSystemList::Mount(base, 1, HashNameLower("base"));
    FileSystemList::Mount(writable, 0, 0);

    EXPECT_EQ(base->Open("new.txt", 7), nullptr);
    FileHandle handle("new.txt", 7);
    ASSERT_TRUE(handle.Open());
    // The cast relies on both mounted file systems being FileSystem_Direct, whose files are
    // IFile_Direct.
    EXPECT_EQ(static_cast<Brimsel::IFile_Direct*>(handle.GetFile())->GetOwner(), writable);
    EXPECT_TRUE(handle.GetFile()->Write("data", 4));
    EXPECT_TRUE(handle.GetFile()->Commit());
    handle.Close();
    EXPECT_EQ(ReadBytes(writableFolder / "new.txt"), "data");
}

TEST_F(FileSystemListTest, OpeningForReadingAMissingFileFails)
{
    MountFake("A", 0);
    FileHandle handle("missing.txt", 0);
    // The fake's Open returns null, so the handle must report failure and stay closed.
    EXPECT_FALSE(handle.Open());
    EXPECT_FALSE(handle.IsOpen());
}

}  // namespace
