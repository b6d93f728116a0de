/*
 * Checks what a bomb does when it is cut, thrown, drifts off the edge or serves as a menu item.
 * Bombs live in the entity manager, and the outcome is read from the globals and from the
 * recorders of the shared play world. Tests either update one bomb directly or step the whole
 * manager, which is needed where a bomb creates further entities. Tables with several rows restart
 * the manager for each row, so entities do not carry over.
 */
#include "game/play/bombs/Bomb.h"

#include "game/play/entities/EntityManager.h"
#include "game/play/slicing/SlicingSlash.h"
#include "game/shared/GameQueries.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BombTest : public PlayWorld::Test {
protected:
    // The caller must not delete the bomb, and the pointer must not be used after the entity
    // manager is shut down.
    Bomb* Flying()
    {
        Bomb* bomb = Make<Bomb>(kEntityBomb);
        bomb->Init(0, 0, nullptr);
        bomb->m_position = {0.0f, 0.0f, 0.0f};
        bomb->m_velocity = {0.0f, 1.0f, 0.0f};
        return bomb;
    }
    std::unique_ptr<SlicingSlash> m_slash = std::make_unique<SlicingSlash>();
};

TEST_F(BombTest, ACutBombEndsTheRoundOrCostsTenPointsByMode)
{
    struct Row {
        int mode;
        bool menu;
        bool exploded;
        bool harmless;
        int bombHits;
        int score;
        bool blasts;
    };
    // Outside the menu, ARCADE alone keeps the round going: the bomb turns harmless, the score
    // falls from 10 to 0 and no hit is reported. A cut in menu mode changes none of these values.
    const Row rows[] = {
        {GameMode::CLASSIC, false, true, false, 1, 10, true},  {GameMode::ZEN, false, true, false, 1, 10, true},
        {GameMode::CASINO, false, true, false, 1, 10, true},   {GameMode::ARCADE, false, true, true, 0, 0, false},
        {GameMode::CLASSIC, true, false, false, 0, 10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        // Blasts from the previous row would otherwise be counted in this one.
        EntityManager::GetInstance().Shutdown();
        EntityManager::GetInstance().Init();
        g_globals.gameMode = row.mode;
        g_globals.menuMode = row.menu;
        g_globals.score = 10;
        m_round.bombHits.clear();
        Bomb* bomb = Flying();
        Vector3 cut{0, 30, 0};
        EXPECT_FALSE(bomb->OnHit(m_slash.get(), 0, 0, &cut));
        EXPECT_EQ(bomb->m_exploded, row.exploded);
        EXPECT_EQ(bomb->m_harmless, row.harmless);
        EXPECT_EQ(static_cast<int>(m_round.bombHits.size()), row.bombHits);
        EXPECT_EQ(g_globals.score, row.score);
        // The frame time in the globals is set to match the step passed to Update, so that both
        // clocks agree.
        g_globals.frameTime = 0.05f;
        // Eleven steps reach 0.55 s, just short of the first blast. The six after them reach 0.85
        // s, and the accepted range of 3 to 5 leaves room for rounding at the step borders.
        for (int i = 0; i < 11; ++i)
            EntityManager::GetInstance().Update(0.05f);
        EXPECT_EQ(EntityManager::GetInstance().CountOfType(kEntityBlast), 0u) << "the first blast comes after 0.6 s";
        for (int i = 0; i < 6; ++i)
            EntityManager::GetInstance().Update(0.05f);
        const auto blasts = EntityManager::GetInstance().CountOfType(kEntityBlast);
        EXPECT_EQ(blasts >= 3 && blasts <= 5, row.blasts) << "then one every 0.05 s: " << blasts;
    }
    // The recorders checked from here on are not cleared between rows, so each figure is the total
    // over all five cuts.
    EXPECT_EQ(m_popups.layerMasks, std::vector<std::uint32_t>{512}) << "the ARCADE popup shows over the transition";
    EXPECT_EQ(m_waves.blitzResets, 1);
    EXPECT_EQ(m_powers.cancels, 1);
    EXPECT_EQ(Stat("bombs_hit"), 1);
}

TEST_F(BombTest, TheBombFactorDecidesTheThrowAndExtraBombsStayBounded)
{
    struct Row {
        float factor;
        int extra;
        bool thrown;
    };
    // The factor is the number of bombs wanted for one throw: 0 cancels it, 1 throws just this
    // bomb and 3 adds two more. At 100 the extras stop at kBombLimit - 1, which makes kBombLimit
    // with this one.
    const Row rows[] = {
        {1.0f, 0, true}, {1.005f, 0, true}, {0.0f, 0, false}, {3.0f, 2, true}, {100.0f, kBombLimit - 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.factor);
        EntityManager::GetInstance().Shutdown();
        EntityManager::GetInstance().Init();
        m_waves.bombFactor = row.factor;
        m_waves.bombsSpawned = 0;
        Bomb* bomb = Flying();
        // Shorter than the 1/60 s step, so a single update reaches the decision to throw.
        bomb->m_throwDelay = 0.01f;
        // Taken before the update to show whether a random number was used. For 1.005 none is:
        // after one bomb, 1 + 0.01 is already above the factor.
        const auto state = WaveManager::GetInstance().random.GetState();
        bomb->Update(1.0f / 60.0f);
        EXPECT_EQ(m_waves.bombsSpawned, row.extra);
        // A bomb that is not thrown ends at or below -100, although it started at height 0.
        EXPECT_EQ(bomb->m_position.y > -100.0f, row.thrown);
        if (row.factor == 1.005f) {
            EXPECT_EQ(WaveManager::GetInstance().random.GetState(), state) << "no draw when n + 0.01 is not below m";
        }
    }
}

TEST_F(BombTest, BombsAtTheEdgeLeaveAndDepthsWrap)
{
    Bomb* bomb = Flying();
    // Without speed, acceleration or elapsed time, only the height set below can make the bomb
    // leave.
    bomb->m_velocity = {};
    bomb->m_acceleration = {};
    bomb->m_position.y = 0.75f * GetVirtualScreenHeight();
    bomb->Update(0.0f);
    EXPECT_TRUE(bomb->HasFlags(kEntityDead));
    // Offsets run from -10 to -360 in steps of 50, which is eight values. Nine bombs in a row must
    // therefore show the wrap once, whichever value comes first.
    float depths[9];
    for (float& depth : depths) {
        Bomb* next = Flying();
        depth = next->m_depthOffset;
    }
    for (int i = 1; i < 9; ++i)
        EXPECT_TRUE(depths[i] == depths[i - 1] - 50.0f || (depths[i] == -10.0f && depths[i - 1] == -360.0f)) << i;
}

TEST_F(BombTest, HeightIgnoresHarmlessBombsAndBlastsDieAfterThreeSeconds)
{
    // With no live bomb the height is a value far below the screen, so callers need no separate
    // empty case.
    EXPECT_FLOAT_EQ(HighestBombHeight(), -10000.0f);
    Bomb* harmless = Flying();
    harmless->m_harmless = true;
    EXPECT_FLOAT_EQ(HighestBombHeight(), -10000.0f);
    Bomb* live = Flying();
    live->m_position.y = 40.0f;
    // Heights count from the bottom of the screen while positions count from its middle, hence the
    // added half height.
    EXPECT_FLOAT_EQ(HighestBombHeight(), 40.0f + GetVirtualScreenHeight() / 2.0f);

    auto* blast = static_cast<BombBlast*>(EntityManager::GetInstance().Create(kEntityBlast));
    blast->Init(0, 0, nullptr);
    g_globals.frameTime = 0.5f;
    // Six steps make exactly 3 s, at which the blast still lives with a height of 50 + 7500 =
    // 7550. The seventh passes the limit.
    for (int i = 0; i < 6; ++i)
        blast->Update(0.5f);
    EXPECT_FALSE(blast->HasFlags(kEntityDead));
    EXPECT_NEAR(blast->m_scale.y, 50.0f + 2500.0f * 3.0f, 1.0f);
    blast->Update(0.5f);
    EXPECT_TRUE(blast->HasFlags(kEntityDead));
}

TEST_F(BombTest, MenuBombsCallTheirButtonAndScatterOnlyWithoutOne)
{
    int presses = 0;
    // A lambda without captures can reach a static but not the local counter. The pointer is set
    // again on each run because a static is initialised only once.
    static int* s_presses = nullptr;
    s_presses = &presses;
    Bomb* bomb = Flying();
    // The null second argument leaves the bomb without a button, which is the case that scatters.
    bomb->SetMenuHitDelegate(Brimsel::Delegate0<void>([] { ++*s_presses; }), nullptr);
    Vector3 cut{0, 30, 0};
    bomb->OnHit(m_slash.get(), 0, 0, &cut);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(m_round.scatters, 1) << "a menu bomb without a button scatters first";
    EXPECT_TRUE(bomb->m_exploded);
    EXPECT_TRUE(m_round.bombHits.empty());
}

}  // namespace
