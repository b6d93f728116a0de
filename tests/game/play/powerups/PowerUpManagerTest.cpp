#include "game/play/powerups/PowerUpManager.h"

#include "game/play/modifiers/GameModifier.h"
#include "game/progress/save/SaveSnapshots.h"
#include "tests/game/play/powerups/PowerRound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class PowerUpManagerTest : public PowerRound::Test {};

const char* const kTwoPowers = R"(
  <power name="double" bar="bar_double" popup="popup_double">
    <score_mod length="10"><multiplier gainAdd="1"/></score_mod>
  </power>
  <power name="slow">
    <time_mod length="8"><dt_speed dt="0.5"/></time_mod>
  </power>)";

// Two plain powers end together: the second one collected sets both to the
// shorter longest length, their bars part to either side, both factors act
// while they run, and when they end the bars fade and the powers go.
TEST_F(PowerUpManagerTest, TwoPowersStackAndExpireTogether)
{
    ReadPowers(kTwoPowers);
    PowerUp* first = Activate("double");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->m_modifiers[0]->m_time, 10.0f);
    Run(4.0f);
    EXPECT_NEAR(first->m_timeLeft, 6.0f, 0.02f);
    EXPECT_EQ(Powers().m_gainFactor, 2);

    PowerUp* second = Activate("slow");
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(first->m_modifiers[0]->m_time, 8.0f);
    EXPECT_FLOAT_EQ(second->m_modifiers[0]->m_time, 8.0f);
    Run(1.0f);
    // The first power was started again with the second: one more step.
    EXPECT_EQ(Powers().m_gainFactor, 3);
    EXPECT_FLOAT_EQ(Powers().m_gameSpeed, 0.5f);
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_powerTimeFactor, 0.5f);
    EXPECT_NEAR(first->m_barX, -55.0f, 1.0f);
    EXPECT_NEAR(second->m_barX, 55.0f, 1.0f);
    EXPECT_NEAR(first->m_timeLeft, second->m_timeLeft, 1e-4f);

    int frames = 0;
    while (!first->m_modifiers.empty() && frames < 60 * 60) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 7 * 60, 2);
    ASSERT_TRUE(second->m_modifiers.empty()) << "both end in the same frame";
    EXPECT_EQ(Powers().GetActivePowers().size(), 2u) << "their bars fade first";
    EXPECT_EQ(Powers().m_gainFactor, 1);
    EXPECT_FLOAT_EQ(Powers().m_gameSpeed, 1.0f);
    Run(0.25f);
    EXPECT_TRUE(Powers().GetActivePowers().empty());
    EXPECT_TRUE(Powers().m_activeSingles.empty());
}

// The freeze power stops the clock for its whole length even with less time
// left on the clock than its length; another power is cut to end a third of
// a second before the clock does, and overtime adds five seconds to that.
TEST_F(PowerUpManagerTest, FreezeStopsTheClockForItsLengthPastTheClock)
{
    ReadPowers(R"(
      <power name="freeze" single="true"><time_mod length="5" stopClock="true"/></power>
      <power name="chill"><time_mod length="5" stopClock="true"/></power>
      <power name="overtime" single="true"><time_mod length="30"/></power>)");
    struct Row {
        const char* power;
        bool overtime;
        float clock;
        float expected;
    };
    const Row rows[] = {
        {"freeze", false, 3.0f, 5.0f}, {"chill", false, 3.0f, 2.667f}, {"chill", true, 3.0f, 5.0f},
        {"chill", false, 0.3f, 0.1f},  {"chill", false, 4.0f, 3.667f}, {"freeze", false, 60.0f, 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.power << " at " << row.clock << (row.overtime ? " with overtime" : ""));
        Powers().Clear(false);
        m_save.timer = 60.0f;
        if (row.overtime)
            Activate("overtime");
        m_save.timer = row.clock;
        PowerUp* power = Activate(row.power);
        ASSERT_NE(power, nullptr);
        EXPECT_NEAR(power->m_modifiers[0]->m_time, row.expected, 1e-3f);
    }

    // While the freeze runs the clock stands, then runs on.
    Powers().Clear(false);
    m_save.timer = 3.0f;
    Activate("freeze");
    Run(4.0f);
    EXPECT_FLOAT_EQ(m_save.timer, 3.0f);
    EXPECT_NEAR(Powers().m_clockStop, 1.0f, 0.02f);
    Run(2.0f);
    EXPECT_NEAR(m_save.timer, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(Powers().m_clockStop, 0.0f);
}

// A single power collected again restarts where it runs: no second
// instance, its following modifiers back at their length and the shorter
// one extended by its own.
TEST_F(PowerUpManagerTest, ASinglePowerCollectedAgainRestarts)
{
    ReadPowers(R"(<power name="rush" single="true">
        <wave_mod length="6" fruitMultiplyer="2"/><time_mod length="2" addClock="0"/></power>)");
    PowerUp* power = Activate("rush");
    ASSERT_FALSE(power->m_modifiers[1]->m_followsPowerTime);
    Run(1.0f);
    EXPECT_EQ(Activate("rush"), power);
    EXPECT_EQ(Powers().GetActivePowers().size(), 1u);
    EXPECT_FLOAT_EQ(power->m_modifiers[0]->m_time, 6.0f);
    EXPECT_NEAR(power->m_modifiers[1]->m_time, 3.0f, 0.02f);
}

// Bombs in ARCADE end every timed power that was not bought; clearing for
// a new game starts the automatic powers again.
TEST_F(PowerUpManagerTest, BombsCancelTimedPowersAndNewGamesStartAutomaticOnes)
{
    ReadPowers(R"(
      <power name="auto" automatic="true"><wave_mod length="20"/></power>
      <power name="plain"><wave_mod length="10"/></power>
      <power name="lasting"><wave_mod/></power>)");
    Powers().Clear(true);
    ASSERT_EQ(Powers().GetActivePowers().size(), 1u);
    EXPECT_EQ(m_hud.timerResets, 1);
    Activate("plain");
    Activate("lasting");
    Powers().CancelTimedPowers();
    ASSERT_EQ(Powers().GetActivePowers().size(), 1u);
    EXPECT_EQ(Powers().GetActivePowers()[0]->m_name, "lasting");
    EXPECT_FLOAT_EQ(Powers().GetPlainPowerFraction(0.0f), 2.0f);
}

// A modifier that waits for the clock does nothing until the clock has
// come down to its time, then runs its full length.
TEST_F(PowerUpManagerTest, AWaitingModifierStartsWhenTheClockComesDown)
{
    ReadPowers(
        R"(<power name="late"><wave_mod length="30"/><wave_mod length="5" waitUntilTime="20" fruitMultiplyer="2"/></power>)");
    m_save.timer = 45.0f;
    PowerUp* power = Activate("late");
    const GameModifier& waiting = *power->m_modifiers[1];
    Run(10.0f);
    EXPECT_TRUE(waiting.m_waiting);
    EXPECT_FLOAT_EQ(waiting.m_time, 0.0f);
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_fruitFactor, 1.0f);
    Run(15.1f);
    EXPECT_FALSE(waiting.m_waiting);
    EXPECT_NEAR(waiting.m_time, 5.0f, 0.15f);
    EXPECT_FLOAT_EQ(WaveManager::GetInstance().m_fruitFactor, 2.0f);
}

// A bought power stays from game to game, re-armed while games remain.
TEST_F(PowerUpManagerTest, BoughtPowersAreReArmedAtNewGames)
{
    ReadPowers(R"(<power name="shop"><purchase_info games="2" cost="10"/><wave_mod length="5"/></power>)");
    g_globals.coins = 50;
    PowerUp* power = Activate("shop");
    ASSERT_TRUE(power->IsBought());
    EXPECT_EQ(g_globals.coins, 40);
    const int gamesLeft[] = {1, 0, -1};
    for (const int left : gamesLeft) {
        Powers().Clear(true);
        ASSERT_EQ(Powers().GetActivePowers().size(), 1u);
        EXPECT_EQ(power->m_purchase->gamesLeft, left);
        EXPECT_FLOAT_EQ(power->m_modifiers[0]->m_time, 5.0f);
    }
    EXPECT_EQ(g_globals.coins, 40) << "re-arming costs nothing";
    Powers().Clear(false);
    EXPECT_TRUE(Powers().GetActivePowers().empty());
}

// Unknown powers, modifiers and effects are skipped; the rest of the file
// still counts.
TEST_F(PowerUpManagerTest, UnknownNamesInTheDataAreSkipped)
{
    ReadPowers(R"(
      <power><wave_mod length="3"/></power>
      <power name="odd"><warp_mod length="3"/><wave_mod length="4"/></power>
      <effect name="flashy"><glitter/><tint tint="1,0.5,0.5"/></effect>)");
    EXPECT_EQ(Powers().m_definitions.size(), 1u);
    const PowerUp* odd = Powers().FindDefinition(HashNameLower("odd"));
    ASSERT_NE(odd, nullptr);
    ASSERT_EQ(odd->m_modifiers.size(), 1u);
    EXPECT_FLOAT_EQ(odd->m_totalTime, 4.0f);
    EXPECT_EQ(Powers().m_effects.at(HashNameLower("flashy")).m_tints.size(), 1u);
    EXPECT_EQ(Activate("nothing"), nullptr);
    EXPECT_FALSE(Powers().StartEffect(HashNameLower("nothing")));
    EXPECT_TRUE(Powers().GetActivePowers().empty());
}

// A power with a deferring score modifier withholds the points; its board
// pays twice as much when the power runs out and nothing when it is cut
// short. A board whose power held nothing back pays nothing, never a
// negative sum.
TEST_F(PowerUpManagerTest, WithheldPointsPayDoubleOnlyWhenThePowerRunsOut)
{
    ReadPowers(R"(<power name="bank">
        <effect><image texture="board" deferPoints="true"/></effect>
        <score_mod length="2"><multiplier deferPoints="true"/></score_mod></power>
      <power name="board_only">
        <effect><image texture="board" defer="points"/></effect>
        <score_mod length="2"><multiplier gainAdd="1"/></score_mod></power>)");
    struct Row {
        const char* power;
        int points;
        bool cancelled;
        int payout;
    };
    const Row rows[] = {
        {"bank", 7, false, 14}, {"bank", 7, true, 0}, {"bank", 0, false, 0}, {"board_only", 0, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.power << " " << row.points << (row.cancelled ? " cancelled" : ""));
        m_hud.payouts.clear();
        g_globals.score = 0;
        PowerUp* power = Activate(row.power);
        ASSERT_EQ(m_hud.boardOwners.back(), power);
        if (row.points > 0)
            AddScore(row.points, 0, false, false);
        EXPECT_EQ(g_globals.score, 0);
        Run(0.5f);
        if (row.cancelled)
            Powers().CancelTimedPowers();
        else
            Run(2.0f);
        ASSERT_EQ(m_hud.payouts.size(), 1u);
        EXPECT_EQ(m_hud.payouts[0], row.payout);
        EXPECT_TRUE(Powers().GetActivePowers().empty());
        AddScore(3, 0, false, false);
        EXPECT_EQ(g_globals.score, 3) << "points count again once the power is gone";
    }
}

// A game saved with powers running continues as it would have: the same
// times, factors and withheld points frame by frame.
TEST_F(PowerUpManagerTest, SavedPowersContinueIdentically)
{
    ReadPowers(R"(
      <power name="slow"><time_mod length="8"><dt_speed dt="0.5"/></time_mod></power>
      <power name="rush"><wave_mod length="10" fruitMultiplyer="2" bombScale="1.5"/></power>
      <power name="bank"><score_mod length="9"><multiplier deferPoints="true"/></score_mod></power>)");
    WaveManager& waves = WaveManager::GetInstance();
    const auto sample = [this, &waves] {
        std::vector<float> values;
        for (const auto& power : Powers().GetActivePowers()) {
            values.push_back(power->m_timeLeft);
            values.push_back(power->m_barAlpha);
            values.push_back(static_cast<float>(power->m_deferredPoints));
        }
        values.push_back(Powers().m_gameSpeed);
        values.push_back(waves.m_fruitFactor);
        values.push_back(waves.m_bombScale);
        values.push_back(m_save.timer);
        values.push_back(static_cast<float>(g_globals.score));
        return values;
    };
    Activate("slow");
    Run(2.0f);
    Activate("rush");
    Run(1.0f);
    Activate("bank");
    AddScore(4, 0, false, false);
    Run(1.0f);
    std::vector<PowerSnapshot> saved;
    Powers().SaveActivePowers(saved);
    ASSERT_EQ(saved.size(), 3u);
    for (PowerSnapshot& power : saved)
        power.hasTotalTime = power.hasBarAlpha = true;
    const float clock = m_save.timer;

    std::vector<std::vector<float>> straight;
    for (int i = 0; i < 8 * 60; ++i) {
        Frame();
        straight.push_back(sample());
    }

    Powers().Clear(false);
    SetScoreFilter(ScoreFilter());
    g_globals.score = 0;
    m_save.timer = clock;
    Powers().LoadActivePowers(saved, GameMode::ARCADE);
    ASSERT_EQ(Powers().GetActivePowers().size(), 3u);
    for (int i = 0; i < 8 * 60; ++i) {
        Frame();
        const std::vector<float> values = sample();
        const std::vector<float>& expected = straight[static_cast<std::size_t>(i)];
        ASSERT_EQ(values.size(), expected.size()) << "frame " << i;
        for (std::size_t k = 0; k < values.size(); ++k)
            ASSERT_NEAR(values[k], expected[k], 1e-3f) << "frame " << i << " value " << k;
    }
}

// Saved powers are checked like the rest of the save: an entry that names
// no power or holds values out of range is skipped, and outside ARCADE only
// untimed powers come back.
TEST_F(PowerUpManagerTest, DamagedOrForeignSavedPowersAreSkipped)
{
    ReadPowers(R"(<power name="slow"><time_mod length="8"><dt_speed dt="0.5"/></time_mod></power>
                  <power name="lasting"><wave_mod/></power>)");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        PowerSnapshot power;
        int mode;
        bool restored;
    };
    const Row rows[] = {
        {{"slow", 4.0f, 8.0f, true, 1.0f, true, -1}, GameMode::ARCADE, true},
        {{"quick", 4.0f, 8.0f, true, 1.0f, true, -1}, GameMode::ARCADE, false},
        {{"slow", nan, 8.0f, true, 1.0f, true, -1}, GameMode::ARCADE, false},
        {{"slow", -3.0f, 8.0f, true, 1.0f, true, -1}, GameMode::ARCADE, false},
        {{"slow", 4.0f, 8.0f, true, 7.0f, true, -1}, GameMode::ARCADE, false},
        {{"slow", 4.0f, 8.0f, true, 1.0f, true, -9}, GameMode::ARCADE, false},
        {{"slow", 4.0f, 8.0f, true, 1.0f, true, -1}, GameMode::CLASSIC, false},
        {{"lasting", 0.0f, 0.0f, true, 1.0f, true, -1}, GameMode::CLASSIC, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.power.name << " time " << row.power.time << " osa " << row.power.barAlpha
                                        << " mode " << row.mode);
        Powers().Clear(false);
        Powers().LoadActivePowers({row.power}, row.mode);
        EXPECT_EQ(Powers().GetActivePowers().size(), row.restored ? 1u : 0u);
    }
}

}  // namespace
