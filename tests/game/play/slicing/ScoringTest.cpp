/*
 * Checks how points become score: the extra life, the statistic of all points, the score filter
 * and the power factors. The tests write g_globals directly, call AddScore or DefaultScoreFilter
 * and read the globals, statistics and cues back. The filter and the power service are shared, so
 * a test that swaps one puts the default back before it ends.
 */
#include "game/play/slicing/Scoring.h"

#include "tests/game/play/PlayWorld.h"

#include <gtest/gtest.h>

namespace {

class ScoringTest : public PlayWorld::Test {};

int Double(int points) { return points * 2; }

TEST_F(ScoringTest, ExtraLivesOnlyWhenAStepIsPassedWithAMissOnTheBoard)
{
    struct Row {
        int newLifeAt;
        int before;
        int points;
        int misses;
        int after;
        int missesAfter;
    };
    // With a step of 100, 95 + 210 passes 100, 200 and 300 yet takes back one miss. Falling from
    // 105 to 95 gives nothing, 4 - 10 stops at 0, and a step of zero or less turns extra lives
    // off.
    const Row rows[] = {
        {100, 95, 10, 1, 105, 0}, {100, 95, 210, 2, 305, 1}, {100, 95, 10, 0, 105, 0}, {100, 105, -10, 1, 95, 1},
        {100, 4, -10, 1, 0, 1},   {0, 95, 10, 1, 105, 1},    {-5, 95, 10, 1, 105, 1},  {100, 90, 5, 1, 95, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.newLifeAt << " " << row.before << " " << row.points);
        GetCriticalSettings().newLifeAt = row.newLifeAt;
        g_globals.score = row.before;
        g_globals.misses = static_cast<std::uint8_t>(row.misses);
        ForgetCues();
        AddScore(row.points, 0, false, false);
        EXPECT_EQ(g_globals.score, row.after);
        EXPECT_EQ(g_globals.misses, row.missesAfter);
        EXPECT_EQ(CueCount("extra-life"), row.missesAfter < row.misses ? 1 : 0);
    }
}

TEST_F(ScoringTest, CountedPointsRaiseTheAllStatisticAndTheFilterDecidesWhatIsAdded)
{
    g_globals.score = 0;
    AddScore(7, 0, true, false);
    AddScore(3, 2, true, false);
    AddScore(4, 1, false, false);
    EXPECT_EQ(Stat("all"), 7) << "only counted points of groups 0 and 1";
    EXPECT_EQ(g_globals.allPointsCopy, 7);
    EXPECT_EQ(g_globals.score, 14);

    SetScoreFilter(ScoreFilter(&Double));
    AddScore(5, 0, false, false);
    EXPECT_EQ(g_globals.score, 24);
    // Writing through the reference leaves the filter really empty, unlike SetScoreFilter below.
    GetScoreFilter() = ScoreFilter();
    AddScore(5, 0, false, false);
    EXPECT_EQ(g_globals.score, 24) << "an empty filter adds nothing";
    SetScoreFilter(ScoreFilter());
    AddScore(1, 0, false, false);
    EXPECT_EQ(g_globals.score, 25) << "setting an empty filter puts the default back";
}

TEST_F(ScoringTest, ArcadeScoresThroughThePowerFactors)
{
    struct Factors : PlayWorld::PowerRecorder {
        int GainMultiplier() override { return 2; }
        int GainFactor() override { return 3; }
        int LossMultiplier() override { return 1; }
        int LossFactor() override { return 2; }
    } factors;
    SetPowerService(&factors);
    g_globals.gameMode = GameMode::ARCADE;
    // 5 * 2 * 3 = 30 for a gain, -10 * 1 * 2 = -20 for a loss.
    EXPECT_EQ(DefaultScoreFilter(5), 30);
    EXPECT_EQ(DefaultScoreFilter(-10), -20);
    g_globals.gameMode = GameMode::CLASSIC;
    EXPECT_EQ(DefaultScoreFilter(5), 5);
    // factors is a local object, so the service must point elsewhere before it goes out of scope.
    SetPowerService(&m_powers);
}

}  // namespace
