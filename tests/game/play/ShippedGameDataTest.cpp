/*
 * Loads the shipped wave, particle and fruit files through the game's own loaders and compares the
 * result with what the code relies on. Types named in the waves are checked against a fixed list
 * of words, and effects are looked up by the hash of their names, so a misspelt entry fails here.
 * Many counts are exact: adding a wave, an override, a template or an emitter to the data means
 * changing the numbers here too.
 */
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/particles/ParticleDefinitions.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"

#include "engine/core/NameHash.h"
#include "engine/files/ScrambleTable.h"
#include "engine/files/XmlFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace {

// The pack's sources in clear, mounted as the archive would show them.
class ShippedGameDataTest : public ::testing::Test {
protected:
    // Both members last for one whole test, so the setting and the mounted folder cover every load
    // in it.
    ScopedXmlScrambling m_scrambling{false};
    MountedFolder m_mounted{ZESTREL_DATA_DIR "/fruit"};
};

// Every type a shipped spawn, choice or override names is a fruit of the
// stand-in list or a word the throw code knows.
bool IsKnownType(const std::string& name)
{
    // The match is exact, including upper and lower case. A new fruit used by the wave files has
    // to be added here as well.
    static const std::set<std::string> known = {"watermelon", "apple_red",  "banana",       "pineapple", "plum",
                                                "strawberry", "mango",      "passionfruit", "bomb",      "random",
                                                "1fruit",     "frostberry", "sunberry"};
    return known.count(name) != 0;
}

TEST_F(ShippedGameDataTest, WaveFilesLoadWithTheirWavesAndOverrides)
{
    WaveManager manager;
    manager.Load();

    // Both arrays are indexed by the mode number, so they need one entry for each mode, in that
    // order: mode 0 has 9 waves and 1 override, mode 3 has 6 waves and none.
    const std::size_t waveCounts[] = {9, 9, 7, 6};
    const std::size_t overrideCounts[] = {1, 1, 4, 0};
    for (int mode = 0; mode < WaveManager::kModeCount; ++mode) {
        // ZEN throws no bombs, and ARCADE would only draw a banana again.
        auto checkType = [mode](const std::string& type) {
            // EXPECT rather than ASSERT, so one run lists every wrong name instead of stopping at
            // the first.
            EXPECT_TRUE(IsKnownType(type)) << type;
            EXPECT_FALSE(mode == GameMode::ZEN && type == "bomb");
            EXPECT_FALSE(mode == GameMode::ARCADE && type == "banana");
        };
        const auto& waves = manager.m_waves[mode];
        // Has to stop the test on a mismatch, since back() below must not be called on an empty
        // list.
        ASSERT_EQ(waves.size(), waveCounts[mode]) << WaveManager::kWaveFiles[mode];
        EXPECT_EQ(manager.m_overrides[mode].size(), overrideCounts[mode]) << WaveManager::kWaveFiles[mode];
        // The last wave has no end, so a mode cannot run out of waves however long a round lasts.
        EXPECT_EQ(waves.back()->until, WaveInfo::kUntilForever);
        for (const auto& wave : waves) {
            EXPECT_FALSE(wave->spawns.empty()) << "wave " << wave->index << " of mode " << mode;
            for (const Spawn& spawn : wave->spawns) {
                for (const std::string& type : spawn.types)
                    checkType(type);
            }
            // A wave names types in two places, in its spawns and in this list of choices, and a
            // wrong name in either would reach the throw code.
            for (const std::string& type : wave->chooseFrom)
                checkType(type);
        }
        for (const OverideProbability& o : manager.m_overrides[mode]) {
            for (const std::string& type : o.types)
                checkType(type);
        }
    }

    const WaveInfo& opening = *manager.m_waves[GameMode::CLASSIC][0];
    EXPECT_EQ(opening.waveNo, 0);
    EXPECT_EQ(opening.until, 2);
    EXPECT_EQ(opening.chooseFromCount, 4);
    EXPECT_FLOAT_EQ(opening.delay, 0.0f);  // it waits after itself instead
    EXPECT_FLOAT_EQ(manager.m_globalDtMax[GameMode::CLASSIC], 1.3f);
    EXPECT_EQ(manager.m_waves[GameMode::ARCADE][0]->waveNo, -1);
    EXPECT_FLOAT_EQ(manager.m_defaults[GameMode::ARCADE].speedLoss, 2.5f);
    EXPECT_EQ(manager.m_overrides[GameMode::ARCADE][0].allowances.size(), 3u);
    EXPECT_EQ(manager.m_coinChances[GameMode::CASINO].count, 3);
    ASSERT_NE(manager.m_waves[GameMode::CASINO].back()->coinChances, nullptr);

    ASSERT_EQ(manager.m_globalProbabilities.size(), 2u);
    // The mask has one bit for each mode, bit n for mode n, so a mode numbered 2 would add 4. The
    // first entry covers two modes and the second ZEN alone; neither has the bit of ARCADE.
    EXPECT_EQ(manager.m_globalProbabilities[0]->modeMask, (1 << GameMode::CLASSIC) | (1 << GameMode::CASINO));
    EXPECT_EQ(manager.m_globalProbabilities[0]->total, 100);
    EXPECT_EQ(manager.m_globalProbabilities[1]->modeMask, 1 << GameMode::ZEN);
    for (const auto& g : manager.m_globalProbabilities) {
        for (const FruitChance& entry : g->entries)
            EXPECT_TRUE(IsKnownType(entry.type)) << entry.type;
    }
}

TEST_F(ShippedGameDataTest, ParticleFileHasEveryEffectTheGameCreates)
{
    ParticleDefinitions definitions;
    definitions.Load();
    EXPECT_EQ(definitions.templates.size(), 89u);
    EXPECT_EQ(definitions.emitters.size(), 86u);

    // The game asks for these effects by name, so the compiler cannot notice one that is missing
    // from the file; an effect newly used in code belongs in this list.
    const char* effects[] = {"bomb_smoke",       "purple_bomb_smoke", "bomb_blast",         "coin_fly",
                             "coin_collect",     "crit_hit",          "crit_hit_stars",     "fruit_flight",
                             "scorex2_trail",    "confetti",          "arcade_confetti",    "bonus_star_impact",
                             "bonus_star_trail", "bonus_mode_fx_red", "bonus_mode_fx_blue", "impact_fx",
                             "blade_sparks",     "blade_stars",       "blade_contact",      "blade_release",
                             "freeze_mist",      "overtime_sparkle",  "frenzy_sparks"};
    for (const char* name : effects)
        EXPECT_TRUE(definitions.HasEmitterTemplate(HashNameLower(name))) << name;

    // Each fruit of the shipped list, by the names its cut and flight ask for:
    // without them it splats with no juice burst.
    TiXmlDocument fruitList;
    ASSERT_TRUE(LoadFile(fruitList, "xml/fruitlist.xml"));
    // The fruit table is global, so an earlier one is unloaded before reading, and this one again
    // after the loop so that it does not reach other tests.
    UnloadFruitResources();
    ReadFruitDefinitions(fruitList);
    ASSERT_GT(GetFruitCount(), 0);
    for (const FruitInfo& info : GetFruitTable()) {
        // Pairs each hash with the suffix for the failure message: a missing trail of a fruit
        // called mango is reported as mango_trail.
        const std::pair<const char*, std::uint32_t> perFruit[] = {
            {"", info.nameHash}, {"_trail", info.trailEmitterHash}, {"_sliced", info.slicedEmitterHash}};
        for (const auto& [suffix, hash] : perFruit)
            EXPECT_TRUE(definitions.HasEmitterTemplate(hash)) << info.name << suffix;
    }
    UnloadFruitResources();

    // Every set found its template, so none was dropped.
    const EmitterTemplate* crit = definitions.FindEmitter(HashNameLower("crit_hit"));
    ASSERT_NE(crit, nullptr);
    EXPECT_EQ(crit->sets.size(), 3u);
    const EmitterTemplate* smoke = definitions.FindEmitter(HashNameLower("bomb_smoke"));
    ASSERT_NE(smoke, nullptr);
    ASSERT_EQ(smoke->sets.size(), 2u);
    EXPECT_FLOAT_EQ(smoke->life, 0.0f);
    EXPECT_FLOAT_EQ(smoke->sets[0].perSec, 40.0f);
    // A set refers to its template by index, so the name check below shows that the index leads to
    // the right entry. The ASSERT on the number of sets guards the access to sets[0].
    const ParticleTemplate& spark = definitions.templates[smoke->sets[0].templateIndex];
    EXPECT_EQ(spark.nameHash, HashNameLower("fuse_spark"));
    EXPECT_EQ(spark.colourStartMax, (ParticleColour{255, 255, 164, 255}));
    EXPECT_EQ(spark.dstBlend, kBlendOne);
    EXPECT_EQ(spark.textureFile, "particles/spark.tex");
    // The comparison is strict, so a template with a life of 0 fails just like one with a negative
    // life.
    for (const ParticleTemplate& t : definitions.templates)
        EXPECT_GT(t.life, 0.0f);
}

}  // namespace
