/*
 * Drives SystemSettings through a real file on disk: tests save or write the settings, load them
 * into a fresh object and compare the fields. SetUp mounts a file system, builds the path and
 * deletes leftovers, so each test starts without a settings file. Whether a stored mode is
 * accepted depends on OfferedModes, which lists three fixed modes. The last test needs no file and
 * covers how a language is picked from the user's locale.
 */
#include "game/progress/settings/SystemSettings.h"

#include "engine/files/FileSystem_Direct.h"
#include "engine/files/XmlFile.h"
#include "engine/render/DisplayManager.h"
#include "game/progress/save/SavePath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A display offering a fixed list of modes, its desktop the first.
class OfferedModes : public Brimsel::DisplayManager {
public:
    bool IsDisplayModeSupported(const Brimsel::DisplayMode& mode) override
    {
        // Whole modes are compared, so 1280x800 at 59 Hz is refused although the same size at 60
        // Hz is offered.
        return std::find(modes.begin(), modes.end(), mode) != modes.end();
    }
    // front() needs at least one entry, so a test that edits the list must not leave it empty.
    Brimsel::DisplayMode GetDefaultDisplayMode() const override { return modes.front(); }

    std::vector<Brimsel::DisplayMode> modes = {{1920, 1080, 32, 60}, {1280, 800, 32, 60}, {800, 600, 16, 75}};
};

class SystemSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* direct = new Brimsel::FileSystem_Direct;
        // The failed write test passes true here instead, which makes saving fail.
        direct->SetRoot(nullptr, false);
        FileSystemList::Mount(direct, 0, 0);
        ASSERT_TRUE(BuildSavePath(SystemSettings::kFileName, path));
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The empty suffix stands for the settings file itself, whose old values would otherwise
        // replace the defaults. A stale .corrupt copy could satisfy the damaged file test on its
        // own.
        for (const char* suffix : {"", ".bak", ".corrupt"})
            std::filesystem::remove(path + suffix);
    }

    // Parses the text first, so a typo in a test's XML fails here and is not mistaken for a
    // loading result, then stores it through the same SaveFile that the tests' read-back relies
    // on.
    void WriteSettings(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ASSERT_FALSE(document.Error()) << xml;
        ASSERT_TRUE(SaveFile(document, path.c_str()));
    }

    SystemSettings Loaded()
    {
        SystemSettings settings(display);
        settings.Load();
        return settings;
    }

    // Members are constructed before SetUp runs, so scrambling and the mount scope are in place
    // before anything is mounted or written.
    ScopedXmlScrambling scrambling{true};
    MountedListScope scope;
    OfferedModes display;
    std::string path;
};

}  // namespace

TEST_F(SystemSettingsTest, DefaultsAreTheDesktopInFullScreen4To3)
{
    const SystemSettings settings = Loaded();
    EXPECT_EQ(settings.m_width, 1920);
    EXPECT_EQ(settings.m_height, 1080);
    EXPECT_EQ(settings.m_bpp, 32);
    EXPECT_EQ(settings.m_hz, 60);
    EXPECT_TRUE(settings.m_fullscreen);
    EXPECT_FALSE(settings.m_widescreen);
    // -1 means no language has been chosen yet; ChooseLanguage replaces it.
    EXPECT_EQ(settings.m_language, -1);
}

TEST_F(SystemSettingsTest, AnOfferedModeAndTheFlagsSurviveASaveAndALoad)
{
    // 800x600, 16 bits at 75 Hz is the third offered mode. A mode outside the list would come back
    // from Load as the 1920x1080 desktop.
    SystemSettings settings(display);
    settings.m_width = 800;
    settings.m_height = 600;
    settings.m_bpp = 16;
    settings.m_hz = 75;
    settings.m_fullscreen = false;
    settings.m_widescreen = true;
    settings.m_language = 1;
    ASSERT_TRUE(settings.Save("1.6.1"));
    EXPECT_EQ(ReadBytes(path).find("display"), std::string::npos);  // scrambled on disk

    TiXmlDocument document;
    // LoadFile undoes the scrambling, so the elements can be checked by name although the raw
    // bytes do not show them.
    ASSERT_TRUE(LoadFile(document, path.c_str()));
    const TiXmlElement* root = document.RootElement();
    EXPECT_STREQ(root->Value(), "save_file");
    EXPECT_STREQ(root->Attribute("version"), "1.6.1");
    EXPECT_STREQ(root->FirstChildElement("display")->Attribute("fullscreen"), "0");
    EXPECT_STREQ(root->FirstChildElement("display")->Attribute("widescreen"), "1");
    EXPECT_STREQ(root->FirstChildElement("locale")->Attribute("language"), "1");

    const SystemSettings loaded = Loaded();
    EXPECT_EQ(loaded.m_width, 800);
    EXPECT_EQ(loaded.m_hz, 75);
    EXPECT_FALSE(loaded.m_fullscreen);
    EXPECT_TRUE(loaded.m_widescreen);
    EXPECT_EQ(loaded.m_language, 1);
}

TEST_F(SystemSettingsTest, StoredModesAreKeptOnlyWhenOfferedExactly)
{
    struct Case {
        const char* what;
        const char* body;
        // Width and refresh rate are enough to tell which mode was taken, as the three offered
        // widths all differ.
        std::uint16_t width;
        std::uint16_t hz;
        bool fullscreen;
        bool widescreen;
        // A stored number is brought into the range 0 to 1, so -1 becomes 0 and 5 becomes 1.
        // Unreadable text, or no locale element, leaves -1.
        std::int32_t language;
    };
    // One mismatch rejects the whole mode but not the flags: with 59 Hz the desktop's 1920 and 60
    // return, yet fullscreen="0" still counts. A missing flag keeps its default, and
    // widescreen="7" reads as true. A display element is found even inside another element.
    const Case cases[] = {
        {"an offered mode", R"(<display width="1280" height="800" bpp="32" hz="60" fullscreen="0" widescreen="1"/>)",
         1280, 60, false, true, -1},
        {"another refresh rate", R"(<display width="1280" height="800" bpp="32" hz="59" fullscreen="0"/>)", 1920, 60,
         false, false, -1},
        {"a width past 16 bits", R"(<display width="70000" height="800" bpp="32" hz="60" widescreen="7"/>)", 1920, 60,
         true, true, -1},
        {"no display element", R"(<locale language="-1"/>)", 1920, 60, true, false, 0},
        {"a language past French", R"(<locale language="5"/>)", 1920, 60, true, false, 1},
        {"an unreadable language", R"(<locale language="klingon"/>)", 1920, 60, true, false, -1},
        {"nested deeper", R"(<wrap><display width="800" height="600" bpp="16" hz="75"/></wrap>)", 800, 75, true, false,
         -1},
    };
    for (const Case& c : cases) {
        WriteSettings(std::string("<save_file version=\"1.6.1\">") + c.body + "</save_file>");
        const SystemSettings settings = Loaded();
        EXPECT_EQ(settings.m_width, c.width) << c.what;
        EXPECT_EQ(settings.m_hz, c.hz) << c.what;
        EXPECT_EQ(settings.m_fullscreen, c.fullscreen) << c.what;
        EXPECT_EQ(settings.m_widescreen, c.widescreen) << c.what;
        EXPECT_EQ(settings.m_language, c.language) << c.what;
    }
}

TEST_F(SystemSettingsTest, ADamagedFileLeavesTheDefaultsAndIsKeptAside)
{
    // Written as raw bytes, since WriteSettings would refuse XML that breaks off in the middle of
    // an attribute.
    WriteBytes(path, "<save_file><display width=");
    const SystemSettings settings = Loaded();
    EXPECT_EQ(settings.m_width, 1920);
    EXPECT_TRUE(settings.m_fullscreen);
    EXPECT_EQ(ReadBytes(path + ".corrupt"), "<save_file><display width=");
}

TEST_F(SystemSettingsTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    SystemSettings settings(display);
    settings.m_language = 1;
    ASSERT_TRUE(settings.Save("1.6.1"));
    const std::string stored = ReadBytes(path);
    FileSystemList::UnmountAll();
    auto* readOnly = new Brimsel::FileSystem_Direct;
    readOnly->SetRoot(nullptr, true);
    FileSystemList::Mount(readOnly, 0, 0);
    // Differs from the stored 1, so a write that got through would show up in both checks below.
    settings.m_language = 0;
    EXPECT_FALSE(settings.Save("1.6.1"));
    EXPECT_EQ(ReadBytes(path), stored);
    EXPECT_EQ(Loaded().m_language, 1);
}

TEST_F(SystemSettingsTest, TheLanguageFollowsTheUserUntilChosen)
{
    SystemSettings settings(display);
    // The result is not the stored value: French is stored as 1 and returns 2, the other choice is
    // stored as 0 and returns 0. The argument counts only while m_language is -1.
    EXPECT_EQ(settings.ChooseLanguage(true), 2);
    EXPECT_EQ(settings.m_language, 1);
    EXPECT_EQ(settings.ChooseLanguage(false), 2);  // chosen now, kept
    settings.m_language = -1;
    EXPECT_EQ(settings.ChooseLanguage(false), 0);
    EXPECT_EQ(settings.m_language, 0);

    struct Case {
        const char* name;
        bool french;
    };
    // "fr" must end the name or be followed by a separator such as _ or -, so "fry_NL" does not
    // match despite its first two letters.
    const Case names[] = {{"fr_FR.UTF-8", true}, {"fr", true},     {"fr_CA", true}, {"fr-BE", true},
                          {"fry_NL", false},     {"en_US", false}, {"C", false},    {"", false}};
    for (const Case& c : names)
        EXPECT_EQ(SystemSettings::IsFrenchLocaleName(c.name), c.french) << c.name;
    EXPECT_FALSE(SystemSettings::IsFrenchLocaleName(nullptr));

    ScopedEnv all("LC_ALL", std::nullopt);
    // An empty LC_MESSAGES does not decide the matter, so LANG does. Once LC_ALL is set below, it
    // wins over the French LANG.
    ScopedEnv messages("LC_MESSAGES", "");
    ScopedEnv lang("LANG", "fr_BE.UTF-8");
    EXPECT_TRUE(SystemSettings::IsUserLocaleFrench());
    ScopedEnv allEnglish("LC_ALL", "en_GB.UTF-8");
    EXPECT_FALSE(SystemSettings::IsUserLocaleFrench());
}
