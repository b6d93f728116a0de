/*
 * Checks that XML documents load and save through the mounted file systems while their bytes on
 * disk stay scrambled. Scrambling is an XOR with a repeating 255-byte table, so the same call both
 * scrambles and restores. Tests place raw bytes in the folder, then call LoadFile or SaveFile and
 * compare the document or the stored bytes. LoadFile is held to refusing over-deep nesting and
 * malformed text before TinyXML parses it, and to using the backup when a save is damaged;
 * SaveFile is held to keeping the old file when a write fails.
 */
#include "engine/files/XmlFile.h"
#include "engine/files/FileHandle.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/ScrambleTable.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Works from position 0, so it fits whole files only, not a piece from the middle. Applied to
// stored bytes it gives back the clear text.
std::string Scrambled(std::string text)
{
    ScrambleBytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size(), 0);
    return text;
}

// Passes everything to a real file but fails the write that would pass
// failAfter bytes, as a full disk or a crash part-way would.
class FailingFile final : public Brimsel::IFile {
public:
    // Takes ownership of the inner file, which is destroyed together with this wrapper.
    FailingFile(Brimsel::IFile* inner, std::uint32_t failAfter) : m_inner(inner), m_left(failAfter) {}
    std::uint32_t GetSize() override { return m_inner->GetSize(); }
    void Close() override { m_inner->Close(); }
    bool Read(void* buffer, std::uint32_t length) override { return m_inner->Read(buffer, length); }
    bool WriteScrambled(const void* bytes, std::uint32_t length) override
    {
        return Allow(length) && m_inner->WriteScrambled(bytes, length);
    }
    bool Write(const void* bytes, std::uint32_t length) override
    {
        return Allow(length) && m_inner->Write(bytes, length);
    }
    bool Seek(int origin, std::int32_t offset) override { return m_inner->Seek(origin, offset); }
    std::uint32_t GetPosition() override { return m_inner->GetPosition(); }
    // Passed on even after a refused write, so a caller that ignored the failure would replace the
    // old file with partial data.
    bool Commit() override { return m_inner->Commit(); }

private:
    // Spends a byte budget across both kinds of write. With 10 allowed, writes of 4 and 5 leave 1,
    // and a following write of 2 fails after "partial" has gone to the real file. A refused write
    // does not reduce m_left.
    bool Allow(std::uint32_t length)
    {
        if (length > m_left) {
            m_inner->Write("partial", 7);
            return false;
        }
        m_left -= length;
        return true;
    }
    std::unique_ptr<Brimsel::IFile> m_inner;
    std::uint32_t m_left;
};

class FailingFileSystem final : public Brimsel::IFileSystem {
public:
    explicit FailingFileSystem(const std::string& root) { m_inner.SetRoot(root.c_str(), false); }
    bool Exists(const char* path) override { return m_inner.Exists(path); }
    std::int32_t GetSize(const char* path) override { return m_inner.GetSize(path); }
    bool Read(const char* path, std::uint8_t*& data, std::uint32_t& length, bool& ownsData) override
    {
        return m_inner.Read(path, data, length, ownsData);
    }
    Brimsel::IFile* Open(const char* path, int mode) override
    {
        Brimsel::IFile* file = m_inner.Open(path, mode);
        // A failed open stays null; wrapping it would make a missing file look open and crash on
        // first use.
        return file ? new FailingFile(file, 10) : nullptr;
    }

private:
    Brimsel::FileSystem_Direct m_inner;
};

class XmlFileTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: the mount needs root's path, and
    // it goes away before the folder does.
    ScopedXmlScrambling scrambling{true};
    TempFolder root;
    MountedFolder mounted{root.Path(), false};
};

TEST(ScrambleTableTest, HasNoZeroByteAndUndoesItself)
{
    // XOR with zero changes nothing, so a zero in the table would leave every 255th byte readable.
    EXPECT_EQ(std::count(ScrambleTable, ScrambleTable + 255, 0), 0);
    std::string text(600, 'a');
    const std::string original = text;
    ScrambleBytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size(), 0);
    EXPECT_NE(text, original);
    // The table has 255 entries and not 256, so index 255 is already back at entry 0.
    EXPECT_EQ(static_cast<std::uint8_t>(text[255]), static_cast<std::uint8_t>('a' ^ ScrambleTable[0]));
    ScrambleBytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size(), 0);
    EXPECT_EQ(text, original);
}

TEST(ScrambleTableTest, TheXmlTestIsCaseSensitiveAndAnywhereInThePath)
{
    EXPECT_TRUE(IsScrambledPath("xml/fruitlist.xml"));
    // The match is not limited to the end of the name, so backups of scrambled files are
    // recognized too.
    EXPECT_TRUE(IsScrambledPath("a.xml.bak"));
    EXPECT_FALSE(IsScrambledPath("settings.XML"));
    EXPECT_FALSE(IsScrambledPath("xml/notes.txt"));
}

TEST_F(XmlFileTest, SplitScrambledWritesMatchAWholeRead)
{
    // Seven hundred bytes run through the table twice and partly a third time. The steps go 1, 4,
    // 13, 40, 24, 73, 26, 79, so the eighth piece covers bytes 181 to 259 and crosses the first
    // wrap.
    const std::string text(700, 'q');
    {
        FileHandle handle("pieces.xml", 7);
        ASSERT_TRUE(handle.Open());
        // Pieces of odd sizes that straddle the table's wrap at 255.
        for (std::size_t at = 0, step = 1; at < text.size(); at += step, step = step * 3 % 97 + 1)
            ASSERT_TRUE(handle.GetFile()->WriteScrambled(text.data() + at,
                                                         static_cast<std::uint32_t>(std::min(step, text.size() - at))));
        ASSERT_TRUE(handle.GetFile()->Commit());
    }
    // Equality with a single pass means each piece continued the table from its place in the file
    // and did not restart at entry 0.
    EXPECT_EQ(ReadBytes(root / "pieces.xml"), Scrambled(text));
    FileHandle reader("pieces.xml");
    ASSERT_TRUE(reader.ReadAll());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reader.GetData()), reader.GetLength()), text);
}

TEST_F(XmlFileTest, OnlyNamesWithXmlAreUnscrambledOnReading)
{
    // Stored in clear, because the upper-case ending does not count as scrambled; unscrambling it
    // on reading would garble it.
    WriteBytes(root / "settings.XML", "<plain/>");
    FileHandle handle("settings.XML");
    ASSERT_TRUE(handle.ReadAll());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(handle.GetData()), handle.GetLength()), "<plain/>");
}

TEST_F(XmlFileTest, DocumentsRoundTripScrambledOnDisk)
{
    const std::string text =
        "<save_file version=\"3\">\r\n    <display width=\"800\" />\r<locale>en</locale>\n</save_file>";
    WriteBytes(root / "Save.xml", Scrambled(text));
    TiXmlDocument document;
    ASSERT_TRUE(LoadFile(document, "Save.xml")) << document.ErrorDesc();
    EXPECT_STREQ(document.Value(), "Save.xml");
    const TiXmlElement* locale = document.RootElement()->FirstChildElement("locale");
    ASSERT_NE(locale, nullptr);
    EXPECT_STREQ(locale->GetText(), "en");
    EXPECT_EQ(document.RootElement()->Row(), 1);
    // The root is on row 1, the CR LF pair moves to row 2 for display, and the lone CR moves to
    // row 3.
    EXPECT_EQ(locale->Row(), 3) << "CR LF and lone CR each end one line";

    // Printed as TinyXML prints it, saving and reloading changes nothing on disk.
    ASSERT_TRUE(SaveFile(document, "Save.xml"));
    const std::string saved = ReadBytes(root / "Save.xml");
    TiXmlDocument again;
    ASSERT_TRUE(LoadFile(again, "Save.xml"));
    ASSERT_TRUE(SaveFile(again, "Save.xml"));
    EXPECT_EQ(ReadBytes(root / "Save.xml"), saved);
    TiXmlPrinter printer;
    again.Accept(&printer);
    // Scrambling the stored bytes again restores the clear text, which must match TinyXML's own
    // printer exactly.
    EXPECT_EQ(Scrambled(saved), printer.Str());
}

TEST_F(XmlFileTest, MissingEmptyAndUnparsableFilesReportErrors)
{
    WriteBytes(root / "empty.xml", "");
    WriteBytes(root / "broken.xml", Scrambled("<a><b></a>"));
    struct Case {
        const char* name;
        int error;
    };
    // A missing file and an empty one give the same error, since reading fails for both. In the
    // broken one, "</a>" arrives while b is still open.
    for (const Case& c : {Case{"missing.xml", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
                          Case{"empty.xml", TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY},
                          Case{"broken.xml", TiXmlBase::TIXML_ERROR_READING_END_TAG}}) {
        SCOPED_TRACE(c.name);
        TiXmlDocument document;
        EXPECT_FALSE(LoadFile(document, c.name));
        EXPECT_EQ(document.ErrorId(), c.error);
    }
    TiXmlDocument document;
    LoadFile(document, "missing.xml");
    EXPECT_STREQ(document.ErrorDesc(), "Error document empty.");
}

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST_F(XmlFileTest, HostileNestingIsRefusedBeforeTheParserRecursesIntoIt)
{
    // Each hides its depth from a count that reads the markup differently
    // from the parser.
    const std::string deep = Repeated("<a>", 40000);
    // For 60000 closing tags followed by 60000 opening ones, a plain count of opens minus closes
    // ends at 0 although the opens nest 60000 deep. In the last case the "</a>" inside each quoted
    // value likewise cancels its "<a>".
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", Repeated("<a>", 100000)},
        {"declaration ended by its first '>'", "<?xml version=\"1.0\" >" + deep},
        {"stray closing tags first", Repeated("</a>", 60000) + Repeated("<a>", 60000)},
        {"comment opened by \"<!-->\"", "<r><!--> " + Repeated("</a>", 60000) + " -->" + deep},
        {"closing tags in a declaration's value", "<?xml version=\"" + Repeated("</a>", 60000) + "\" ?><r>" + deep},
        {"unknown markup ended by its first '>'", "<r><1 \"> " + deep + "\">"},
        {"processing instruction ended by its first '>'", "<r><?pi >" + deep + "?>"},
        {"elements named by UTF-8 letters", Repeated("<\xc3\xa9>", 60000)},
        {"byte order marks read as spaces in UTF-8",
         "<?xml version=\"1.0\"?><r>" + Repeated("<a><?xml \xef\xbb\xbfversion=\"></a>\" ?>", 40000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(root / "deep.xml", Scrambled(c.text));
        TiXmlDocument refused;
        EXPECT_FALSE(LoadFile(refused, "deep.xml"));
        EXPECT_TRUE(refused.Error());
    }

    // Ordinary depth, self-closing elements, comments and a quoted "/>" or
    // "<" do not count against the limit.
    std::string fine = "<?xml version=\"1.0\"?><!-- <<<< --><r>";
    // Each round adds one real level, giving 201 with the root. Counting the tags inside CDATA as
    // well would add three a round.
    for (int i = 0; i < 200; ++i)
        fine += "<a v=\"/>\" w='<'><b/><![CDATA[<x><y>]]>";
    for (int i = 0; i < 200; ++i)
        fine += "</a>";
    fine += "</r>";
    WriteBytes(root / "fine.xml", Scrambled(fine));
    TiXmlDocument loaded;
    EXPECT_TRUE(LoadFile(loaded, "fine.xml")) << loaded.ErrorDesc();
}

TEST_F(XmlFileTest, TextThatIsNotCleanUtf8IsRefusedBeforeTheParserReadsIt)
{
    // A cut or broken sequence after a declaration sends the parser past the
    // end of its text (the sanitizers catch the read); a NUL ends its text early.
    const std::string declared = "<?xml version=\"1.0\" ?><a b=\"";
    // Besides sequences cut short, the cases cover an overlong form, a surrogate, a code point
    // above U+10FFFF and a byte UTF-8 never uses. The explicit length of 9 in the last one keeps
    // the text after its NUL, which a plain literal would lose.
    const std::string cases[] = {
        declared + "\xe6",
        "<?xml version=\"1.0\" ?><a>\xe6",
        "<?xml version=\"1.0\" ?><a>\xf0\x9f\x8d",
        declared + "\xe6" + std::string(1, '\0') + "\"/>",
        declared + "\xf0\x9f\"/>",
        "<a>\xc0\xaf</a>",
        "<a>\xed\xa0\x80</a>",
        "<a>\xf4\x90\x80\x80</a>",
        "<a>\xff</a>",
        std::string("<a>x\0</a>", 9),
    };
    for (const std::string& text : cases) {
        // PrintToString escapes the invalid bytes, so the trace stays readable.
        SCOPED_TRACE(::testing::PrintToString(text));
        WriteBytes(root / "bad.xml", Scrambled(text));
        TiXmlDocument refused;
        EXPECT_FALSE(LoadFile(refused, "bad.xml"));
        EXPECT_TRUE(refused.Error());
    }
    // Sequences of two, three and four bytes follow a declaration here, showing that the check
    // accepts complete ones.
    WriteBytes(root / "good.xml", Scrambled(declared + "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x8d\x89\"/>"));
    TiXmlDocument loaded;
    ASSERT_TRUE(LoadFile(loaded, "good.xml")) << loaded.ErrorDesc();
    EXPECT_STREQ(loaded.RootElement()->Attribute("b"), "\xc3\xa9\xe6\x97\xa5\xf0\x9f\x8d\x89");
}

TEST_F(XmlFileTest, AFailedSaveLeavesTheOldFileAndReportsFalse)
{
    // The fixture's mount has to go first; left in place, it could take the write and the save
    // would succeed.
    FileSystemList::UnmountAll();
    FileSystemList::Mount(new FailingFileSystem(root.Path()), 0, 0);
    WriteBytes(root / "Save.xml", Scrambled("<old/>"));
    TiXmlDocument document;
    document.Parse("<new><item>a long value that cannot fit</item></new>");
    EXPECT_FALSE(SaveFile(document, "Save.xml"));
    EXPECT_EQ(ReadBytes(root / "Save.xml"), Scrambled("<old/>"));
    // A count of one rules out both a leftover temporary file and a backup made before the save
    // had succeeded.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.Path()), {}), 1) << "temporary file left";
}

TEST_F(XmlFileTest, ADamagedSaveFallsBackToTheBackup)
{
    TiXmlDocument first, second;
    first.Parse("<save_file><coins>5</coins></save_file>");
    second.Parse("<save_file><coins>9</coins></save_file>");
    ASSERT_TRUE(SaveFile(first, "Save.xml"));
    // The second save moves the first document's contents into Save.xml.bak, which is what the
    // load below falls back on.
    ASSERT_TRUE(SaveFile(second, "Save.xml"));
    // Cuts the main file off inside a tag and leaves the backup untouched.
    WriteBytes(root / "Save.xml", Scrambled("<save_file><coi"));

    TiXmlDocument loaded;
    ASSERT_TRUE(LoadFile(loaded, "Save.xml"));
    // The document keeps the name that was asked for, not the backup's, so saving under its Value
    // would write to the main file.
    EXPECT_STREQ(loaded.Value(), "Save.xml");
    EXPECT_STREQ(loaded.RootElement()->FirstChildElement("coins")->GetText(), "5");
}

}  // namespace
