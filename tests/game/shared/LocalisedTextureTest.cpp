/*
 * Checks which file a texture name resolves to in each language, using a temporary folder mounted
 * as game data. A name found nowhere gives an empty path and no texture.
 */
#include "game/shared/LocalisedTexture.h"

#include "engine/render/Texture.h"

#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LocalisedTexture, LanguageFolderFirstThenThePlainFolder)
{
    // Holds the current language, since the loop below overwrites it.
    const ScopedValue<std::uint8_t> language(g_globals.language);
    const TempFolder root;
    for (const char* name : {"textures/both.tex", "textures/de/both.tex", "textures/plain.tex"})
        WriteBytes(root / name, "x");
    // Declared after the folder, so it is destroyed first and the mount ends while the folder
    // still exists.
    const MountedFolder mounted(root.Path());

    struct Case {
        std::uint8_t language;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {4, "both.tex", "textures/de/both.tex"},
        {4, "plain.tex", "textures/plain.tex"},  // no German copy
        {1, "both.tex", "textures/both.tex"},  // British English never looks in a folder
        {2, "both.tex", "textures/both.tex"},  // no French copy
        {4, "missing.tex", ""},
    };
    for (const Case& c : cases) {
        g_globals.language = c.language;
        EXPECT_EQ(LocalisedTexturePath(c.name), c.expected) << int(c.language) << " " << c.name;
    }
    // A null name is answered like one that is not found.
    EXPECT_EQ(LocalisedTexturePath(nullptr), "");
    EXPECT_EQ(LoadLocalisedTexture("missing.tex").Get(), nullptr);
}

}  // namespace
