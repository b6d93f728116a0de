/*
 * Builds small password-protected archives and reads them back through the zip file system,
 * covering lookup, partial reads, wrong passwords, damage and the entry size cap. The
 * parameterized tests run once with archives from the project's own writer and once with the
 * system's zip command, which therefore has to be installed. Only entries under fruit/ are
 * visible, under names with that prefix removed. The closing tests go through the pack builder:
 * one mounts its output beside loose files, the other scrambles a file twice.
 */
#include "engine/core/NameHash.h"
#include "engine/files/FileHandle.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/FileSystem_Zip.h"
#include "engine/files/ScrambleTable.h"
#include "tests/support/TestFiles.h"
#include "tools/zestrel-assets/ArchiveWriter.h"
#include "tools/zestrel-assets/PackBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A test password of the production length, only ever used with these fixtures.
const char* const kPassword = "test-only:0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct Entry {
    const char* name;
    const char* content;
};
// Two entries lie under fruit/ and one outside it, which gives the expected count of 2. Tests
// refer to the XML entry as kEntries[1], so the order matters.
const Entry kEntries[] = {
    {"fruit/Textures/Bomb.tex", "bomb texture bytes"},
    {"fruit/xml/fruitlist.xml", "<fruitlist><fruit name=\"apple\"/></fruitlist>"},
    {"sounds/x.wav", "outside the visible folder"},
};

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

// Our writer and Info-ZIP's zip must both make archives our reader takes.
enum class Writer { Ours, InfoZip };

// Uses EXPECT and not ASSERT because a fatal assertion can only return from a void function. A
// failed build therefore still returns the path, and the caller's OpenArchive assertion stops the
// test.
std::string MakeArchive(const TempFolder& folder, Writer writer)
{
    const std::string archive = folder / "fruit.bin";
    if (writer == Writer::Ours) {
        ArchiveWriter out;
        // Stores the folder as an entry of its own, as the zip command below does by naming
        // fruit/, so both archives check that folders are not counted.
        out.AddFolder("fruit/");
        for (const Entry& entry : kEntries)
            out.AddFile(entry.name, Bytes(entry.content));
        std::string error;
        EXPECT_TRUE(out.Write(archive, kPassword, error)) << error;
        return archive;
    }
    const std::string tree = folder / "tree";
    for (const Entry& entry : kEntries)
        WriteBytes(tree + "/" + entry.name, entry.content);
    // Changing into the tree first keeps the stored names relative to it, starting with fruit/ or
    // sounds/.
    const std::string command = "cd '" + tree + "' && zip -q -P '" + kPassword + "' '" + archive +
        "' fruit/ fruit/Textures/Bomb.tex fruit/xml/fruitlist.xml sounds/x.wav";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the zip command is needed (tools/debian-packages.txt)";
    return archive;
}

// Passes a null pointer so that Read allocates, then copies and deletes the array. Failure comes
// back as "<failed>", which no fixture entry contains.
std::string ReadEntry(Brimsel::IFileSystem& fs, const char* path)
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

class FileSystemZipTest : public ::testing::TestWithParam<Writer> {
protected:
    TempFolder folder;
    Brimsel::FileSystem_Zip zip;
};

TEST_P(FileSystemZipTest, FindsEntriesUnderFruitWhateverTheCaseAndSlashes)
{
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(folder, GetParam()).c_str(), kPassword));
    EXPECT_EQ(zip.GetEntryCount(), 2u);
    for (const char* spelling : {"Textures/Bomb.tex", "textures\\bomb.tex", "TEXTURES/BOMB.TEX"}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(zip.Exists(spelling));
        EXPECT_EQ(zip.GetSize(spelling), 18);
        EXPECT_EQ(ReadEntry(zip, spelling), "bomb texture bytes");
    }
    EXPECT_EQ(ReadEntry(zip, "xml/fruitlist.xml"), kEntries[1].content);
    // Each name misses for its own reason: outside fruit/, climbing out of it, empty, or carrying
    // the prefix that lookups already imply.
    for (const char* hidden : {"sounds/x.wav", "../sounds/x.wav", "", "fruit/Textures/Bomb.tex"}) {
        SCOPED_TRACE(hidden);
        EXPECT_FALSE(zip.Exists(hidden));
        EXPECT_EQ(zip.GetSize(hidden), -1);
        EXPECT_EQ(zip.Open(hidden, 0), nullptr);
    }
}

TEST_P(FileSystemZipTest, ReadsPartOfAnEntryIntoACallersBuffer)
{
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(folder, GetParam()).c_str(), kPassword));
    std::uint8_t buffer[4] = {};
    std::uint8_t* data = buffer;
    std::uint32_t length = 4;
    // Starts as true so that the later false proves Read set it: the bytes went into the caller's
    // array and there is nothing to delete.
    bool owns = true;
    ASSERT_TRUE(zip.Read("textures/bomb.tex", data, length, owns));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "bomb");
    EXPECT_EQ(length, 4u);
    EXPECT_FALSE(owns);
}

TEST_P(FileSystemZipTest, OpenGivesAReadOnlyCopyOfTheEntry)
{
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(folder, GetParam()).c_str(), kPassword));
    // Mode 7 asks for writing, yet the open succeeds; it is the later Write and WriteScrambled
    // calls that are refused.
    std::unique_ptr<Brimsel::IFile> file(zip.Open("Textures/Bomb.tex", 7));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 18u);
    char buffer[32] = {};
    EXPECT_TRUE(file->Read(buffer, 5));
    // The request for 20 bytes returns false but still delivers the 13 that remain, so the buffer
    // ends up with all 18. The zeroed tail of the array terminates the string.
    EXPECT_FALSE(file->Read(buffer + 5, 20));  // only 13 bytes remain
    EXPECT_STREQ(buffer, "bomb texture bytes");
    EXPECT_FALSE(file->Write("x", 1));
    EXPECT_FALSE(file->WriteScrambled("x", 1));
}

TEST_P(FileSystemZipTest, AWrongPasswordReadsAsMissing)
{
    // Zip encryption of this kind covers contents and not names, so opening and Exists succeed,
    // and the wrong password shows only when an entry is read.
    ASSERT_TRUE(zip.OpenArchive(MakeArchive(folder, GetParam()).c_str(), "not the password"));
    EXPECT_TRUE(zip.Exists("textures/bomb.tex"));
    EXPECT_EQ(ReadEntry(zip, "textures/bomb.tex"), "<failed>");
    EXPECT_EQ(zip.Open("textures/bomb.tex", 0), nullptr);
}

TEST_P(FileSystemZipTest, DamagedArchivesNeverServeBadData)
{
    const std::string archive = MakeArchive(folder, GetParam());
    const std::string whole = ReadBytes(archive);
    // Past the local header, its name and extra field, and the 12-byte encryption header.
    const std::size_t header = whole.find("fruit/Textures/Bomb.tex") - 30;
    // Reads a 16-bit little-endian field. The casts to an unsigned byte stop values of 0x80 and
    // above from being sign-extended into the result.
    auto word = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(whole[at]) |
                                        static_cast<std::uint8_t>(whole[at + 1]) << 8);
    };
    // Offsets 26 and 28 of the local header hold the name and extra field lengths. With the
    // 23-byte name and no extra field this is header + 30 + 23 + 0 + 12, or header + 65.
    const std::size_t dataAt = header + 30 + word(header + 26) + word(header + 28) + 12;

    std::string corrupt = whole;
    // Flips one bit and leaves every length intact, so the damage can be noticed only from the
    // entry's contents.
    corrupt[dataAt + 3] = static_cast<char>(corrupt[dataAt + 3] ^ 0x40);
    WriteBytes(folder / "corrupt.bin", corrupt);
    ASSERT_TRUE(zip.OpenArchive((folder / "corrupt.bin").c_str(), kPassword));
    EXPECT_EQ(ReadEntry(zip, "textures/bomb.tex"), "<failed>");
    // Damage to one entry must not make its neighbours unreadable.
    EXPECT_EQ(ReadEntry(zip, "xml/fruitlist.xml"), kEntries[1].content);

    // The first lacks its second half, and with it the directory that zip files keep at the end;
    // the second has a valid opening signature and nothing behind it.
    for (const std::string& bad : {whole.substr(0, whole.size() / 2), std::string("PK\x03\x04 not a zip at all")}) {
        WriteBytes(folder / "bad.bin", bad);
        // The same object had corrupt.bin open a moment ago, so a failed OpenArchive must also
        // drop the earlier archive's entries for the next two checks to hold.
        EXPECT_FALSE(zip.OpenArchive((folder / "bad.bin").c_str(), kPassword));
        EXPECT_FALSE(zip.Exists("textures/bomb.tex"));
        EXPECT_EQ(ReadEntry(zip, "textures/bomb.tex"), "<failed>");
    }
    EXPECT_FALSE(zip.OpenArchive((folder / "missing.bin").c_str(), kPassword));
}

TEST_P(FileSystemZipTest, EntriesUnderStrongEncryptionAreMissing)
{
    // The strong-encryption flag in the local and central headers of one
    // entry; the library leaks on every read of such an entry.
    std::string patched = ReadBytes(MakeArchive(folder, GetParam()));
    const std::string name = "fruit/Textures/Bomb.tex";
    // The name appears first in the local header and again in the central directory, so the second
    // search starts just past the first match.
    const std::size_t local = patched.find(name);
    const std::size_t central = patched.find(name, local + 1);
    ASSERT_NE(central, std::string::npos);
    // The name directly follows the fixed part of each header, 30 bytes in the local one and 46 in
    // the central one. Stepping back by that size gives the header's start, and the flags sit 6
    // and 8 bytes in.
    for (const std::size_t flags : {local - 30 + 6, central - 46 + 8})
        patched[flags] = static_cast<char>(patched[flags] | 0x40);
    WriteBytes(folder / "strong.bin", patched);

    ASSERT_TRUE(zip.OpenArchive((folder / "strong.bin").c_str(), kPassword));
    EXPECT_FALSE(zip.Exists("textures/bomb.tex"));
    EXPECT_EQ(ReadEntry(zip, "textures/bomb.tex"), "<failed>");
    EXPECT_EQ(ReadEntry(zip, "xml/fruitlist.xml"), kEntries[1].content);
}

INSTANTIATE_TEST_SUITE_P(Writers, FileSystemZipTest, ::testing::Values(Writer::Ours, Writer::InfoZip),
                         [](const auto& writer) { return writer.param == Writer::Ours ? "Ours" : "InfoZip"; });

TEST(FileSystemZipLimitsTest, AnEntryLargerThanTheCapIsMissing)
{
    TempFolder folder;
    const std::string tree = folder / "tree";
    WriteBytes(tree + "/fruit/small.bin", "small");
    WriteBytes(tree + "/fruit/huge.bin", "");
    // Growing an empty file by resizing avoids writing the bytes out, and one byte over the cap
    // tests the exact limit.
    std::filesystem::resize_file(tree + "/fruit/huge.bin", Brimsel::FileSystem_Zip::kMaxEntrySize + 1);
    const std::string archive = folder / "fruit.bin";
    const std::string command =
        "cd '" + tree + "' && zip -q -1 -P '" + kPassword + "' '" + archive + "' fruit/small.bin fruit/huge.bin";
    ASSERT_EQ(std::system(command.c_str()), 0);

    Brimsel::FileSystem_Zip zip;
    ASSERT_TRUE(zip.OpenArchive(archive.c_str(), kPassword));
    EXPECT_FALSE(zip.Exists("huge.bin"));
    EXPECT_EQ(ReadEntry(zip, "small.bin"), "small");
}

// The builder's pack, mounted as the game mounts it: loose files first.
TEST(DataPackTest, LooseFilesOverrideTheArchiveAndXmlComesBackInClear)
{
    MountedListScope scope;
    const ScopedXmlScrambling scrambling(true);
    TempFolder data, install;
    WriteBytes(data / "fruit/xml/fruitlist.xml", "<fruitlist/>");
    WriteBytes(data / "fruit/Input/Input.txt", "from the archive");
    WriteBytes(data / "Input/Input.txt", "loose");
    WriteBytes(data / "README.md", "not shipped");
    std::string error;
    ASSERT_TRUE(BuildPack(data.Path(), install.Path(), kPassword, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(install / "README.md"));
    EXPECT_FALSE(std::filesystem::exists(install / "fruit"));

    auto* loose = new Brimsel::FileSystem_Direct;
    loose->SetRoot(install.Path().c_str(), true);
    // Both are mounted at priority 0, so mount order alone decides: swapping the two Mount calls
    // would let the archive hide the loose file.
    FileSystemList::Mount(loose, 0, HashNameLower("base"));
    auto* zip = new Brimsel::FileSystem_Zip;
    ASSERT_TRUE(zip->OpenArchive((install / "fruit.bin").c_str(), kPassword));
    FileSystemList::Mount(zip, 0, HashNameLower("zip"));

    auto read = [](const char* path, std::uint32_t key = 0) {
        FileHandle handle(path);
        handle.SetKey(key);
        return handle.ReadAll() ? std::string(reinterpret_cast<const char*>(handle.GetData()), handle.GetLength())
                                : std::string("<failed>");
    };
    EXPECT_EQ(read("input\\input.txt"), "loose");
    // The key reaches the archived copy that the loose file hides in an unkeyed lookup.
    EXPECT_EQ(read("Input/Input.txt", HashNameLower("zip")), "from the archive");
    EXPECT_EQ(read("XML/FruitList.xml"), "<fruitlist/>");
}

TEST(DataPackTest, ScrambleFileUndoesItself)
{
    TempFolder folder;
    WriteBytes(folder / "clear.xml", "<a/>");
    std::string error;
    ASSERT_TRUE(ScrambleFile(folder / "clear.xml", folder / "scrambled.xml", error)) << error;
    ASSERT_TRUE(ScrambleFile(folder / "scrambled.xml", folder / "again.xml", error)) << error;
    // Without this check a function that merely copied the file would pass.
    EXPECT_NE(ReadBytes(folder / "scrambled.xml"), "<a/>");
    EXPECT_EQ(ReadBytes(folder / "again.xml"), "<a/>");
}

}  // namespace
