// The fruit the data pack ships, read back through the game's own loaders
// from the built pack.
#include "engine/core/NameHash.h"
#include "engine/text/StringTableFileReader.h"
#include "engine/text/StringTables.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/slicing/ComboPraise.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"
#include "tests/support/MountedPack.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the real data from the mounted pack for each test. If the pack does not open, the ASSERT
// in SetUp keeps the test body from running. TearDown comes before the members are destroyed, so
// the fruit and string tables are unloaded while the pack is still mounted, and the globals are
// put back last.
class ShippedFruit : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pack.opened);
        // Fruit left by an earlier test would turn the next LoadFruitDefinitions into a call that
        // does nothing.
        UnloadFruitResources();
    }
    void TearDown() override
    {
        UnloadFruitResources();
        UnloadStringTables();
    }
    ScopedValue<GameGlobals> m_globals{g_globals};
    ScopedXmlScrambling m_scrambled{true};
    MountedPack m_pack;
};

TEST_F(ShippedFruit, TheListHasEveryFruitTheGameNamesWithItsModelsPicturesAndFacts)
{
    // The whole list is checked once per language, because the facts and some pictures depend on
    // it.
    for (int language : {0, 2}) {
        SCOPED_TRACE(language);
        UnloadFruitResources();
        // The string tables go in before the fruit, so that the facts can be found in the chosen
        // language.
        LoadStringTables(language, ReadStringTableFile);
        ASSERT_TRUE(LoadFruitDefinitions());
        for (const char* name :
             {"apple", "apple_red", "orange", "pineapple", "black_pineapple", "watermelon", "kiwi", "mango",
              "strawberry", "pear", "banana", "banana_locked", "plum", "lime", "lemon", "coconut", "passionfruit"})
            EXPECT_GE(FindFruitIndex(name), 0) << name;
        ASSERT_GE(GetFruitCount(), 4);
        bool ultraRare = false;
        bool power = false;
        bool coins = false;
        for (int i = 0; i < GetFruitCount(); ++i) {
            const FruitInfo& info = *GetFruitInfo(i);
            SCOPED_TRACE(info.name);
            // These three flags gather over the whole list: at least one fruit has to fit each,
            // not every one. A rare fruit with chance 0 would never be drawn, so it does not
            // count.
            ultraRare = ultraRare || (info.score == 50 && info.chance > 0);
            // The pointer is tested first, since a fruit without powers has no entry 0 to read.
            power =
                power || (info.powers && info.scoreless && info.powers->GetEntry(0).value == HashNameLower("freeze"));
            coins = coins || info.coinsMax > 0;
            EXPECT_GT(info.hitInfluence, 0.0f) << "menu buttons need fruit that react to a cut";
            EXPECT_NE(info.colour.GetAlpha(), 0u);
            const FruitModelSet& models = *GetFruitModels(i);
            EXPECT_TRUE(models.piece1 && models.piece2 && models.single && models.outline);
            EXPECT_TRUE(info.hudTexture);
            EXPECT_TRUE(info.zenTexture);
            ASSERT_GE(info.factCount, 1);
            for (const std::string& fact : info.facts)
                EXPECT_NE(fact, kStringNotFound);
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix.
            EXPECT_EQ(info.impactSounds[0].cueName.rfind("Impact-", 0), 0u);
        }
        EXPECT_TRUE(ultraRare);
        EXPECT_TRUE(power);
        EXPECT_TRUE(coins);
        EXPECT_TRUE(GetSliceEffectMesh(0) && GetSliceEffectMesh(1));
        EXPECT_TRUE(GetFruitShadowTexture() != nullptr);
        EXPECT_FLOAT_EQ(g_globals.bombCollision, 60.0f);
    }
}

TEST_F(ShippedFruit, EveryPopupStarAndPlayFieldPictureIsInThePack)
{
    for (const char* name : {"white_splash.tex", "bomb_explode.tex", "minus_10.tex", "flash.tex", "critical.tex",
                             "ultra_rare_plus_50.tex", "hud_cross.tex", "fruit_shadow.tex"})
        EXPECT_TRUE(LoadLocalisedTexture(name)) << name;
    // Builds combo_3.tex to combo_10.tex; a combo starts at three fruit, so there is no picture
    // for less.
    for (int count = 3; count <= 10; ++count) {
        const std::string name = "combo_" + std::to_string(count) + ".tex";
        EXPECT_TRUE(LoadLocalisedTexture(name.c_str())) << name;
    }
    for (int award = 0; award < kComboAwardCount; ++award) {
        const char* const* names = nullptr;
        // The call points names at a list and returns its length. With a length of 0 the loop is
        // skipped and names is never read, even if it is still null.
        const int count = GetComboAwardTextureNames(award, &names);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(LoadLocalisedTexture(names[i])) << names[i];
    }
}

}  // namespace
