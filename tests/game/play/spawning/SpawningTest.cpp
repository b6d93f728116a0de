/*
 * Feeds small wave files to a WaveManager and checks the throws that come out. A file is read,
 * Reset starts the game and one Step throws the wave, whose delay of 0 lets everything leave at
 * once. RecordingWaveWorld takes the place of the playing field and keeps each launch in m_fruit
 * or m_bombs, which the tests count and inspect. Fruit are told apart by id: 0 apple, 1 banana, 2
 * mango, 3 plum.
 */
#include "game/play/waves/WaveManager.h"

#include "engine/core/NameHash.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "tests/game/play/waves/RecordingWaveWorld.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <set>
#include <string>

namespace {

// The globals are pointed at this fixture's own save data, so counters written during a test stay
// in m_save.
class SpawningTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so m_globals has taken in g_globals before
    // the changes below.
    SpawningTest()
    {
        g_globals.saveData = &m_save;
        g_globals.gameMode = GameMode::CLASSIC;
        g_globals.menuSlide = 0.0f;
        m_manager.SetWorld(&m_world);
    }

    // A CLASSIC game of the one wave made of spawn, thrown in full.
    void ThrowWave(const std::string& spawn, const std::string& extra = "")
    {
        TiXmlDocument document;
        document.Parse(("<waveManagerFile><WaveInfo>" + spawn + "<NextWaveDelay delay='0' /></WaveInfo>" + extra +
                        "</waveManagerFile>")
                           .c_str());
        // A failed ASSERT returns from this helper only; the calling test goes on and then fails
        // on its own counts.
        ASSERT_FALSE(document.Error());
        m_manager.ReadWaveFile(GameMode::CLASSIC, document);
        // The order matters: the file fills the wave lists, Reset starts a game on them, and Step
        // makes the throws.
        m_manager.Reset(true);
        m_manager.Step(0, WaveManager::kStep);
    }

    Spawn MakeSpawn(float min, float max, float maxInc)
    {
        Spawn spawn;
        spawn.min = min;
        spawn.max = max;
        spawn.maxInc = maxInc;
        return spawn;
    }

    // Declared first and so destroyed last, after the save data and the manager the globals and
    // tests have been using.
    ScopedValue<GameGlobals> m_globals{g_globals};
    SaveData m_save;
    RecordingWaveWorld m_world;
    WaveManager m_manager;
};

TEST_F(SpawningTest, CountsDrawBelowTheMaximumUnlessItIsTheMinimum)
{
    struct Case {
        float min, max, maxInc, played;
        std::set<std::int32_t> allowed;
    };
    // The maximum itself is left out: 2 to 4 gives 2 or 3. In the third case 0.5 * 4 played raises
    // the maximum from 0 to 2, so 0 and 1 can come. Negative ranges give 0.
    const Case cases[] = {
        {2, 2, 0, 1, {2}},
        {2, 4, 0, 1, {2, 3}},
        {0, 0, 0.5f, 4, {0, 1}},
        {-3, -1, 0, 1, {0}},
    };
    for (const Case& c : cases) {
        std::set<std::int32_t> seen;
        GameRandom random(5);
        // The sets must match exactly, so the draws have to be many enough to show each allowed
        // count as well as no other.
        for (int i = 0; i < 200; ++i)
            seen.insert(WaveManager::Count(MakeSpawn(c.min, c.max, c.maxInc), c.played, random));
        EXPECT_EQ(seen, c.allowed) << c.min << ".." << c.max;
    }
}

// Half of a burst at most is bombs: a spawn of bombs and apples with six
// throws throws no more than three bombs, however the draws fall.
TEST_F(SpawningTest, ABurstThrowsAtMostHalfBombs)
{
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // The same manager and world serve all twenty seeds. Wave lists and recorded launches are
        // emptied each time, or the counts would add up over the seeds.
        m_manager.ClearWaveLists();
        m_manager.SetWorld(&m_world);
        m_manager.m_random.Seed(seed);
        m_world.m_bombs.clear();
        m_world.m_fruit.clear();
        ThrowWave("<Spawn type='bomb, apple' min='6' max='6' />");
        EXPECT_LE(m_world.m_bombs.size(), 3u) << "seed " << seed;
        // A bomb refused by the limit is made up for by a fruit, so the burst still has six
        // throws.
        EXPECT_EQ(m_world.m_bombs.size() + m_world.m_fruit.size(), 6u) << "seed " << seed;
    }
}

TEST_F(SpawningTest, ThrowsLeaveFromTheirEdgeOfTheScreen)
{
    const float w = GetVirtualScreenWidth();
    const float h = GetVirtualScreenHeight();
    // The launches are recorded in the order of the spawns, so index 0 is the default bottom edge,
    // 1 the top, 2 the right and 3 the left.
    ThrowWave("<Spawn type='apple' min='1' max='1' />"
              "<Spawn type='apple' min='1' max='1' placement='TOP' velYscale='0' />"
              "<Spawn type='apple' min='1' max='1' placement='RIGHT' />"
              "<Spawn type='apple' min='1' max='1' placement='LEFT' />");
    ASSERT_EQ(m_world.m_fruit.size(), 4u);
    const ThrowLaunch& bottom = m_world.m_fruit[0];
    // Launch heights are whole numbers, cut towards zero: -160.5 would become -160.
    EXPECT_FLOAT_EQ(bottom.position.y, static_cast<float>(static_cast<int>(-h * 0.5f)));
    EXPECT_GT(bottom.velocity.y, 9.0f);
    EXPECT_EQ(bottom.offScreenDirection.y, -1.0f);

    const ThrowLaunch& top = m_world.m_fruit[1];
    EXPECT_FLOAT_EQ(top.position.y, static_cast<float>(static_cast<int>(h * 0.5f)));
    EXPECT_FLOAT_EQ(top.velocity.y, 0.0f) << "dropped with no vertical speed";
    EXPECT_EQ(top.offScreenDirection.y, 1.0f);

    const ThrowLaunch& right = m_world.m_fruit[2];
    EXPECT_NEAR(right.position.x, w * 0.5f, 1.0f);
    // Side throws head inwards: from the right the speed and the nudge are negative, from the left
    // both are positive.
    EXPECT_LT(right.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(right.sidewaysNudge, -0.01f);
    const ThrowLaunch& left = m_world.m_fruit[3];
    EXPECT_NEAR(left.position.x, -w * 0.5f, 1.0f);
    EXPECT_GT(left.velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(left.sidewaysNudge, 0.01f);
    // Gravity points down for all four launches, whichever edge they came from.
    for (const Vector3& gravity : m_world.m_fruitGravity)
        EXPECT_FLOAT_EQ(gravity.y, -1.0f);
}

TEST_F(SpawningTest, FactorsOfZeroStopFruitOrBombs)
{
    TiXmlDocument document;
    document.Parse("<waveManagerFile><WaveInfo><Spawn type='bomb, apple' min='6' max='6' />"
                   "<NextWaveDelay delay='0' /></WaveInfo></waveManagerFile>");
    m_manager.ReadWaveFile(GameMode::CLASSIC, document);

    m_manager.Reset(true);
    // The factor is set between Reset and Step, so it is in force when the burst is thrown.
    m_manager.m_fruitFactor = 0.0f;
    m_manager.Step(0, WaveManager::kStep);
    EXPECT_TRUE(m_world.m_fruit.empty());
    EXPECT_FALSE(m_world.m_bombs.empty());

    // Only the bombs need emptying: the run before has just been shown to throw no fruit.
    m_world.m_bombs.clear();
    m_manager.Reset(true);
    m_manager.m_fruitFactor = 1.0f;
    m_manager.m_bombFactor = 0.0f;
    m_manager.Step(0, WaveManager::kStep);
    EXPECT_TRUE(m_world.m_bombs.empty());
    // At most three of the six throws can be bombs, so at least three fruit remain. The skipped
    // bombs use up their throws, which is why the count may stay below six.
    EXPECT_GE(m_world.m_fruit.size(), 3u) << "skipped bombs still count against the burst";
}

// minWait and maxWait 3: the counter is set to 3 by the first fruit throw,
// counted down 3, 2, 1 by the next ones and the fruit forced at 1, so every
// fourth fruit throw is the forced one.
TEST_F(SpawningTest, AGlobalProbabilityForcesItsFruitEveryFewThrows)
{
    TiXmlDocument probabilities;
    probabilities.Parse("<probabilityFile><globalProbability name='global_mango' mode='CLASSIC' minWait='3'"
                        " maxWait='3'><fruit type='mango' /></globalProbability>"
                        "<globalProbability name='global_zen' mode='ZEN' minWait='1' maxWait='1'>"
                        "<fruit type='plum' /></globalProbability></probabilityFile>");
    // The probabilities have to be known before the wave is thrown, as the counter moves with its
    // throws.
    m_manager.ReadGlobalProbabilities(probabilities);
    ThrowWave("<Spawn type='apple' min='12' max='12' />");
    ASSERT_EQ(m_world.m_fruit.size(), 12u);
    std::string ids;
    // One digit per launch works because the ids here are below ten.
    for (const ThrowLaunch& launch : m_world.m_fruit)
        ids += static_cast<char>('0' + launch.id);
    // The forced mangoes are throws 4, 8 and 12, and these three are the launches the manager
    // watches.
    EXPECT_EQ(ids, "000200020002");
    EXPECT_EQ(m_world.m_watched.size(), 3u);
    EXPECT_EQ(m_save.GetStat(HashNameLower("global_zen")), 0) << "another mode's counter stays";

    // A forced fruit dropped before its throw comes back five throws later.
    m_world.m_watched[0]->OnForcedFruitDropped(0.5f);
    EXPECT_EQ(m_save.GetStat(HashNameLower("global_mango")), 5);
}

// Random fruit draw from the wave's ChooseFrom list once a wave above the
// last list's number names one.
TEST_F(SpawningTest, RandomFruitComeFromTheChosenList)
{
    TiXmlDocument document;
    document.Parse("<waveManagerFile><WaveInfo><Spawn type='apple' /></WaveInfo>"
                   "<WaveInfo waveNo='1'><ChooseFrom types='banana, plum' />"
                   "<Spawn type='random' min='20' max='20' /><NextWaveDelay delay='0' /></WaveInfo>"
                   "</waveManagerFile>");
    m_manager.ReadWaveFile(GameMode::CLASSIC, document);
    m_manager.Reset(true);
    // Moves on from the apple wave to the second one, which holds the list and the random spawn,
    // before the step throws it.
    m_manager.ChooseNextWave(0);
    m_manager.Step(0, WaveManager::kStep);
    ASSERT_EQ(m_world.m_fruit.size(), 20u);
    std::set<std::int32_t> ids;
    for (const ThrowLaunch& launch : m_world.m_fruit)
        ids.insert(launch.id);
    // Both kinds of the list must turn up and nothing else; with twenty throws it is very unlikely
    // that one is missed.
    EXPECT_EQ(ids, (std::set<std::int32_t>{1, 3}));
}

// An override takes random-fruit throws by its chance out of the wave's
// pool; with no power running it is never held back by disableWhenPowered.
TEST_F(SpawningTest, OverridesReplaceRandomFruitByTheirChance)
{
    // The override stands beside the wave in the file, not inside it, so it goes in as the extra
    // text.
    ThrowWave("<Spawn type='random' min='40' max='40' />",
              "<OverideProbability percentageChance='50' types='mango' disableWhenPowered='1.5' />");
    ASSERT_EQ(m_world.m_fruit.size(), 40u);
    int mango = 0;
    for (const ThrowLaunch& launch : m_world.m_fruit)
        mango += launch.id == 2 ? 1 : 0;
    // A chance of 50 percent makes about 20 of the 40 throws mangoes. Anything from 9 to 31
    // passes, so the test does not hang on one exact sequence of draws.
    EXPECT_GT(mango, 8);
    EXPECT_LT(mango, 32);
}

}  // namespace
