/*
 * Checks how BrimselGame splits a version text into three parts, packs them into one number and
 * formats them as a code. A table of texts drives the parameterised test, while a second test
 * covers defaults, oversized numbers and long texts. Both make their own game object, so no state
 * passes between cases.
 */
#include "engine/app/BrimselGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The expected packed number is major * 10000 + minor * 100 + patch: 1.12.3 has the parts 1, 12
// and 30, hence 10000 + 1200 + 30 = 11230.
struct VersionCase {
    const char* text;
    int major;
    int minor;
    int patch;
    int packed;
    const char* code;
};

class VersionParsing : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionParsing, GivesPartsPackedNumberAndCode)
{
    const VersionCase& c = GetParam();
    Brimsel::BrimselGame game;
    game.SetVersion(c.text);
    EXPECT_EQ(game.GetVersionMajor(), c.major);
    EXPECT_EQ(game.GetVersionMinor(), c.minor);
    EXPECT_EQ(game.GetVersionPatch(), c.patch);
    EXPECT_EQ(game.GetPackedVersion(), c.packed);
    EXPECT_STREQ(game.GetVersionCode(), c.code);
    // A null text must read back as an empty string, not as null.
    EXPECT_STREQ(game.GetVersion(), c.text ? c.text : "");
    EXPECT_STREQ(game.GetPlatform(), "PC");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VersionParsing,
    ::testing::Values(
        VersionCase{"1.6.1", 1, 60, 10, 16010, "0001.60.10"}, VersionCase{"1.6.10", 1, 60, 10, 16010, "0001.60.10"},
        VersionCase{"1.60.10", 1, 60, 10, 16010, "0001.60.10"}, VersionCase{"1.12.3", 1, 12, 30, 11230, "0001.12.30"},
        VersionCase{"1.0.0", 1, 0, 0, 10000, "0001.00.00"}, VersionCase{"2.5", 2, 50, 0, 25000, "0002.50.00"},
        VersionCase{"7", 7, 0, 0, 70000, "0007.00.00"}, VersionCase{"", 0, 0, 0, 0, "0000.00.00"},
        VersionCase{"abc", 0, 0, 0, 0, "0000.00.00"}, VersionCase{" 3.x", 3, 0, 0, 30000, "0003.00.00"},
        VersionCase{"1.2.3.4", 1, 20, 3, 12003, "0001.20.03"}, VersionCase{"-1.1.1", -1, 10, 10, -8990, "-001.10.10"},
        VersionCase{nullptr, 0, 0, 0, 0, "0000.00.00"}),
    [](const ::testing::TestParamInfo<VersionCase>& param) { return "case" + std::to_string(param.index); });

TEST(BrimselGame, ConstructionSetsDefaultsAndHugePartsDoNotOverflow)
{
    Brimsel::BrimselGame game;
    EXPECT_STREQ(game.GetVersion(), "1.0.0");
    EXPECT_EQ(game.GetPackedVersion(), 10000);
    EXPECT_STREQ(game.GetLocale(), "en");
    EXPECT_FALSE(game.GetCommandLineFlag());

    // Parts beyond the range of int must stop at its maximum.
    game.SetVersion("99999999999999.99999999999.9");
    EXPECT_EQ(game.GetVersionMajor(), 2147483647);
    EXPECT_EQ(game.GetVersionMinor(), 2147483647);
    EXPECT_EQ(game.GetVersionPatch(), 90);

    // Of the 200 characters, 63 must remain.
    const std::string longText(200, '1');
    game.SetVersion(longText.c_str());
    EXPECT_EQ(std::string(game.GetVersion()).size(), 63u);

    game.SetLocale("fr");
    EXPECT_STREQ(game.GetLocale(), "fr");
}

}  // namespace
