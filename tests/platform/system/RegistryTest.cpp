/*
 * Exercises the registry store from three sides: text parsed straight into it, a file it loads,
 * and the process-wide registry that code reads through GetRegistry. The process-wide one takes
 * its content from the file named by ZESTREL_REGISTRY until SetRegistry puts another store before
 * it. Get reports presence by its return value and hands the text back through its last argument.
 */
#include "platform/system/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

const char* const kKey = "HKEY_LOCAL_MACHINE\\Software\\Tarnwell Studios\\Zestrel";

TEST(RegistryTest, ParsesSectionsAndValuesIgnoringCase)
{
    Platform::RegistryStore store;
    // Only the ends of a name or value are trimmed: the space inside "game data" has to survive.
    store.Parse("; written by the build\r\n"
                "[HKEY_LOCAL_MACHINE\\Software\\Other]\n"
                "InstallFolder=/elsewhere\n"
                "[hkey_local_machine\\software\\tarnwell studios\\zestrel]\r\n"
                "  InstallFolder = /opt/zestrel/game data  \r\n"
                "not a value line\n"
                "Empty=\n");
    std::string value;
    ASSERT_TRUE(store.Get(kKey, "installfolder", value));
    EXPECT_EQ(value, "/opt/zestrel/game data");
    // An empty value still counts as present, and it overwrites the path left in value by the
    // lookup before.
    ASSERT_TRUE(store.Get(kKey, "Empty", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(store.Get(kKey, "Missing", value));
    // The parent of a stored key finds nothing, so the whole key path must match.
    EXPECT_FALSE(store.Get("HKEY_LOCAL_MACHINE\\Software", "InstallFolder", value));
}

TEST(RegistryTest, ReadsTheFileNamedByTheEnvironmentAndTestsCanReplaceIt)
{
    const TempFolder folder;
    const std::string path = folder / "registry.ini";
    std::ofstream(path) << "[" << kKey << "]\nInstallFolder=/from/file\n";
    const ScopedEnv registry("ZESTREL_REGISTRY", path);
    std::string value;
    ASSERT_TRUE(Platform::GetRegistry().Get(kKey, "InstallFolder", value));
    EXPECT_EQ(value, "/from/file");

    Platform::RegistryStore filled;
    filled.Set(kKey, "InstallFolder", "/from/test");
    // The registry gets a pointer to a local store, so it has to be cleared again before filled
    // goes out of scope.
    Platform::SetRegistry(&filled);
    ASSERT_TRUE(Platform::GetRegistry().Get(kKey, "InstallFolder", value));
    EXPECT_EQ(value, "/from/test");
    Platform::SetRegistry(nullptr);
    ASSERT_TRUE(Platform::GetRegistry().Get(kKey, "InstallFolder", value));
    EXPECT_EQ(value, "/from/file");
}

TEST(RegistryTest, AMissingFileLeavesAnEmptyStore)
{
    Platform::RegistryStore store;
    // Set beforehand so that the failed load can be seen to drop old values.
    store.Set(kKey, "InstallFolder", "/x");
    EXPECT_FALSE(store.LoadFile("/nonexistent/registry.ini"));
    std::string value;
    EXPECT_FALSE(store.Get(kKey, "InstallFolder", value));
}

}  // namespace
