/*
 * Hits fruit directly with a slash entity and checks what follows: the split, the score, critical
 * hits, streaks, coins and activated powers. A test makes a fruit at the origin, calls OnHit with
 * a cut vector and, where the halves matter, runs updates until the fruit counts as sliced.
 * Critical results, scores and coins can be read straight after the hit, while the halves'
 * velocities need those updates. The tests steer the outcome through shared state such as the
 * critical factor, the critical counter, the score and the game mode, so these are set before the
 * hit.
 */
#include "game/play/fruit/Fruit.h"

#include "engine/core/GameRandom.h"
#include "game/play/coins/Coin.h"
#include "game/play/entities/EntityManager.h"
#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class FruitHitTest : public PlayWorld::Test {
protected:
    // Position and velocity are written after Init, so the flight starts from known values
    // whatever Init leaves in them.
    Fruit* Thrown(int type, Vector3 velocity = {0.0f, 5.0f, 0.0f})
    {
        Fruit* fruit = Make<Fruit>(kEntityFruit);
        fruit->Init(0, type, nullptr);
        fruit->m_position = {0.0f, 0.0f, 0.0f};
        fruit->m_velocity = velocity;
        return fruit;
    }
    // The hit, then updates until the halves have flown apart.
    void Cut(Fruit* fruit, Vector3 cut)
    {
        // A first hit returns false; a hit on fruit already sliced returns true. OnHit gets the
        // address of this function's own copy, so the caller's cut vector stays as it was.
        EXPECT_FALSE(fruit->OnHit(m_by, 0, 0, &cut));
        // Ten frames, about a sixth of a second, is the limit. Stopping at the frame that sets
        // m_sliced lets the callers read the halves' velocities before further updates change
        // them.
        for (int i = 0; i < 10 && !fruit->m_sliced; ++i)
            fruit->Update(1.0f / 60.0f);
        // A failure here leaves this helper but not the test that called it.
        ASSERT_TRUE(fruit->m_sliced);
    }
    // Must stay declared before m_by: members are initialised in declaration order, and m_by
    // borrows the pointer owned here.
    std::unique_ptr<SlicingSlash> m_slash = std::make_unique<SlicingSlash>();
    Brimsel::Entity* m_by = m_slash.get();
};

// Leaves z out, which suits the flat cuts used here.
float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

TEST_F(FruitHitTest, ASliceSplitsTheFruitByItsStrengthAndScoresIt)
{
    struct Row {
        Vector3 cut;
        bool critical;
        float strength;
    };
    // The strengths agree with a tenth of the cut's length held between 4 and 8, or between 6 and
    // 8 for a critical. So (30, -40) has length 50 and gives 5, length 20 is raised to 4, and
    // length 300 is cut to 8.
    const Row rows[] = {
        {{0, 50, 0}, false, 5.0f},  {{30, -40, 0}, false, 5.0f}, {{0, 20, 0}, false, 4.0f}, {{100, 0, 0}, false, 8.0f},
        {{0, 300, 0}, false, 8.0f}, {{0, 50, 0}, true, 6.0f},    {{-70, 0, 0}, true, 7.0f}, {{200, 200, 0}, true, 8.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.cut.x << "," << row.cut.y << (row.critical ? " critical" : ""));
        // A factor of 100 brings a critical in these rows and 0 rules it out. The score goes back
        // to 10 for each row, high enough for a critical, so the expected totals are 11 and 16.
        m_waves.criticalFactor = row.critical ? 100.0f : 0.0f;
        g_globals.score = 10;
        Fruit* fruit = Thrown(PlayWorld::kApple);
        Cut(fruit, row.cut);
        EXPECT_EQ(fruit->m_critical, row.critical);
        EXPECT_FLOAT_EQ(fruit->m_cutStrength, row.strength);
        EXPECT_EQ(g_globals.score, 10 + (row.critical ? 6 : 1));
        const Vector3 kept = fruit->m_savedVelocity;
        if (!row.critical) {
            // Each half keeps a quarter of the flight and is pushed by 3/4
            // of the strength, up to 120 degrees off the cut, one to
            // each side of it.
            const float h = 0.75f;
            float sides = 1.0f;
            for (const Vector3* half : {&fruit->m_velocity, &fruit->m_half2Velocity}) {
                // Taking off the kept quarter of the flight leaves the push alone. At strength 5
                // its length is 3.75.
                const Vector3 push{half->x - kept.x * (1 - h), half->y - kept.y * (1 - h), 0};
                EXPECT_NEAR(Length(push), row.strength * h, 1e-3f);
                // The cosine of the angle between push and cut. At 120 degrees it is -0.5, and the
                // bound leaves a little room for rounding.
                const float along = (push.x * row.cut.x + push.y * row.cut.y) / (Length(push) * Length(row.cut));
                EXPECT_GE(along, -0.51f);
                // The sign of this cross product tells the side of the cut. Halves on opposite
                // sides make the product of both negative, and a push right along the cut makes it
                // zero.
                sides *= push.x * row.cut.y - push.y * row.cut.x;
            }
            EXPECT_LE(sides, 1e-3f);
        } else {
            // A critical throws the halves straight across the cut.
            const float s = row.strength * 1.5f;
            for (const Vector3* half : {&fruit->m_velocity, &fruit->m_half2Velocity}) {
                // Strength 7 gives s = 10.5, rounded down to 10, so about 17.5 is expected, with
                // 2.625 allowed either way.
                EXPECT_NEAR(Length(*half), std::floor(s) * 1.75f, 1.75f * 1.5f);
                const float along = (half->x * row.cut.x + half->y * row.cut.y) / (Length(*half) * Length(row.cut));
                // A cosine of at most 0.25 keeps the half within about 15 degrees of square to the
                // cut.
                EXPECT_LE(std::fabs(along), 0.25f);
            }
            EXPECT_GT(fruit->m_velocity.x * fruit->m_half2Velocity.x + fruit->m_velocity.y * fruit->m_half2Velocity.y,
                      -1e9f);
            EXPECT_LT(fruit->m_velocity.x * fruit->m_half2Velocity.x + fruit->m_velocity.y * fruit->m_half2Velocity.y,
                      0.0f)
                << "the halves fly apart";
        }
    }
    // Three of the eight rows are critical, and those three count as sliced apples as well.
    EXPECT_EQ(m_popups.Count("critical"), 3);
    EXPECT_EQ(Stat("crit"), 3);
    EXPECT_EQ(Stat("apple"), 8);
}

TEST_F(FruitHitTest, LaterDropsOfACriticalSplitFlyFurtherBeforeTheyLand)
{
    m_waves.criticalFactor = 100.0f;
    Cut(Thrown(PlayWorld::kApple), {0, 50, 0});
    // Ten drops: the last ones keep 0.3 of their speed toward the screen.
    const SplatEntity* pool = GetSplatPool();
    // Comparing by index relies on this split's drops filling the pool from its start, in the
    // order they were made.
    EXPECT_LT(std::fabs(pool[9].m_velocity.z), 0.45f * std::fabs(pool[1].m_velocity.z));
    EXPECT_LT(std::fabs(pool[5].m_velocity.z), std::fabs(pool[2].m_velocity.z));
}

TEST_F(FruitHitTest, TheCriticalRollFollowsTheCounterUnderTheSeededRandom)
{
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        GlobalRandom.Seed(seed);
        g_globals.criticalCounter = 3;
        // Copied before the fruit is made, so the prediction holds only while making it draws
        // nothing from GlobalRandom and the critical roll is the hit's first draw.
        GameRandom copy = GlobalRandom;
        const bool expected = copy.NextInt(2) == 0;  // min(3 - 1, 5) / 1 gives 1 in 2
        Fruit* fruit = Thrown(PlayWorld::kKiwi);
        Vector3 cut{0, 40, 0};
        fruit->OnHit(m_by, 0, 0, &cut);
        EXPECT_EQ(fruit->m_critical, expected) << seed;
        // A miss takes one off the counter, 3 to 2; a critical sets it to 35.
        EXPECT_EQ(g_globals.criticalCounter, expected ? 35 : 2);
    }
}

TEST_F(FruitHitTest, NoCriticalBelowTwoPointsForPowerFruitOrWhileAMenuOrCountdownRuns)
{
    m_waves.criticalFactor = 100.0f;
    struct Row {
        int score;
        int type;
        bool menu;
        float countdown;
    };
    // Each row departs in one value from an apple cut at 10 points with no menu and no countdown,
    // so a critical that slips through points to its condition.
    const Row rows[] = {{1, PlayWorld::kApple, false, 0.0f},
                        {10, PlayWorld::kStarfruit, false, 0.0f},
                        {10, PlayWorld::kFrost, false, 0.0f},
                        {10, PlayWorld::kApple, true, 0.0f},
                        {10, PlayWorld::kApple, false, 1.0f}};
    for (const Row& row : rows) {
        g_globals.score = row.score;
        g_globals.menuMode = row.menu;
        g_globals.bombCountdown = row.countdown;
        g_globals.criticalCounter = 20;
        Fruit* fruit = Thrown(row.type);
        Vector3 cut{0, 40, 0};
        fruit->OnHit(m_by, 0, 0, &cut);
        EXPECT_FALSE(fruit->m_critical);
        EXPECT_EQ(g_globals.criticalCounter, 20) << "the counter is left alone";
    }
}

TEST_F(FruitHitTest, HitsThatSplitButScoreNothing)
{
    Fruit* fruit = Thrown(PlayWorld::kApple);
    Vector3 cut{0, 40, 0};
    Cut(fruit, cut);
    EXPECT_TRUE(fruit->OnHit(m_by, 0, 0, &cut)) << "a second hit changes nothing";
    EXPECT_EQ(g_globals.score, 11);

    Fruit* leftOver = Thrown(PlayWorld::kApple);
    // Set after Init and before the hit, since the hit is what reads it.
    leftOver->m_leftOver = true;
    Cut(leftOver, cut);
    // Stays set for the rest of the test, so the kiwi is cut while the round has yet to start.
    g_globals.roundStartPending = true;
    Fruit* early = Thrown(PlayWorld::kKiwi);
    Cut(early, cut);
    EXPECT_EQ(g_globals.score, 11);
    EXPECT_EQ(Stat("apple"), 1);
    // Three fruit were split but two orders recorded: the first apple and the left-over one, not
    // the early kiwi.
    EXPECT_EQ(m_progress.specificOrders.size(), 2u) << "the left-over fruit still counts for the order achievements";
}

TEST_F(FruitHitTest, CasinoStreaksAddDoublingBonusesAndPlayTheirCues)
{
    g_globals.gameMode = GameMode::CASINO;
    // Keeps critical points out of the sum below.
    m_waves.criticalFactor = 0.0f;
    g_globals.score = 0;
    Vector3 cut{0, 40, 0};
    const int types[] = {PlayWorld::kApple, PlayWorld::kApple, PlayWorld::kApple, PlayWorld::kKiwi};
    int cues = 0;
    for (int type : types) {
        // Clears the cues of the hit before, so the counts added below belong to one hit.
        ForgetCues();
        Thrown(type)->OnHit(m_by, 0, 0, &cut);
        cues += CueCount("combo-1") + CueCount("combo-2");
    }
    // Four fruit give a point each. The second apple adds 2 and the third adds 4, with one cue for
    // each bonus; the kiwi starts a new streak at length 1.
    EXPECT_EQ(g_globals.score, 4 + 6) << "the kiwi ends a streak of three: 2 + 4";
    EXPECT_EQ(cues, 2);
    EXPECT_EQ(GetFruitStreak().fruit, PlayWorld::kKiwi);
    EXPECT_EQ(GetFruitStreak().length, 1);
}

TEST_F(FruitHitTest, CoinFruitReleaseCoinsDoubledOnACritical)
{
    m_waves.criticalFactor = 100.0f;
    for (int i = 0; i < 8; ++i) {
        // Starting the entity manager afresh drops the coins of the pass before, so the count
        // below belongs to a single fruit.
        EntityManager::GetInstance().Shutdown();
        EntityManager::GetInstance().Init();
        Fruit* fruit = Thrown(PlayWorld::kStrawberry);
        Vector3 cut{0, 40, 0};
        fruit->OnHit(m_by, 0, 0, &cut);
        ASSERT_TRUE(fruit->m_critical);
        const auto coins = EntityManager::GetInstance().CountOfType(kEntityCoin);
        // One or two coins, doubled by the critical, make 2 or 4, so an odd count would mean the
        // doubling was missed.
        EXPECT_TRUE(coins == 2 || coins == 4) << coins;
    }
}

TEST_F(FruitHitTest, RareAndPowerFruitFlashPopAndActivate)
{
    Vector3 cut{0, 40, 0};
    Thrown(PlayWorld::kStarfruit)->OnHit(m_by, 0, 0, &cut);
    EXPECT_EQ(m_popups.Count("ultra"), 1);
    EXPECT_EQ(g_globals.score, 60);
    Fruit* power = Thrown(PlayWorld::kFrost);
    power->OnHit(m_by, 0, 0, &cut);
    ASSERT_EQ(m_powers.activated.size(), 1u);
    EXPECT_EQ(m_powers.activated[0], HashNameLower("freeze"));
    EXPECT_EQ(g_globals.score, 60) << "a power fruit scores nothing";
    // One flash comes from the starfruit and one from the power fruit, both in the same colour.
    EXPECT_EQ(m_round.screenFlashes, (std::vector<std::uint32_t>{0x80FFFFFFu, 0x80FFFFFFu}));
    // No update has run, so this is the value the hit itself set. It is shorter than one frame of
    // 1/60 second.
    EXPECT_FLOAT_EQ(power->m_splitTimer, 0.015f);
}

}  // namespace
