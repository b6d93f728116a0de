/*
 * Checks how a texture name is turned into a path for the current language, against a small folder
 * tree built on disk and mounted as the game's file system. The lookup reads the language from the
 * shared globals, so each case sets it before asking. A name found nowhere, or a null one, gives
 * an empty path and a null texture.
 */
#include "game/app/LocalisedTexture.h"

#include "engine/resources/Texture.h"

#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "game/app/GameGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

TEST(LocalisedTexture, LanguageFolderFirstThenThePlainFolder)
{
    // The process id keeps test programs running at the same time out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("zestrel-localised-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "textures" / "de");
    std::ofstream(root / "textures" / "both.tex") << "x";
    std::ofstream(root / "textures" / "de" / "both.tex") << "x";
    std::ofstream(root / "textures" / "plain.tex") << "x";
    FileSystemList::UnmountAll();
    auto* fs = new Brimsel::FileSystem_Direct();
    fs->SetRoot(root.c_str(), true);
    FileSystemList::Mount(fs, 0, 0);

    struct Case {
        std::uint8_t language;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {4, "both.tex", "textures/de/both.tex"},
        {4, "plain.tex", "textures/plain.tex"},     // no German copy
        {1, "both.tex", "textures/both.tex"},       // British English never looks in a folder
        {2, "both.tex", "textures/both.tex"},       // no French copy
        {4, "missing.tex", ""},
    };
    for (const Case& c : cases) {
        g_globals.language = c.language;
        EXPECT_EQ(LocalisedTexturePath(c.name), c.expected) << int(c.language) << " " << c.name;
    }
    EXPECT_EQ(LocalisedTexturePath(nullptr), "");
    EXPECT_EQ(LoadLocalisedTexture("missing.tex").Get(), nullptr);

    // Language and mounts are shared by the whole program, so both are reset before the folder
    // goes.
    g_globals.language = 0;
    FileSystemList::UnmountAll();
    std::filesystem::remove_all(root);
}

}  // namespace
