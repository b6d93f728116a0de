/*
 * Drives a WaveManager frame by frame against a RecordingWaveWorld and checks what it decides and
 * throws: the choice of waves, their timing, the blitz meter, overrides, and saving and restoring
 * a game. Each test reads a small wave file for one mode, calls Reset or RestoreSession to start a
 * game, and then calls Update or a single method. The manager finds the mode and save record
 * through g_globals, so the fixture points these at its own objects. Random choices are foreseen
 * by copying the manager's generator and making the same draws in the same order.
 */
#include "game/play/waves/WaveManager.h"

#include "engine/core/NameHash.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "tests/game/play/waves/RecordingWaveWorld.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// A wave manager with a recording world, a save record and the mode's waves
// made from a wave file body.
class WaveManagerTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so m_globals has taken the old globals
    // before they are changed here. A test for another mode sets gameMode itself before Reset.
    WaveManagerTest()
    {
        g_globals.saveData = &m_save;
        g_globals.gameMode = GameMode::CLASSIC;
        g_globals.menuSlide = 0.0f;
        g_globals.menuMode = false;
        m_manager.SetWorld(&m_world);
    }

    void ReadMode(int mode, const std::string& body)
    {
        TiXmlDocument document;
        const std::string text = "<waveManagerFile>" + body + "</waveManagerFile>";
        document.Parse(text.c_str());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        m_manager.ReadWaveFile(mode, document);
    }

    // The generator as the manager holds it now, to foresee its draws.
    GameRandom Foresee() const { return m_manager.m_random; }

    // Declared first, hence destroyed last, after the save record, world and manager that
    // g_globals and the tests refer to.
    ScopedValue<GameGlobals> m_globals{g_globals};
    SaveData m_save;
    // Has to stand before m_manager, which holds a pointer to it: the manager is then destroyed
    // while its world still exists.
    RecordingWaveWorld m_world;
    WaveManager m_manager;
};

// Frames of exactly a sixtieth make one step each, and twice the time makes
// two: the accumulator is compared with the exact sixtieth.
TEST_F(WaveManagerTest, StepsRunInFixedSixtiethsComparedExactly)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo><Spawn type='apple' min='1' max='1' />"
             "<NextWaveDelay delay='1.0' /></WaveInfo>");
    struct Case {
        float timeScale;
        int frames;
        int steps;
    };
    // Steps are frames times time scale: one frame at 2.0 gives two, and two frames at 0.5 give
    // one, because the half step left by the first frame is carried over.
    for (const Case c : {Case{1.0f, 1, 1}, Case{2.0f, 1, 2}, Case{1.0f, 3, 3}, Case{0.5f, 2, 1}}) {
        // Brings the delay back to 1.0 before each case, so the distance from 1.0 afterwards is
        // the time stepped.
        m_manager.Reset(true);
        ASSERT_FLOAT_EQ(m_manager.m_waveDelay, 1.0f);
        m_manager.m_timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i)
            m_manager.Update(1.0f / 60.0f);
        // The wave delay falls by a sixtieth in each step, about 0.0167, so the tolerance hides
        // rounding but not a missing or extra step.
        EXPECT_NEAR(1.0f - m_manager.m_waveDelay, static_cast<float>(c.steps) / 60.0f, 1e-5f)
            << "time scale " << c.timeScale << ", frames " << c.frames;
    }
}

// The counter starts at 0, so the wave with waveNo 1 is not eligible although it comes first in
// the file; index 1 is chosen.
TEST_F(WaveManagerTest, FirstChoiceIsAtWaveZeroAndTheDelayIsAtLeastAFrameAndABit)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo waveNo='1'><Spawn type='apple' /></WaveInfo>"
             "<WaveInfo waveNo='0'><Spawn type='apple' /><NextWaveDelay delay='0.01' /></WaveInfo>");
    m_manager.Reset(true);
    EXPECT_EQ(m_manager.m_waveCounter, 0);
    ASSERT_NE(m_manager.m_currentWave, nullptr);
    EXPECT_EQ(m_manager.m_currentWave->index, 1);
    // The file asks for 0.01, which is raised to the least delay of 0.05.
    EXPECT_FLOAT_EQ(m_manager.m_waveDelay, 0.05f);
}

// Two waves with chances 3 and 1: a draw of NextInt(40) below 30 takes the
// first. Several seeds reach both.
TEST_F(WaveManagerTest, EligibleWavesAreDrawnByTheirChances)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo chance='3' chanceRegrowth='0'><Spawn type='apple' /></WaveInfo>"
             "<WaveInfo chance='1' chanceRegrowth='0'><Spawn type='apple' /></WaveInfo>");
    bool sawFirst = false;
    bool sawSecond = false;
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        // Seeding before Reset makes each round repeatable. The copy taken next is drawn from in
        // place of the manager's generator, which stays where it is.
        m_manager.m_random.Seed(seed);
        GameRandom expected = Foresee();
        expected.NextFloat(10.0f);  // the blitz timer of Reset
        // Chances are weighed in tenths: 3 and 1 make a range of 40, and the first wave owns 0 to
        // 29. A change in the number or order of draws inside Reset breaks this forecast.
        const bool first = expected.NextInt(40) < 30;
        m_manager.Reset(true);
        ASSERT_NE(m_manager.m_currentWave, nullptr);
        EXPECT_EQ(m_manager.m_currentWave->index, first ? 0 : 1) << "seed " << seed;
        // The chosen wave has used up its chance, and with a regrowth of 0 nothing has been given
        // back to it.
        EXPECT_EQ(m_manager.m_currentWave->currentChance, 0);
        sawFirst = sawFirst || first;
        sawSecond = sawSecond || !first;
    }
    // Guards the test itself: if all sixteen seeds fell on one side, the loop would pass without
    // having tried the other wave.
    EXPECT_TRUE(sawFirst);
    EXPECT_TRUE(sawSecond);
}

// A wave of 4 to 8 games starts the first game ever with a lock of
// 1 + NextInt(n), n from one NextInt(3) raised to 1, and once chosen is
// locked for 4 + NextInt(4) games.
TEST_F(WaveManagerTest, WavesWithGamesAreLockedAfterTheirChoice)
{
    ReadMode(GameMode::CLASSIC, "<WaveInfo gamesMin='4' gamesMax='8'><Spawn type='apple' /></WaveInfo>");
    // A reference into the save record, keyed by the index of the wave, so the locks written by
    // the manager can be read and altered here.
    std::map<std::int32_t, std::int32_t>& counts = m_save.waveCounts[GameMode::CLASSIC];

    GameRandom expected = Foresee();
    // NextInt(3) gives 0, 1 or 2, and raising 0 to 1 leaves n as 1 or 2. The first lock is
    // therefore 1 or 2 games.
    const std::uint32_t n = std::max(1u, expected.NextInt(3));
    const std::int32_t firstLock = 1 + static_cast<std::int32_t>(expected.NextInt(n));
    m_manager.InitWaveChances();
    EXPECT_EQ(counts[0], firstLock);
    EXPECT_EQ(m_manager.m_waves[GameMode::CLASSIC][0]->currentChance, 0);

    // A lock above gamesMax is brought down to it; the wave stays locked.
    counts[0] = 20;
    m_manager.InitWaveChances();
    // Too long a lock, as 20 here, would keep the wave away for more games than its file allows;
    // it comes down to 8.
    EXPECT_EQ(counts[0], 8);

    // An empty map makes the next Reset treat this as the first game again, with its extra draws.
    counts.clear();
    m_manager.m_random.Seed(7);
    expected = Foresee();
    expected.NextFloat(10.0f);
    const std::uint32_t drawnN = std::max(1u, expected.NextInt(3));
    // The result is not needed, but the draw is: without it the copy would be one step behind and
    // chosenLock would be wrong.
    expected.NextInt(drawnN);
    const std::int32_t chosenLock = 4 + static_cast<std::int32_t>(expected.NextInt(4));
    // The only wave is locked at first and is chosen all the same. No draw lies between its first
    // lock and the new one, so choosing it uses none.
    m_manager.Reset(true);
    EXPECT_EQ(counts[0], chosenLock);
    EXPECT_GE(chosenLock, 4);
    EXPECT_LE(chosenLock, 7);
}

// All pending throws of a wave happen in the first step after its delay,
// each keeping the spawn timer of its moment as its throw delay; the next
// wave waits for the fruit in play, then for the wave's wait.
TEST_F(WaveManagerTest, AWaveThrowsAtOnceAndTheNextWaitsForItsFruit)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo><Spawn type='apple' min='3' max='3' delay='0.5' />"
             "<NextWaveDelay delay='0.1' wait='0.5' /></WaveInfo>");
    m_manager.Reset(true);
    // Says that fruit are in play before the first throw, so the manager has to wait from the
    // moment the wave is thrown.
    m_world.m_listed = true;
    int frames = 0;
    // The limit of 60 frames, one second against a delay of 0.1 s, ends the loop if no throw ever
    // comes.
    while (m_world.m_fruit.empty() && frames++ < 60)
        m_manager.Update(1.0f / 60.0f);
    ASSERT_EQ(m_world.m_fruit.size(), 3u);
    // The three launches come in one step but carry delays 0.5 apart, so the third fruit appears a
    // second after the first. The spacing lies in the launch, not in the calls.
    EXPECT_NEAR(m_world.m_fruit[1].delay - m_world.m_fruit[0].delay, 0.5f, 1e-5f);
    EXPECT_NEAR(m_world.m_fruit[2].delay - m_world.m_fruit[1].delay, 0.5f, 1e-5f);
    // "apple" is at position 0 in the world's list of names.
    EXPECT_EQ(m_world.m_fruit[0].id, 0);

    // Two seconds, four times the wait of 0.5 s, so the listed fruit must be what holds the
    // counter back.
    for (int i = 0; i < 120; ++i)
        m_manager.Update(1.0f / 60.0f);
    EXPECT_EQ(m_manager.m_waveCounter, 0) << "the fruit are still in play";

    m_world.m_listed = false;
    // 20 frames are 0.33 s, short of the wait. The 12 after them bring it to 0.53 s, and the next
    // wave is chosen.
    for (int i = 0; i < 20; ++i)
        m_manager.Update(1.0f / 60.0f);
    EXPECT_EQ(m_manager.m_waveCounter, 0) << "the wait of 0.5 s runs first";
    for (int i = 0; i < 12; ++i)
        m_manager.Update(1.0f / 60.0f);
    EXPECT_EQ(m_manager.m_waveCounter, 1);
}

// AddBlitz raises the desired speed and, once a level is open, takes the same amount off what the
// next level still needs.
TEST_F(WaveManagerTest, BlitzLevelsOpenAndGrowByComboAmounts)
{
    ReadMode(GameMode::ARCADE, "<WaveInfo><Spawn type='apple' /></WaveInfo>");
    g_globals.gameMode = GameMode::ARCADE;
    m_manager.Reset(true);
    // Level 1 opens somewhere between 2.5 and 3.5, so the first amount of 1.0 is enough to reach
    // it.
    m_manager.m_desiredSpeed = 2.5f;

    m_manager.AddBlitz(1.0f);
    EXPECT_FLOAT_EQ(m_manager.m_desiredSpeed, 3.5f);
    EXPECT_EQ(m_manager.m_blitzLevel, 1);
    EXPECT_FLOAT_EQ(m_manager.m_nextComboBonus, 2.5f);
    // Of the 2.5 still needed, 1.5 leaves 1.0, and the following 1.0 brings it to 0 and opens
    // level 2.
    m_manager.AddBlitz(1.5f);
    EXPECT_FLOAT_EQ(m_manager.m_nextComboBonus, 1.0f);
    m_manager.AddBlitz(1.0f);
    EXPECT_EQ(m_manager.m_blitzLevel, 2);
    // One score, cue and effect for each level opened, none for the amount in between: three
    // calls, two entries.
    EXPECT_EQ(m_world.m_scores, (std::vector<std::int32_t>{5, 10}));
    EXPECT_EQ(m_world.m_cues, (std::vector<std::string>{"combo-blitz-1", "combo-blitz-2"}));
    EXPECT_EQ(m_world.m_effects, (std::vector<std::uint32_t>{HashNameLower("blitz_1"), HashNameLower("blitz_2")}));
    EXPECT_EQ(m_save.GetStat(HashNameLower("best_blitz")), 2);

    // The meter stays within 0..14 however much is added.
    m_manager.AddBlitz(100.0f);
    EXPECT_FLOAT_EQ(m_manager.m_desiredSpeed, 14.0f);
    // Sets level 6 with nothing left to gain by hand, where the progress has to read as full.
    m_manager.m_blitzLevel = 6;
    m_manager.m_nextComboBonus = 0.0f;
    EXPECT_FLOAT_EQ(m_manager.GetBlitzProgress(), 1.0f);

    m_manager.ResetBlitz();
    EXPECT_EQ(m_manager.m_blitzLevel, 0);
    EXPECT_EQ(m_save.GetStat(HashNameLower("blitz_bonus")), 0);
}

// The meter moves towards its target at a limited rate, while speedLossTime runs out at a rate set
// by the wave's speedLoss. When it is used up, the blitz ends.
TEST_F(WaveManagerTest, TheArcadeMeterFollowsTheDesiredSpeedAndDrainsWithTheWave)
{
    ReadMode(GameMode::ARCADE, "<WaveInfo><Spawn type='apple' /><NextWaveDelay speedLoss='0.5' /></WaveInfo>");
    g_globals.gameMode = GameMode::ARCADE;
    m_manager.Reset(true);
    m_manager.m_desiredSpeed = 2.0f;
    m_manager.UpdateArcadeMeter(0.1f);
    EXPECT_FLOAT_EQ(m_manager.m_meter, 0.0f) << "below 2.9 the meter aims at 0";
    m_manager.m_desiredSpeed = 4.0f;
    m_manager.UpdateArcadeMeter(0.1f);
    // A tenth of a second moves the meter by 0.5. At that rate a full second would add 5, but the
    // next call stops at the target of 4.
    EXPECT_FLOAT_EQ(m_manager.m_meter, 0.5f);
    m_manager.UpdateArcadeMeter(1.0f);
    EXPECT_FLOAT_EQ(m_manager.m_meter, 4.0f);

    m_manager.m_speedLossTime = 1.0f;
    m_manager.UpdateArcadeMeter(0.25f);
    // With a speedLoss of 0.5, a quarter second takes 0.5 off, so a time of 1 is gone after half a
    // second.
    EXPECT_FLOAT_EQ(m_manager.m_speedLossTime, 0.5f);
    m_manager.UpdateArcadeMeter(0.25f);
    EXPECT_FLOAT_EQ(m_manager.m_desiredSpeed, 0.0f) << "the drained blitz is reset";
}

TEST_F(WaveManagerTest, SpeedScaleStaysWithinItsRange)
{
    ReadMode(GameMode::CLASSIC, "<WaveInfo><Spawn type='apple' /><Wave_dt dt='2' inc='0.5' /></WaveInfo>");
    m_manager.Reset(true);
    // The increment already counts for the first wave: 2 + 0.5 = 2.5.
    EXPECT_FLOAT_EQ(m_manager.GetSpeedScale(), 2.5f);
    // The last factor can push a product past the largest float to infinity, which still has to
    // end inside the range. A NaN would fail both comparisons.
    for (const float factor : {1000.0f, -1000.0f, std::numeric_limits<float>::max()}) {
        m_manager.m_globalWaveDt = factor;
        const float scale = m_manager.GetSpeedScale();
        EXPECT_GE(scale, -100.0f);
        EXPECT_LE(scale, 100.0f);
    }
}

// An override with a count loses one at each choice of a wave and is removed when it runs out; the
// one from the file has no count and stays.
TEST_F(WaveManagerTest, TemporaryOverridesLastTheirWavesAndLeaveOnClear)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo><Spawn type='apple' /></WaveInfo>"
             "<OverideProbability types='plum' percentageChance='5' />");
    m_manager.Reset(true);
    OverideProbability temporary;
    temporary.types = {"mango"};
    temporary.typeCount = 1;
    temporary.numWaves = 2;
    // Put in front of the file's override, so that its removal has to move "plum" to position 0
    // without skipping or losing it.
    m_manager.m_overrides[GameMode::CLASSIC].insert(m_manager.m_overrides[GameMode::CLASSIC].begin(), temporary);
    m_manager.ChooseNextWave(0);
    ASSERT_EQ(m_manager.m_overrides[GameMode::CLASSIC].size(), 2u);
    // The count goes from 2 to 1 here, and the next choice uses up the last one.
    EXPECT_EQ(m_manager.m_overrides[GameMode::CLASSIC][0].numWaves, 1);
    m_manager.ChooseNextWave(0);
    ASSERT_EQ(m_manager.m_overrides[GameMode::CLASSIC].size(), 1u);
    EXPECT_EQ(m_manager.m_overrides[GameMode::CLASSIC][0].types[0], "plum");

    // An entry with 0 left is removed by the clearing itself, without another choice. The argument
    // becomes the new m_globalWaveDt.
    temporary.numWaves = 0;
    m_manager.m_overrides[GameMode::CLASSIC].push_back(temporary);
    m_manager.ClearTemporaryEntries(1.5f);
    ASSERT_EQ(m_manager.m_overrides[GameMode::CLASSIC].size(), 1u);
    EXPECT_FLOAT_EQ(m_manager.m_globalWaveDt, 1.5f);
}

// A game saved in the middle of a wave comes back with the same wave, the
// same throws still to come and the same timers, and its next step throws
// the same fruit from the same spawns.
TEST_F(WaveManagerTest, ASavedWaveStateIsRestoredWhereItStood)
{
    const std::string file =
        "<WaveInfo><ChooseFrom types='banana, mango' /><Spawn type='apple' min='1' max='1' /></WaveInfo>"
        "<WaveInfo waveNo='1'><ChooseFrom types='plum, mango' />"
        "<Spawn type='random' min='3' max='3' delay='0.3' />"
        "<Spawn type='bomb' min='1' max='1' /><NextWaveDelay delay='0.5' /></WaveInfo>"
        "<WaveInfo waveNo='1' chance='0'><Spawn type='mango' /></WaveInfo>";
    ReadMode(GameMode::CLASSIC, file);
    m_manager.Reset(true);
    // At wave 1 both later waves are eligible, but the last has chance 0, so the choice falls on
    // index 1 whatever is drawn.
    m_manager.ChooseNextWave(0);
    ASSERT_EQ(m_manager.m_currentWave->index, 1);
    // Ten frames are 0.17 s of a delay of 0.5 s, so the state is saved with the throws still
    // pending.
    for (int i = 0; i < 10; ++i)
        m_manager.Update(1.0f / 60.0f);

    SaveData copy = m_save;
    ASSERT_TRUE(m_manager.SaveWaveState(copy));
    EXPECT_EQ(copy.savedWaves.size(), 2u) << "both waves eligible at wave 1";
    copy.savedEntities.push_back(EntitySnapshot{});
    copy.goState = -1;
    copy.goBombHitTime = 0.0f;

    RecordingWaveWorld world;
    WaveManager restored;
    restored.SetWorld(&world);
    TiXmlDocument document;
    document.Parse(("<waveManagerFile>" + file + "</waveManagerFile>").c_str());
    restored.ReadWaveFile(GameMode::CLASSIC, document);
    // g_globals.saveData points at m_save, so the saved game has to be put there for
    // RestoreSession to find it.
    m_save = copy;
    restored.RestoreSession();

    EXPECT_EQ(world.m_restored.size(), 1u);
    EXPECT_EQ(world.m_pauses, std::vector<bool>{true});
    ASSERT_NE(restored.m_currentWave, nullptr);
    EXPECT_EQ(restored.m_currentWave->index, 1);
    EXPECT_EQ(restored.m_waveCounter, m_manager.m_waveCounter);
    EXPECT_FLOAT_EQ(restored.m_waveDelay, m_manager.m_waveDelay);
    // The list comes from wave 1, which offers "plum" and "mango", not from the first wave's
    // choices.
    EXPECT_EQ(restored.m_chooseFromCount, 2);
    EXPECT_EQ(restored.m_typesToPickFrom, m_manager.m_typesToPickFrom);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(restored.m_currentWave->spawns[i].pending, m_manager.m_currentWave->spawns[i].pending);
        EXPECT_FLOAT_EQ(restored.m_currentWave->spawns[i].timer, m_manager.m_currentWave->spawns[i].timer);
    }
    // Restoring takes the entities out of the record, so they cannot be brought back a second
    // time.
    EXPECT_TRUE(m_save.savedEntities.empty());

    // With the ten frames before saving, this makes 40, or 0.67 s, which passes the delay of 0.5 s
    // in both managers. They run side by side, so a timer restored wrongly would show in the
    // throws.
    for (int i = 0; i < 30; ++i) {
        m_manager.Update(1.0f / 60.0f);
        restored.Update(1.0f / 60.0f);
    }
    ASSERT_EQ(world.m_fruit.size(), 3u);
    ASSERT_EQ(m_world.m_fruit.size(), 3u);
    EXPECT_EQ(world.m_bombs.size(), m_world.m_bombs.size());
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(world.m_fruit[i].delay, m_world.m_fruit[i].delay);
}

// Saved values that would index or divide out of range make the whole game
// in progress count as none; the player's other progress stays.
TEST_F(WaveManagerTest, ADamagedSavedGameCountsAsNone)
{
    ReadMode(GameMode::CLASSIC, "<WaveInfo><Spawn type='apple' /><Spawn type='bomb' /></WaveInfo>");
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*damage)(SaveData&);
    };
    // Each case spoils one value of a good save: an index with no such wave, a spawner fewer than
    // the wave's two spawns, fruit ids far beyond the list of four, and numbers that are NaN or
    // infinite. A NaN compares false with both ends of a range, so it needs a check of its own
    // kind.
    const Case cases[] = {
        {"unknown wave", [](SaveData& s) { s.savedWaves[0].index = 9; }},
        {"spawner count", [](SaveData& s) { s.savedWaves[0].spawners.pop_back(); }},
        {"pick list", [](SaveData& s) { s.typesToPickFrom.Append(40); }},
        {"misses", [](SaveData& s) { s.misses = 7; }},
        {"shake", [](SaveData& s) { s.shakeTime = std::nanf(""); }},
        {"entity", [](SaveData& s) { s.savedEntities[0].position.x = std::numeric_limits<float>::infinity(); }},
        {"wave delay", [](SaveData& s) { s.waveDelay = std::numeric_limits<float>::infinity(); }},
        {"consecutive type", [](SaveData& s) { s.consecutiveType = 1000; }},
    };
    for (const Case& c : cases) {
        m_manager.Reset(true);
        SaveData copy = m_save;
        ASSERT_TRUE(m_manager.SaveWaveState(copy));
        copy.savedEntities.push_back(EntitySnapshot{});
        // A stat outside the game in progress, to show below that only the saved game is dropped.
        copy.AddStat("games", HashNameLower("games"), 12, true, false);
        c.damage(copy);

        RecordingWaveWorld world;
        WaveManager restored;
        restored.SetWorld(&world);
        TiXmlDocument document;
        document.Parse("<waveManagerFile><WaveInfo><Spawn type='apple' /><Spawn type='bomb' /></WaveInfo>"
                       "</waveManagerFile>");
        restored.ReadWaveFile(GameMode::CLASSIC, document);
        // Points the globals at the damaged copy for this round, so that m_save stays good for the
        // Reset of the next case.
        const ScopedValue<SaveData*> record(g_globals.saveData, &copy);
        restored.RestoreSession();
        // Nothing may be restored before the check has failed: entities brought back first would
        // be left in the world without a wave.
        EXPECT_TRUE(world.m_restored.empty()) << c.what;
        EXPECT_TRUE(world.m_pauses.empty()) << c.what;
        EXPECT_EQ(restored.m_currentWave, nullptr) << c.what;
        EXPECT_TRUE(copy.savedWaves.empty()) << c.what;
        EXPECT_EQ(copy.GetStat(HashNameLower("games")), 12) << c.what;
    }
}

// At start-up the title's menus run before any game has reset the waves.
// Fruit thrown there would wait for ever, their throw delays stopped by the
// menus, and the title would wait for them before the dojo or the quit.
TEST_F(WaveManagerTest, ANewManagerThrowsNothingIntoTheMenus)
{
    ReadMode(GameMode::CLASSIC,
             "<WaveInfo><Spawn type='apple' min='2' max='2' />"
             "<NextWaveDelay delay='0.01' /></WaveInfo>");
    g_globals.menuMode = true;
    // Five seconds, far beyond the wave's delay of 0.01 s, so it is not for lack of time that
    // nothing is thrown.
    for (int i = 0; i < 300; ++i)
        m_manager.Update(1.0f / 60.0f);
    EXPECT_TRUE(m_world.m_fruit.empty());

    m_manager.Reset(true);
    // The loop may stop at the first throw because both fruit of the spawn are launched in the
    // same step. The limit ends it if none comes.
    for (int i = 0; i < 300 && m_world.m_fruit.empty(); ++i)
        m_manager.Update(1.0f / 60.0f);
    EXPECT_EQ(m_world.m_fruit.size(), 2u) << "a game throws its waves";
}

// The first call has no waves read, the second has waves but runs with menuMode on. Both return
// false, and the record handed in gets no waves.
TEST_F(WaveManagerTest, NoSavedWavesInTheMenusOrWithoutWaves)
{
    SaveData copy = m_save;
    EXPECT_FALSE(m_manager.SaveWaveState(copy));
    ReadMode(GameMode::CLASSIC, "<WaveInfo><Spawn type='apple' /></WaveInfo>");
    m_manager.Reset(false);
    g_globals.menuMode = true;
    EXPECT_FALSE(m_manager.SaveWaveState(copy));
    EXPECT_TRUE(copy.savedWaves.empty());
}

}  // namespace
