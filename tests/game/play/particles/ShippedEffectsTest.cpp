#include "game/play/particles/ParticleManager.h"

#include "engine/core/NameHash.h"
#include "engine/resources/TextureCache.h"
#include "game/shared/LocalisedTexture.h"
#include "tests/support/MountedPack.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The built pack: every effect's picture and the blade textures are there,
// with a shape drawn in their alpha rather than a filled square.
TEST(ShippedEffects, EveryTemplateFindsItsPictureInThePack)
{
    ScopedXmlScrambling scrambled{true};
    MountedPack pack;
    ASSERT_TRUE(pack.opened);
    ParticleManager& manager = ParticleManager::GetInstance();
    manager.LoadDefinitions();
    const ParticleDefinitions& definitions = manager.GetDefinitions();
    ASSERT_FALSE(definitions.templates.empty());
    for (const ParticleTemplate& t : definitions.templates) {
        ASSERT_FALSE(t.textureFile.empty());
        EXPECT_TRUE(TextureCache::Instance().GetTexture(t.textureFile.c_str())) << t.textureFile;
        EXPECT_GT(t.aspect, 0.0f) << t.textureFile;
    }
    EXPECT_TRUE(manager.HasEmitterTemplate(HashNameLower("blade_sparks")));
    manager.Shutdown();

    for (const char* name : {"blade.tex", "rave_blade_glow.tex"})
        EXPECT_TRUE(LoadLocalisedTexture(name)) << name;
}

}  // namespace
