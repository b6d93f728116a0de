/*
 * Checks loading textures by name from a mounted pack, and the holder that pairs a name with its
 * texture. Setting a name never loads anything: Load must follow before there is a texture to get.
 */
#include "game/shared/NamedTexture.h"

#include "tests/support/MountedPack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NamedTexture, LoadsItsNamedTextureOnceAndCopiesShareIt)
{
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    EXPECT_TRUE(LoadTextureByName("blade"));
    EXPECT_FALSE(LoadTextureByName(nullptr));
    EXPECT_FALSE(LoadTextureByName("no_such_picture"));
    EXPECT_FALSE(LoadTextureByName(std::string(64, 'b').c_str())) << "too long for its name to be kept whole";

    NamedTexture named;
    named.Load();
    EXPECT_EQ(named.GetTexture(), nullptr) << "no name, nothing to load";
    named.SetName("blade");
    EXPECT_EQ(named.GetTexture(), nullptr) << "loaded only when asked";
    named.Load();
    Brimsel::Texture* first = named.GetTexture();
    ASSERT_NE(first, nullptr);
    // A second Load must keep the texture already held, so the pointer stays the same.
    named.Load();
    EXPECT_EQ(named.GetTexture(), first);

    const NamedTexture copy = named;
    EXPECT_EQ(copy.GetTexture(), first);
    EXPECT_STREQ(copy.GetName(), "blade");
    EXPECT_NE(copy.GetName(), named.GetName()) << "a name of its own";

    named.SetName("rave_blade_glow");
    // A new name drops the old texture at once, so the holder never pairs a name with another
    // name's picture.
    EXPECT_EQ(named.GetTexture(), nullptr);
    named.SetName(nullptr);
    EXPECT_EQ(named.GetName(), nullptr);
    EXPECT_EQ(copy.GetTexture(), first) << "the copy keeps its reference";
}

}  // namespace
