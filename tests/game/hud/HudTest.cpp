// The HUD controls driven frame by frame with a fixed step, as the game
// state's list update runs them: the score's count-up, the miss crosses, the
// popup pool, the game clock's last seconds, the blitz backing loop, the
// coin counter and the screen fade.
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/sound/SoundEffectPool.h"
#include "engine/text/BitmapFont.h"
#include "game/hud/CoinCounter.h"
#include "game/hud/HudRoundScreens.h"
#include "game/hud/MissControl.h"
#include "game/hud/ScoreControl.h"
#include "game/hud/ScoreMultiplyerBoard.h"
#include "game/hud/ScreenFadeControl.h"
#include "game/hud/SpeedControl.h"
#include "game/hud/TimeControl.h"
#include "game/hud/TimeSinkControl.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/ui/controls/ControlList.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Rates in the controls are per second, so the expected change in one frame is the rate times
// this.
constexpr float kFrame = 1.0f / 60.0f;

// What the cues of the frames played, by name; slots are freed as counted.
class CueLog {
public:
    // The pool is held by reference and has to outlive the log, which is why the fixture declares
    // it first.
    explicit CueLog(SoundEffectPool& pool) : m_pool(pool) {}
    // A slot in use is counted and then freed by hand, so a cue counts once however long it would
    // sound, and the slots do not fill up over a long test. The finish callback is dropped without
    // being called.
    void Collect()
    {
        for (int i = 0; i < SoundEffectPool::kSlotCount; ++i) {
            SoundEffectSlot& slot = m_pool.Slot(i);
            if (slot.free != 0 || m_kept.count(i) != 0)
                continue;
            ++counts[slot.name];
            order.push_back(slot.name);
            slot.free = 1;
            slot.name = 0;
            slot.onFinished = {};
        }
    }
    // Slots a control keeps hold of (a loop) are counted once and left.
    void Keep(int slot) { m_kept[slot] = true; }
    // Looking up a name that never played adds an entry of 0 to the map, which is why this cannot
    // be const.
    int Count(const char* name) { return counts[HashNameLower(name)]; }

    std::map<std::uint32_t, int> counts;
    std::vector<std::uint32_t> order;

private:
    SoundEffectPool& m_pool;
    std::map<int, bool> m_kept;
};

class HudTest : public ::testing::Test {
protected:
    // A fixed seed makes whatever the controls draw from the generator the same in every run.
    HudTest() { GlobalRandom.Seed(77); }
    // This body runs before the members are destroyed, so the controls go while g_globals still
    // points at this fixture's list and sound pool.
    ~HudTest() override
    {
        m_list.DestroyAll();
        MissControl::DestroyPopupPool();
    }

    // Collects right after the update, so each cue is counted in the frame that played it. Tests
    // that need a loop to keep its slot call m_list.Update themselves.
    void Frame(float dt = kFrame)
    {
        m_list.Update(dt);
        m_cues.Collect();
    }

    SoundEffectPool m_pool;
    CueLog m_cues{m_pool};
    ControlList m_list;
    // The scoped values stand after the list and the pool, so they are destroyed first and the
    // globals stop pointing at both before these go.
    ScopedValue<ControlList*> m_listed{g_globals.controlList, &m_list};
    ScopedValue<SoundEffectPool*> m_pooled{g_globals.soundEffectPool, &m_pool};
    ScopedValue<std::int32_t> m_mode{g_globals.gameMode, GameMode::CLASSIC};
    ScopedValue<std::int32_t> m_score{g_globals.score, 0};
    ScopedValue<std::uint8_t> m_misses{g_globals.misses, 0};
    ScopedValue<float> m_slide{g_globals.menuSlide, 0.0f};
    ScopedValue<bool> m_menu{g_globals.menuMode, false};
    ScopedValue<bool> m_paused{g_globals.paused, false};
    ScopedValue<std::int32_t> m_coins{g_globals.coins, 0};
};

TEST_F(HudTest, TheScoreCountsUpPerFrameToTheRoundsScore)
{
    struct Case {
        std::int32_t mode;
        int jump;
        float firstStep;  // the cap while the gap is large
    };
    for (const Case& c :
         {Case{GameMode::CLASSIC, 100, 0.3f}, Case{GameMode::ARCADE, 100, 3.0f}, Case{GameMode::ZEN, 5, 0.3f}}) {
        g_globals.gameMode = c.mode;
        g_globals.score = 0;
        auto* score = new ScoreControl;
        m_list.Add(score);
        Frame();
        ASSERT_EQ(score->m_shownScoreInt, 0);
        // The display rests at a small bias and not at 0, so the first step has to be measured
        // from here.
        const float rest = score->m_shownScore;
        g_globals.score = c.jump;
        Frame();
        // A gap of 100 moves 0.3 in the first frame in CLASSIC but 3.0 in ARCADE. In ZEN even a
        // gap of 5 is large enough to meet the 0.3 cap.
        EXPECT_FLOAT_EQ(score->m_shownScore - rest, c.firstStep) << c.mode;
        int frames = 1;
        int last = score->m_shownScoreInt;
        // At 0.3 a frame 100 points need at least 334 frames, so 2000 leaves ample room and still
        // ends a count that sticks just below its goal.
        while (score->m_shownScoreInt != c.jump && frames < 2000) {
            Frame();
            EXPECT_GE(score->m_shownScoreInt, last);
            last = score->m_shownScoreInt;
            ++frames;
        }
        EXPECT_EQ(score->m_shownScoreInt, c.jump) << "the bias lets the truncated value reach the score";
        for (int i = 0; i < 30; ++i)
            Frame();
        EXPECT_EQ(score->m_shownScoreInt, c.jump) << "and it stays there";
        // A falling score counts down without a cap and does not pulse.
        g_globals.score = c.jump - 10;
        for (int i = 0; i < 8; ++i)
            Frame();
        EXPECT_EQ(score->m_pulseAngle, 0);
        // Eight frames only have to show that the count has turned downwards; it need not have
        // arrived.
        EXPECT_LT(score->m_shownScoreInt, c.jump);
        // The list drops the control in the next frame, so the next case starts with its own score
        // display alone.
        score->m_removeRequested = true;
        Frame();
    }
}

// CASINO: a streak of 17 of one fruit shows 15 values; another kind fades
// the row out first (16 a second) before its own streak grows.
TEST_F(HudTest, TheCasinoStreakRowGrowsAndFadesForANewKind)
{
    g_globals.gameMode = GameMode::CASINO;
    // A streak of 17 of fruit kind 0, longer than the row can show.
    ScopedValue<FruitStreak> streak(GetFruitStreak(), FruitStreak{0, 17});
    auto* score = new ScoreControl;
    m_list.Add(score);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(score->m_streakLength, 15);
    // The row has 16 glows. The first 15 are full after 20 frames and the last stays dark, which
    // shows the limit at work.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(score->m_streakGlow[static_cast<std::size_t>(i)], i < 15 ? 1.0f : 0.0f) << i;
    GetFruitStreak() = FruitStreak{2, 2};
    Frame();
    // One frame at 16 a second takes off 0.267 and leaves about 0.733, so the old row needs four
    // frames to go dark.
    EXPECT_FLOAT_EQ(score->m_streakGlow[0], 1.0f - 16.0f * kFrame);
    EXPECT_EQ(score->m_streakFruit, 0) << "the old row fades first";
    for (int i = 0; i < 10; ++i)
        Frame();
    // Eleven frames have run since the change: four for the old row to fade, the rest for the new
    // kind to take over and light its first value.
    EXPECT_EQ(score->m_streakFruit, 2);
    EXPECT_GT(score->m_streakGlow[0], 0.0f) << "then the new streak grows";
    EXPECT_FLOAT_EQ(score->m_streakGlow[1], 0.0f);
}

// With the menus in after a game that set a best, the banner pops in once
// with its cue, and shrinks away when the menus leave.
TEST_F(HudTest, TheNewBestBannerPopsInOnceWithItsCue)
{
    SaveData save;
    // The flag alone does not show the banner; the menus have to be in as well, which the slide of
    // 1 below stands for.
    save.goShowHighScore = true;
    ScopedValue<SaveData*> saved(g_globals.saveData, &save);
    auto* score = new ScoreControl;
    m_list.Add(score);
    g_globals.menuSlide = 1.0f;
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_FLOAT_EQ(score->m_bannerPhase, 1.0f);
    // Counted over all 60 frames, so a cue repeated while the banner grows or rests would show
    // here.
    EXPECT_EQ(m_cues.Count("New-best-score"), 1);
    // The control draws in the overlay layer while its banner is up, and has to return to the HUD
    // layer once it has gone, as checked at the end.
    EXPECT_EQ(score->m_layerMask, LayerBit(HUDLayer::LAYER_OVERLAY));
    g_globals.menuSlide = 0.0f;
    for (int i = 0; i < 60; ++i)
        Frame();
    // The phase rests at -1.5 and not at 0, so it has travelled 2.5 down from 1 within the second
    // played.
    EXPECT_FLOAT_EQ(score->m_bannerPhase, -1.5f);
    EXPECT_EQ(m_cues.Count("New-best-score"), 1);
    EXPECT_EQ(score->m_layerMask, LayerBit(HUDLayer::LAYER_HUD));
}

TEST_F(HudTest, AMissStrikesACrossAndAnExtraLifeTakesItBack)
{
    // Plain pointers for the checks only; the list holds the controls and the fixture's destructor
    // clears it.
    std::vector<MissControl*> crosses;
    for (std::uint8_t i = 0; i < 3; ++i) {
        auto* cross = new MissControl;
        cross->m_visible = true;
        cross->m_missIndex = i;
        crosses.push_back(cross);
        m_list.Add(cross);
    }
    // A cross is struck when its index is below the miss count: two misses strike crosses 0 and 1
    // and leave 2 alone. The one struck last has its 30 shake frames still ahead of it after the
    // update.
    for (std::uint8_t misses = 1; misses <= 3; ++misses) {
        g_globals.misses = misses;
        Frame();
        for (std::uint8_t i = 0; i < 3; ++i)
            EXPECT_EQ(crosses[i]->m_struck, i < misses) << int(misses) << " " << int(i);
        EXPECT_EQ(crosses[misses - 1]->m_shakeFrames, 30);
    }
    // Going from three misses to two frees only the last cross. It shakes for the change as it did
    // when struck, while cross 1 keeps its mark.
    g_globals.misses = 2;
    Frame();
    EXPECT_FALSE(crosses[2]->m_struck);
    EXPECT_EQ(crosses[2]->m_shakeFrames, 30);
    EXPECT_TRUE(crosses[1]->m_struck);
}

TEST_F(HudTest, PopupsShowWhereAskedAndThePoolOfTwelveIsReusedNeverOverrun)
{
    MissControl::CreatePopupPool(m_list);
    ASSERT_EQ(MissControl::GetPopupCount(), 12);
    const float halfW = GetVirtualScreenWidth() * 0.5f;

    MissControl* miss = MissControl::AcquirePopup();
    // Asked for 40 beyond the right edge, the marker ends up 31 inside it, so the whole of it can
    // be seen.
    MissControl::ShowPopupAt(miss, Vector3{halfW + 40.0f, 0.0f, 0.0f}, 0, {});
    EXPECT_FLOAT_EQ(miss->m_position.x, halfW - 31.0f) << "the marker is pulled inside by its half size";
    EXPECT_FLOAT_EQ(miss->m_timer, 1.66f);

    std::vector<MissControl*> shown = {miss};
    for (int i = 1; i < 12; ++i) {
        // The marker already holds one popup, so eleven more use up the pool. Each must differ
        // from all those shown before it.
        MissControl* popup = MissControl::AcquirePopup();
        ASSERT_NE(popup, nullptr);
        for (MissControl* before : shown)
            EXPECT_NE(popup, before) << "a hidden popup is taken while there is one";
        // The combos run from 4 to 14. The last five, from 10 up, are those that share the top cue
        // checked at the end.
        MissControl::ShowComboPopup(popup, -100.0f + 10.0f * static_cast<float>(i), 20.0f, 0.0f, 3 + i);
        shown.push_back(popup);
    }
    // All twelve busy: the next one is taken over, still one of the pool.
    MissControl* reused = MissControl::AcquirePopup();
    bool inPool = false;
    // With nothing hidden left to take, the popup handed out must still be one of the twelve and
    // not a new one.
    for (int i = 0; i < 12; ++i)
        inPool = inPool || MissControl::GetPoolPopup(i) == reused;
    EXPECT_TRUE(inPool);
    EXPECT_EQ(m_list.GetCount(), 12u) << "showing never adds controls";

    // Busy moments clear faster: each popup runs at the count + 0.5.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(MissControl::GetPopupTimeFactor(), 11.5f) << "eleven textured popups, the marker not counted";

    // A general close leaves the pool alone.
    m_list.CloseAll();
    EXPECT_EQ(m_list.GetCount(), 12u);
    // Five seconds are enough for every popup to run out and hide itself, while all of them stay
    // listed for the next use.
    for (int i = 0; i < 300; ++i)
        Frame();
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(MissControl::GetPoolPopup(i)->m_visible);
    EXPECT_GT(m_cues.Count("combo-8"), 0) << "combos of ten and more play the eighth cue";
}

TEST_F(HudTest, TheClockTicksInItsLastSecondsAndTimeUpComesOnce)
{
    g_globals.gameMode = GameMode::ZEN;
    auto* clock = new TimeControl;
    clock->Init();
    clock->SetStartTime(90.9f);
    // Reset puts the start time on the clock, so it has to come after SetStartTime.
    clock->Reset();
    m_list.Add(clock);
    EXPECT_FLOAT_EQ(clock->m_timeLeft, 90.9f);
    Frame();
    // One frame off 90.9 leaves about 90.88, which is cut to 1:30.
    EXPECT_STREQ(clock->m_timeText.data(), "1:30");

    clock->m_timeLeft = 11.0f;
    std::vector<int> ticksPerSecond;
    int seconds = 0;
    // Each turn plays one second, and the time-up ends both loops by setting menuMode. The limit
    // of 20 stops a clock that never ends the round.
    while (!g_globals.menuMode && seconds < 20) {
        const int before = m_cues.Count("Time-tick") + m_cues.Count("Time-tock");
        for (int i = 0; i < 60 && !g_globals.menuMode; ++i)
            Frame();
        ticksPerSecond.push_back(m_cues.Count("Time-tick") + m_cues.Count("Time-tock") - before);
        ++seconds;
    }
    ASSERT_TRUE(g_globals.menuMode) << "time-up ends the round";
    EXPECT_EQ(m_cues.Count("time-up"), 1);
    ASSERT_GE(ticksPerSecond.size(), 11u);
    // Two blink steps a second from 11 s, four from 6 s, eight from 3 s.
    EXPECT_NEAR(ticksPerSecond[0], 2, 1);
    EXPECT_NEAR(ticksPerSecond[3], 2, 1);
    EXPECT_NEAR(ticksPerSecond[6], 4, 1);
    EXPECT_NEAR(ticksPerSecond[8], 8, 1);
    // The two sounds alternate, beginning with the tick, so an odd total has one tick more: 9
    // sounds make 5 ticks, 8 make 4.
    EXPECT_EQ(m_cues.Count("Time-tick"), (m_cues.Count("Time-tick") + m_cues.Count("Time-tock") + 1) / 2);
    EXPECT_FLOAT_EQ(clock->m_timeLeft, 0.0f);

    // Even with play running on, the clock at 0 ends nothing twice.
    g_globals.menuMode = false;
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(m_cues.Count("time-up"), 1);

    // Outside the timed modes the clock draws in no layer.
    g_globals.gameMode = GameMode::CLASSIC;
    Frame();
    EXPECT_EQ(clock->m_layerMask, 0);
}

TEST_F(HudTest, TheBlitzBackingLoopIsStartedTurnedDownAndStopped)
{
    g_globals.gameMode = GameMode::ARCADE;
    // Both flags are static and outlive a control, so they are cleared in case an earlier test
    // left them set.
    SpeedControl::s_volumeSnap = false;
    SpeedControl::s_resumeSnap = false;
    auto* meter = new SpeedControl;
    m_list.Add(meter);
    WaveManager& waves = WaveManager::GetInstance();
    // The wave manager is shared by the whole process, so the level is put back when the test
    // ends.
    ScopedValue<std::int32_t> level(waves.m_blitzLevel, 3);
    meter->m_meter = 8.0f;
    meter->m_strength = 1.0f;
    // The list is updated directly, without the cue log, which would free the slot that the loop
    // plays in.
    for (int i = 0; i < 120; ++i)
        m_list.Update(kFrame);
    ASSERT_NE(meter->m_backingCue, nullptr) << "the loop starts";
    const float loud = meter->m_backingVolume;
    EXPECT_GT(loud, 0.0f);
    EXPECT_GE(m_pool.master, 0.8f);
    EXPECT_LT(m_pool.master, 1.0f) << "the other sounds are ducked";

    // The loop ends: it starts again on a channel the control keeps.
    waves.m_blitzLevel = 6;
    Brimsel::BrimselSoundPC* first = meter->m_backingCue;
    // The finish is reported by hand while the first cue still holds its slot. The control has
    // moved on to the new cue, so the test stops the first one itself.
    meter->OnBackingFinished(first);
    EXPECT_NE(meter->m_backingCue, nullptr);
    EXPECT_EQ(meter->m_backingIndex, 1) << "the heavier loop from level 6";
    StopSoundCue(SpeedControl::kBackingCues[0], first, &m_pool);

    // The menus slide in while the meter still reads high: the loop fades at
    // 0.5 per second and stops.
    g_globals.menuSlide = -0.5f;
    int frames = 0;
    while (meter->m_backingCue != nullptr && frames < 600) {
        // The meter is set back before each update, so the loop can only end because of the menus
        // and not because the meter ran down.
        meter->m_meter = 8.0f;
        m_list.Update(kFrame);
        ++frames;
    }
    EXPECT_EQ(meter->m_backingCue, nullptr) << "the restarted loop is stopped too";
    // At 0.5 a second the fade lasts twice the starting volume in seconds: a volume of 0.6 would
    // take 1.2.
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, loud / 0.5f, 0.1f);
    // A meter of 0 stops it at once.
    g_globals.menuSlide = 0.0f;
    meter->m_meter = 8.0f;
    meter->m_strength = 1.0f;
    for (int i = 0; i < 120; ++i)
        m_list.Update(kFrame);
    ASSERT_NE(meter->m_backingCue, nullptr);
    meter->m_meter = 0.0f;
    // A single update is allowed here, which tells the immediate stop from the fade above.
    m_list.Update(kFrame);
    EXPECT_EQ(meter->m_backingCue, nullptr);
    // A null pointer in the control does not prove that the sound ended, so the slots are searched
    // for the loop's name as well.
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i)
        EXPECT_NE(m_pool.Slot(i).name, HashNameLower(SpeedControl::kBackingCues[1])) << "no loop left playing";
    for (int i = 0; i < 60; ++i)
        m_list.Update(kFrame);
    // With the loop gone, the other sounds are back at full volume within a second.
    EXPECT_FLOAT_EQ(m_pool.master, 1.0f);
}

TEST_F(HudTest, TheCoinCounterCountsShowsAndSlidesAway)
{
    ScopedValue<Brimsel::BitmapFont*> silver(g_globals.silverNumbersFont);
    auto* coins = new CoinCounter;
    coins->Init();
    m_list.Add(coins);
    EXPECT_EQ(coins->m_visibility, 0.0f);
    g_globals.coins = 100;
    Frame();
    // At 2 a frame the hundred coins take 50 frames, well within the 120 played next.
    EXPECT_FLOAT_EQ(coins->m_shownCoins, 2.0f) << "at most 2 a frame";
    EXPECT_EQ(coins->m_visibility, 1.0f) << "a change brings it up";
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_EQ(coins->m_shownCoinsInt, 100);
    EXPECT_STREQ(coins->m_text.data(), "100");
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_EQ(coins->m_visibility, 0.0f) << "and it slides away once the count rests";
    // The font in the global is deleted before the scoped value puts the earlier pointer back;
    // after that it could no longer be reached from here.
    delete g_globals.silverNumbersFont;
    g_globals.silverNumbersFont = nullptr;
}

TEST_F(HudTest, AScreenFadeRunsItsAlphaAndFinishesOnce)
{
    int finished = 0;
    struct Counter {
        // A local struct cannot use the variables of the function around it, so the count is
        // reached through a pointer.
        int* count;
        void Done() { ++*count; }
    } counter{&finished};
    const auto onFinished = Brimsel::Delegate0<void>::Callee<Counter>(&counter, &Counter::Done).ToDelegate();
    auto* fade = new ScreenFadeControl;
    fade->Init();
    m_list.Add(fade);

    fade->Start(0, 200, 1.0f, false, 0x000000u, {}, onFinished);
    std::vector<std::uint32_t> alphas;
    for (int i = 0; i < 5; ++i) {
        m_list.Update(0.25f);
        alphas.push_back(fade->m_fadeColour.GetAlpha());
    }
    // Each quarter second adds 50. The fifth update comes after the end and must neither go past
    // 200 nor report the finish again.
    EXPECT_EQ(alphas, (std::vector<std::uint32_t>{50, 100, 150, 200, 200}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fade->m_shown);

    // No time to fade over: it ends at once, at the end alpha.
    fade->Start(255, 0, 0.0f, true, 0x000000u, {}, onFinished);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(fade->m_fadeColour.GetAlpha(), 0u);
    EXPECT_TRUE(fade->m_shown) << "kept shown";

    // A close stops a running fade without finishing it, and keeps it.
    fade->Start(0, 255, 1.0f, false, 0x000000u, {}, onFinished);
    // False tells that the control is not to be removed, so it stays in the list for another
    // Start.
    EXPECT_FALSE(fade->RequestClose());
    EXPECT_FALSE(fade->m_running);
    // Two seconds would have finished the one-second fade, so an unchanged count shows that the
    // close really stopped it.
    m_list.Update(2.0f);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(m_list.Contains(fade));
}

// Points that a power holds back: a power run to its end pays them doubled,
// outside any multiplier, once; one cut short pays nothing; a board never
// handed a payout pays nothing either, never a negative amount.
TEST_F(HudTest, TheBoardPaysItsPayoutOnceAndNeverANegativeAmount)
{
    struct Tripled {
        // Triples whatever passes through it, so a payout of 240 sent that way would arrive as 720
        // and be noticed.
        static int Filter(int points) { return points * 3; }
    };
    ScopedValue<ScoreFilter> filter(GetScoreFilter(), ScoreFilter::Global(&Tripled::Filter).ToDelegate());
    struct Case {
        const char* what;
        int payout;  // -2: never handed over
        bool saveAt06;
        int paid;
        float gone;  // seconds until the board is removed
    };
    // The completed payout of 240 is twice the 120 held back. A board handed 0 leaves after 0.3
    // seconds; the others, even the one never handed anything, stay for 1.35.
    for (const Case& c : {Case{"completed", 240, false, 240, 1.35f}, Case{"cancelled", 0, false, 0, 0.3f},
                          Case{"saved while owed", 240, true, 240, 1.35f}, Case{"never handed", -2, false, 0, 1.35f}}) {
        SCOPED_TRACE(c.what);
        g_globals.score = 0;
        auto* board = new ScoreMultiplyerBoard;
        // No power runs in this test, so the flag that keeps the board up is set by hand.
        board->m_powerRunning = true;
        m_list.Add(board);
        board->m_deferredPoints = 120;
        Frame();
        // HandOver brings the end of the power together with its payout. The other branch only
        // ends the power, so the board has to leave with no amount ever given to it.
        if (c.payout != -2)
            board->HandOver(c.payout);
        else
            board->m_powerRunning = false;
        int frames = 0;
        while (m_list.Contains(board) && frames < 200) {
            // Frame 36 is 0.6 seconds in, well before the board goes at 1.35. The check after the
            // loop then shows that it did not pay a second time.
            if (c.saveAt06 && frames == 36) {
                m_list.NotifyBeforeSave();
                EXPECT_EQ(g_globals.score, c.paid) << "paid at the save";
            }
            Frame();
            // Checked in every frame, since a negative payment that was made good later would not
            // show in the final score.
            EXPECT_GE(g_globals.score, 0);
            ++frames;
        }
        EXPECT_EQ(g_globals.score, c.paid);
        EXPECT_NEAR(static_cast<float>(frames) * kFrame, c.gone, 0.05f);
    }
    // Two points become 6 only if the tripling filter is in place again, so the payout must not
    // leave the scoring without it.
    EXPECT_EQ(GetScoreFilter().Invoke(2), 6) << "the filter in use comes back";
}

TEST_F(HudTest, ATimeBonusFliesIntoTheClockAndHoldsItAboveTheEnd)
{
    g_globals.gameMode = GameMode::ZEN;
    auto* clock = new TimeControl;
    clock->Init();
    m_list.Add(clock);
    // Makes this clock the one the globals name, as there is no game state here to do it.
    ScopedValue<TimeControl*> listed(g_globals.timeControl, clock);
    clock->m_timeLeft = 0.7f;
    auto* bonus = new TimeSinkControl;
    bonus->m_powerRunning = true;
    m_list.Add(bonus);
    bonus->m_bonusTime = 6.4f;
    bonus->m_doubled = true;
    // Half a second of play would bring 0.7 down to 0.2. The clock has to stay above 0.5 because
    // the bonus is still pending.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_GT(clock->m_timeLeft, 0.5f) << "the game cannot end while a bonus is pending";
    EXPECT_TRUE(m_cues.Count("time-up") == 0);
    const float before = clock->m_timeLeft;
    bonus->HandOver(true);
    int frames = 0;
    while (m_list.Contains(bonus) && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) * kFrame, 1.08f, 0.05f);
    // Twice 6.4 is 12.8. Over a second passes during the flight, yet none of it is missing from
    // the sum, as the clock was being held near its floor.
    EXPECT_NEAR(clock->m_timeLeft, before + 12.8f, 0.1f) << "doubled by the owned item";
}

}  // namespace
