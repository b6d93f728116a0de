/*
 * Checks a fruit from the wait before its throw to the moment it leaves play. The helpers build a
 * fruit that is waiting or already falling below the screen, and the tests then step it alone or
 * through EntityManager. Results show up in shared state: the globals hold the mode and the
 * misses, the wave record holds the fruit count, and the fixture collects cues, statistics, popups
 * and game overs. Tests that run several rows reset the parts they compare between rows. A fruit
 * that cannot be thrown or has left play is only flagged dead; the manager removes it in its next
 * pass.
 */
#include "game/play/fruit/Fruit.h"

#include "game/play/entities/EntityManager.h"
#include "game/shared/GameQueries.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

namespace {

class FruitTest : public PlayWorld::Test {
protected:
    Fruit* Waiting(int type, float delay)
    {
        Fruit* fruit = Make<Fruit>(kEntityFruit);
        fruit->Init(0, type, nullptr);
        // Set after Init so that the start and speed are these and not ones Init may have picked.
        fruit->m_position = {0.0f, -200.0f, 0.0f};
        fruit->m_velocity = {0.0f, 8.0f, 0.0f};
        fruit->SetThrowDelay(delay);
        return fruit;
    }
    // A whole fruit far below the screen, falling.
    Fruit* Falling(int type)
    {
        Fruit* fruit = Waiting(type, 0.0f);
        // Already a full screen height down and still moving down, so a single update is enough to
        // count it as dropped.
        fruit->m_position = {0.0f, -GetVirtualScreenHeight(), 0.0f};
        fruit->m_velocity = {0.0f, -3.0f, 0.0f};
        return fruit;
    }
};

TEST_F(FruitTest, TheThrowCuePlaysOncePerFrameAsDelaysCrossAFifthOfASecond)
{
    Waiting(PlayWorld::kApple, 0.25f);
    Waiting(PlayWorld::kKiwi, 0.25f);
    const float frame = 0.06f;
    g_globals.frameTime = frame;
    // One step takes both delays from 0.25 to 0.19, past the 0.2 s mark. The first to cross plays
    // the cue and sets a flag that keeps the second silent.
    EntityManager::GetInstance().Update(frame);
    EXPECT_EQ(CueCount("Throw-fruit"), 1) << "two fruit crossing in one frame play it once";
    // Drawing ends the frame and clears that flag, so the cue can play again in a later frame.
    EntityManager::GetInstance().Render();
    EXPECT_FALSE(FruitThrowSoundPlayed());

    Fruit* late = Waiting(PlayWorld::kApple, -1.0f);
    EXPECT_FLOAT_EQ(late->m_throwDelay, 0.125f) << "a negative delay is 0.125 s";
    g_globals.menuMode = true;
    EntityManager::GetInstance().Update(frame);
    EXPECT_FLOAT_EQ(late->m_throwDelay, 0.125f) << "a menu holds the throw";
}

TEST_F(FruitTest, AFruitIsThrownByTheFruitFactor)
{
    struct Row {
        float factor;
        int extra;
        bool thrown;
    };
    // A factor of 1 throws the fruit itself and nothing more, 3 adds two extra to the count, and 0
    // holds the throw back.
    const Row rows[] = {{1.0f, 0, true}, {3.0f, 2, true}, {0.0f, 0, false}};
    for (const Row& row : rows) {
        m_waves.fruitFactor = row.factor;
        m_waves.fruitSpawned = 0;
        // The delay of 0.01 s is shorter than the frame of 0.0167 s, so one update ends the wait
        // and already moves the fruit.
        Fruit* fruit = Waiting(PlayWorld::kApple, 0.01f);
        fruit->Update(1.0f / 60.0f);
        EXPECT_EQ(m_waves.fruitSpawned, row.extra) << row.factor;
        EXPECT_EQ(fruit->m_position.y > -200.0f, row.thrown) << row.factor;
    }
}

TEST_F(FruitTest, DropsCountAsMissesByMode)
{
    struct Row {
        int mode;
        int type;
        int misses;
        int dropped;
    };
    // Only CLASSIC counts misses, and not for a starfruit. ARCADE counts the drops as a statistic
    // instead, and ZEN records neither.
    const Row rows[] = {{GameMode::CLASSIC, PlayWorld::kApple, 3, 0},
                        {GameMode::ZEN, PlayWorld::kApple, 0, 0},
                        {GameMode::ARCADE, PlayWorld::kApple, 0, 3},
                        {GameMode::CLASSIC, PlayWorld::kStarfruit, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        g_globals.gameMode = row.mode;
        g_globals.misses = 0;
        m_save.primaryStats.clear();
        m_round.gameOvers.clear();
        for (int i = 0; i < 3; ++i) {
            Fruit* fruit = Falling(row.type);
            fruit->Update(1.0f / 60.0f);
            EXPECT_TRUE(fruit->HasFlags(kEntityDead));
        }
        EXPECT_EQ(g_globals.misses, row.misses);
        EXPECT_EQ(Stat("dropped"), row.dropped);
        EXPECT_EQ(m_round.gameOvers, row.misses == 3 ? std::vector<int>{-1} : std::vector<int>{})
            << "the third miss ends a CLASSIC round";
    }
    // The popups are not cleared between rows, so this total over all twelve drops shows that only
    // the first row put up misses.
    EXPECT_EQ(m_popups.Count("miss"), 3);
}

TEST_F(FruitTest, SlicedHalvesLeaveByTheBottomAndDropAllFruitSparesThrownFruit)
{
    Fruit* fruit = Waiting(PlayWorld::kApple, 0.0f);
    fruit->m_position = {0.0f, 0.0f, 0.0f};
    // From here m_position and m_velocity belong to one half and the m_half2 fields to the other.
    fruit->m_sliced = true;
    fruit->m_half2Position = {0.0f, GetVirtualScreenHeight() * 0.8f, 0.0f};
    fruit->m_half2Velocity = {0.0f, 5.0f, 0.0f};
    // This call does more than answer: it also moves the rising second half from 0.8 of the screen
    // height to below the screen, so the order of these checks matters.
    EXPECT_FALSE(fruit->IsOutOfPlay());
    EXPECT_FLOAT_EQ(fruit->m_half2Position.y, -GetVirtualScreenHeight())
        << "a half flying off the top comes back below";
    fruit->m_position.y = -GetVirtualScreenHeight();
    fruit->m_velocity.y = -1.0f;
    EXPECT_TRUE(fruit->IsOutOfPlay());

    Fruit* thrown = Waiting(PlayWorld::kKiwi, 0.0f);
    Fruit* pending = Waiting(PlayWorld::kKiwi, 1.0f);
    // Only the fruit still waiting for its throw is dropped; the one with no delay left is already
    // on its way.
    DropAllFruit(false);
    EXPECT_FALSE(thrown->HasFlags(kEntityDead));
    EXPECT_TRUE(pending->HasFlags(kEntityDead));
    EXPECT_EQ(CountFruit(false, 0), 1) << "listed until the manager's next pass";
    EntityManager::GetInstance().Update(0.0f);
    EXPECT_EQ(CountFruit(false, 0), 0);
}

// A cut fruit the super fruit's burst has stopped has no gravity to bring
// its halves back: it leaves once both are off the screen, by any edges.
TEST_F(FruitTest, AStoppedCutFruitLeavesOnceBothHalvesAreOffTheScreenByAnyEdges)
{
    const float w = GetVirtualScreenWidth();
    const float h = GetVirtualScreenHeight();
    struct Row {
        Vector3 half1, velocity1, half2, velocity2;
        bool out;
    };
    const Row rows[] = {
        {{w, -100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, h, 0.0f}, {0.0f, 1.0f, 0.0f}, true},
        {{w, -100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {w, 50.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, true},
        {{w, -100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {150.0f, -10.0f, 0.0f}, {}, false},
    };
    for (const Row& row : rows) {
        Fruit* fruit = Waiting(PlayWorld::kApple, 0.0f);
        fruit->m_sliced = true;
        // No acceleration is what marks the fruit as stopped; with gravity a half above the top
        // would be expected to fall back.
        fruit->m_acceleration = {};
        fruit->m_position = row.half1;
        fruit->m_velocity = row.velocity1;
        fruit->m_half2Position = row.half2;
        fruit->m_half2Velocity = row.velocity2;
        EXPECT_EQ(fruit->IsOutOfPlay(), row.out) << row.half2.x << ", " << row.half2.y;
    }
}

TEST_F(FruitTest, ArcadeNeverThrowsABananaEvenWhenItIsTheOnlyFruit)
{
    PlayWorld::ReadFruitList(
        R"(<fruitInfoFile><FruitInfo name="banana" chance="5"/><FruitInfo name="x"/></fruitInfoFile>)");
    g_globals.gameMode = GameMode::ARCADE;
    Fruit* fruit = Make<Fruit>(kEntityFruit);
    // Type -1 asks for a random fruit. The fruit x has weight 0, so each draw gives the banana,
    // which ARCADE refuses. The number of redraws must be limited, or Init would never return.
    fruit->Init(0, -1, nullptr);
    EXPECT_TRUE(fruit->HasFlags(kEntityDead)) << "the redraws end and the fruit is not thrown";
    PlayWorld::ReadFruitList("<fruitInfoFile/>");
    Fruit* none = Make<Fruit>(kEntityFruit);
    none->Init(0, 3, nullptr);
    EXPECT_TRUE(none->HasFlags(kEntityDead)) << "no table, no fruit";
}

}  // namespace
