// The HUD in whole rounds played frame by frame through the game state, with
// the shipped pack, a fixed dt and reseeded generators: what the set-up
// lists, the score counting to the round's score, crosses and popups from
// real misses and slices, the game clock's single time-up, the ARCADE
// backdrop made by the waves, and the powers' hold on the clock and on the
// rewards they withhold.
#include "game/play/round/GameState.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/files/ArchivePassword.h"
#include "engine/files/FileSystemList.h"
#include "engine/files/FileSystem_Direct.h"
#include "engine/files/FileSystem_Zip.h"
#include "engine/files/XmlFile.h"
#include "engine/input/InputDevicePCTouch.h"
#include "engine/input/InputManager.h"
#include "engine/render/DisplayManager.h"
#include "engine/sound/SoundEffectPool.h"
#include "game/hud/HudFonts.h"
#include "game/hud/HudPowerService.h"
#include "game/hud/HudRoundScreens.h"
#include "game/hud/MissControl.h"
#include "game/hud/ScoreControl.h"
#include "game/hud/ScoreMultiplyerBoard.h"
#include "game/hud/SpeedControl.h"
#include "game/hud/TimeControl.h"
#include "game/hud/TimeSinkControl.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/modifiers/TimeSinkModifier.h"
#include "game/play/powerups/PowerUpManager.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/ui/controls/ControlList.h"
#include "platform/input/InputContext.h"
#include "tests/game/play/round/RoundHarness.h"
#include "tests/support/ScopedValue.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <vector>

namespace {

using Touch = Brimsel::InputDevicePCTouch;

// The seconds a frame lasts in the expected values below. Run counts 60 frames to the second with
// its own literal, so the two have to change together.
constexpr float kDt = 1.0f / 60.0f;

// The HUD, with a title screen state and the game-over screens counted.
class CountingHud : public HudRoundScreens {
public:
    bool HasMainScreen() override { return true; }
    std::int32_t GetMainScreenState() override { return m_mainState; }
    void SetMainScreenState(std::int32_t state) override { m_mainState = state; }
    // Only the reason is logged, one entry for each call, so comparing the whole vector with a
    // single -1 checks both that the round ended and that it ended just once.
    void ShowGameOver(std::int32_t reason, float, const std::array<std::int32_t, 4>&) override
    {
        m_gameOvers.push_back(reason);
    }
    // Answered from the log: false until the first ShowGameOver, then true for the rest of the
    // test, since nothing empties the vector.
    bool HasGameOverScreen() override { return !m_gameOvers.empty(); }

    std::int32_t m_mainState = 0;
    std::vector<std::int32_t> m_gameOvers;
};

// Gives the first listed control of the type, in list order. The lambda cannot stop the walk, so
// the null check is what keeps a later match from replacing the first. A null result means none is
// listed, which the tests also use to prove that a board has left.
template <class Control>
Control* FindControl()
{
    Control* found = nullptr;
    g_globals.controlList->ForEach([&found](HUDControl* control) {
        if (found == nullptr)
            found = dynamic_cast<Control*>(control);
    });
    return found;
}

class HudRoundTest : public RoundHarness {
protected:
    // The globals are reset first, then the pack, input, fonts and HUD services are put in place,
    // so that GameState::Init finds them when it builds the HUD.
    void SetUp() override
    {
        ResetRoundGlobals(m_save, m_cues);
        // A failed ASSERT inside a helper only leaves that helper. The wrapper makes SetUp return
        // as well, so that nothing is built on a pack that did not mount.
        ASSERT_NO_FATAL_FAILURE(MountPack());
        ASSERT_NO_FATAL_FAILURE(OpenInputAndFruit());
        LoadSharedFonts();
        SetRoundScreens(&m_hud);
        SetPopupService(&m_popups);
        SetPowerHudService(&m_powerHud);
        GameState::Init(0);
        m_touch = Touch::GetGlobal();
    }

    // GoogleTest runs this even when SetUp stopped at a failed ASSERT. The game state and the
    // powers go first, while the services, the camera and the fonts are still there, and the pack
    // is closed last.
    void TearDown() override
    {
        GameState::Exit();
        PowerUpManager::GetInstance().ReleaseAll();
        SetPowerHudService(nullptr);
        delete g_globals.camera;
        // The pointer is cleared along with the delete, so that later steps find null and not a
        // freed camera.
        g_globals.camera = nullptr;
        SetPopupService(nullptr);
        SetRoundScreens(nullptr);
        UnloadSharedFonts();
        CloseInputAndPack();
    }

    // A three-frame swipe across the first whole fruit in reach.
    void Play()
    {
        // Each call makes one step of the swipe: 0 puts the finger down 45 left of the target, 1
        // moves it to 45 right, 2 lifts it there and goes back to 0. A Frame has to run between
        // calls for the steps to fall in separate frames.
        if (m_swipe == 1) {
            m_touch->AddContact(1, Touch::kContactMove, PixelX(m_target.x + 45.0f), PixelY(m_target.y));
            ++m_swipe;
            return;
        }
        if (m_swipe == 2) {
            m_touch->AddContact(1, Touch::kContactUp, PixelX(m_target.x + 45.0f), PixelY(m_target.y));
            m_swipe = 0;
            return;
        }
        for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
            const auto* fruit = static_cast<const Fruit*>(entity);
            const Vector3 at = entity->m_position;
            // A fruit counts as in reach within 150 of the centre sideways and 120 up or down.
            // Those already sliced or still waiting out their throw delay are passed over.
            if (std::fabs(at.x) > 150.0f || at.y < -120.0f || at.y > 120.0f || fruit->m_sliced ||
                fruit->m_throwDelay > 0.0f)
                continue;
            bool nearBomb = false;
            for (Brimsel::Entity* bomb : EntityManager::GetInstance().GetList(kEntityBomb)) {
                const float dx = bomb->m_position.x - at.x;
                const float dy = bomb->m_position.y - at.y;
                // Squared distances save the root. A bomb 70 across and 80 up gives 11300, below
                // 12100, and rules the fruit out; one 80 across and 80 up gives 12800 and does
                // not. One near bomb is enough, so the flag is never taken back.
                nearBomb = nearBomb || dx * dx + dy * dy < 110.0f * 110.0f;
            }
            if (nearBomb)
                continue;
            // The aim is the position moved on by one velocity step. It is stored because the two
            // later steps must finish the same straight line, wherever the fruit has gone by then.
            m_target = {at.x + entity->m_velocity.x, at.y + entity->m_velocity.y, 0.0f};
            m_touch->AddContact(1, Touch::kContactDown, PixelX(m_target.x - 45.0f), PixelY(m_target.y));
            m_swipe = 1;
            return;
        }
    }

    void Run(float seconds, bool play = false)
    {
        // The half rounds to the nearest frame. A product that falls a hair short of 268, as 4.5
        // seconds less two frames may, would otherwise be cut to 267.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            // The contact is added before the frame that is to read it.
            if (play)
                Play();
            Frame();
        }
    }

    // Powers of a file of these "power" elements, in place of the shipped.
    static void ReadPowers(const std::string& body)
    {
        // An XML document has a single root, so the body is wrapped in one and may hold several
        // power elements, as the time sink test needs.
        TiXmlDocument document;
        document.Parse(("<powerInfoFile>" + body + "</powerInfoFile>").c_str());
        ASSERT_FALSE(document.Error()) << document.ErrorDesc();
        PowerUpManager::GetInstance().ReadDefinitions(document);
    }

    // Powers are looked up by the hash of the lower-case name. The result may be null, so callers
    // assert it before they go on.
    static PowerUp* ActivatePower(const char* name)
    {
        return PowerUpManager::GetInstance().Activate(HashNameLower(name), Vector3(), nullptr);
    }

    // Pool popups stay in the control list while hidden, so the visible flag has to be counted and
    // not their presence in the list.
    static int VisiblePopups()
    {
        int visible = 0;
        for (int i = 0; i < MissControl::GetPopupCount(); ++i)
            visible += MissControl::GetPoolPopup(i)->m_visible ? 1 : 0;
        return visible;
    }

    // Declared before the save record, the cues and the HUD services, so it is destroyed after
    // them, and g_globals gets its old value back last.
    ScopedValue<GameGlobals> m_globals{g_globals};
    ScopedXmlScrambling m_scrambling{true};
    SaveData m_save;
    SoundEffectPool m_cues;
    CountingHud m_hud;
    HudPopupService m_popups;
    HudPowerService m_powerHud;
};

TEST_F(HudRoundTest, TheSetUpListsTheCrossesThePopupsTheScoreAndTheClock)
{
    std::vector<HUDControl*> listed;
    g_globals.controlList->ForEach([&listed](HUDControl* control) { listed.push_back(control); });
    // Three crosses, twelve pool popups, the score and the clock make 17. The checks below go by
    // index, so a control added to the set-up shifts whatever follows it.
    ASSERT_EQ(listed.size(), 17u);
    for (int i = 0; i < 3; ++i) {
        auto* cross = dynamic_cast<MissControl*>(listed[static_cast<std::size_t>(i)]);
        ASSERT_NE(cross, nullptr);
        // Popups are MissControls too, so the cast alone would not tell a cross from a popup; the
        // index does.
        EXPECT_EQ(cross->m_missIndex, i);
    }
    // The first cross stands at 188.65 across, with its offset applied by GetScreenPosition.
    EXPECT_NEAR(listed[0]->GetScreenPosition().x, 240.0f - 51.35f, 0.01f);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(listed[static_cast<std::size_t>(3 + i)], MissControl::GetPoolPopup(i));
    EXPECT_NE(dynamic_cast<ScoreControl*>(listed[15]), nullptr);
    EXPECT_EQ(listed[16], static_cast<HUDControl*>(g_globals.timeControl));
    // No round has been started yet, so this is the start time that the set-up itself gives the
    // clock.
    EXPECT_FLOAT_EQ(g_globals.timeControl->GetStartTime(), 90.9f);
}

// Slices score, the score display counts to the score; misses strike the
// crosses and put markers up from the pool; the third ends the round once.
TEST_F(HudRoundTest, AClassicRoundCountsTheScoreStrikesCrossesAndShowsPopups)
{
    StartRoundOf(GameMode::CLASSIC);
    auto* score = FindControl<ScoreControl>();
    ASSERT_NE(score, nullptr);
    int mostPopups = 0;
    // Thirty seconds of slicing. The display is compared with the score after every frame, because
    // an overshoot could be gone again by the end.
    for (int i = 0; i < 60 * 30; ++i) {
        Play();
        Frame();
        mostPopups = std::max(mostPopups, VisiblePopups());
        EXPECT_LE(score->m_shownScoreInt, g_globals.score) << "the count-up never overshoots";
    }
    EXPECT_GT(g_globals.score, 5);
    // Nobody slices any more, so the fruit falls and the misses mount up. The limit of two minutes
    // turns a round that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 60 * 120 && m_hud.m_gameOvers.empty(); ++i) {
        Frame();
        mostPopups = std::max(mostPopups, VisiblePopups());
    }
    ASSERT_EQ(m_hud.m_gameOvers, std::vector<std::int32_t>{-1});
    EXPECT_GT(mostPopups, 0);
    EXPECT_LE(mostPopups, 12);
    EXPECT_EQ(MissControl::GetPopupCount(), 12);
    int struck = 0;
    g_globals.controlList->ForEach([&struck](HUDControl* control) {
        auto* cross = dynamic_cast<MissControl*>(control);
        // The walk also meets the pool popups, which are of the same class; the index below 3 is
        // meant to pick out the crosses.
        if (cross != nullptr && cross->m_missIndex < 3 && cross->m_struck)
            ++struck;
    });
    EXPECT_EQ(struck, 3);
    // Ten more seconds let the capped count-up catch up with the score, and would bring to light a
    // second game over.
    for (int i = 0; i < 600; ++i)
        Frame();
    EXPECT_EQ(score->m_shownScoreInt, g_globals.score) << "the display settles on the round's score";
    EXPECT_EQ(m_hud.m_gameOvers.size(), 1u);
}

TEST_F(HudRoundTest, TheZenClockEndsTheRoundOnce)
{
    StartRoundOf(GameMode::ZEN);
    TimeControl* clock = g_globals.timeControl;
    ASSERT_NE(clock, nullptr);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(clock->m_timeLeft, 89.9f, 0.1f);
    // The text cuts to whole seconds: 89.9 is one minute and 29.9 seconds, shown as 1:29. The 0.9
    // in the start time therefore keeps 1:30 on show for most of the first second.
    EXPECT_STREQ(clock->m_timeText.data(), "1:29");
    EXPECT_NEAR(m_save.timer, clock->m_timeLeft, 0.001f) << "the save record mirrors the clock";
    // Skips to the last three seconds. The five played below leave about two with the clock at 0,
    // in which a repeated time-up would add a second entry.
    clock->m_timeLeft = 3.0f;
    for (int i = 0; i < 60 * 5; ++i)
        Frame();
    EXPECT_EQ(m_hud.m_gameOvers, std::vector<std::int32_t>{-1});
    EXPECT_FLOAT_EQ(clock->m_timeLeft, 0.0f);
}

TEST_F(HudRoundTest, AnArcadeRoundGetsItsBlitzBackdropFromTheWaves)
{
    StartRoundOf(GameMode::ARCADE);
    for (int i = 0; i < 30; ++i)
        Frame();
    auto* meter = FindControl<SpeedControl>();
    ASSERT_NE(meter, nullptr);
    // The waves must point at the very control in the list, not at another meter.
    EXPECT_EQ(WaveManager::GetInstance().m_meterControl, meter);
    // Half a second off 60.9 leaves 60.4.
    EXPECT_NEAR(g_globals.timeControl->m_timeLeft, 60.9f - 30.0f * kDt, 0.2f) << "ARCADE starts at 1:00";
}

// The shipped "freeze" holds the clock the HUD shows, with the seconds of the
// stop beneath it, and "overtime" gives five more seconds of play in ten.
TEST_F(HudRoundTest, ArcadeFreezeHoldsTheClockAndOvertimeGivesItTime)
{
    // Loaded before the round starts, so that the shipped powers can be found by name below.
    PowerUpManager::GetInstance().LoadDefinitions();
    StartRoundOf(GameMode::ARCADE);
    TimeControl* clock = g_globals.timeControl;
    Run(0.5f);
    const float atFreeze = clock->m_timeLeft;
    ASSERT_NE(ActivatePower("freeze"), nullptr);
    Run(1.0f);
    EXPECT_FLOAT_EQ(clock->m_timeLeft, atFreeze) << "the frozen clock stands";
    // The freeze lasts six seconds and one has passed, so five are left to show.
    EXPECT_STREQ(clock->m_stopText.data(), "+5");
    EXPECT_EQ(clock->m_colour.argb, 0xFFFF6464u);
    Run(6.0f);
    EXPECT_STREQ(clock->m_stopText.data(), "");
    // Seven seconds have passed since the freeze began: six stood still and one counted, hence the
    // single second off.
    EXPECT_NEAR(clock->m_timeLeft, atFreeze - 1.0f, 0.05f) << "six seconds stood, then the clock ran on";
    EXPECT_NEAR(m_save.timer, clock->m_timeLeft, 0.001f);

    const float atOvertime = clock->m_timeLeft;
    ASSERT_NE(ActivatePower("overtime"), nullptr);
    Run(12.0f);
    // Twelve seconds are played. Ten run at half speed and take 5 off the clock, the last two run
    // at full speed and take 2, so 7 are gone.
    EXPECT_NEAR(clock->m_timeLeft, atOvertime - (10.0f * 0.5f + 2.0f), 0.05f);
    EXPECT_TRUE(m_hud.m_gameOvers.empty());
}

// A power that adds to the clock adds to the clock the HUD shows, once.
TEST_F(HudRoundTest, APowerThatAddsTimeAddsItToTheHudClockOnce)
{
    ReadPowers(R"(<power name="more_time"><time_mod length="2" addClock="5" /></power>)");
    StartRoundOf(GameMode::ARCADE);
    TimeControl* clock = g_globals.timeControl;
    Run(0.5f);
    const float before = clock->m_timeLeft;
    ASSERT_NE(ActivatePower("more_time"), nullptr);
    Run(3.0f);
    // Five seconds come on and three are played, a gain of 2. The run goes past the power's length
    // of 2, so a second payment at its end would show as a gain of 7.
    EXPECT_NEAR(clock->m_timeLeft, before + 5.0f - 3.0f, 0.05f);
}

// Points a power withholds are shown on its board while it runs, paid twice
// over once when it runs out (a save on the way pays them, the board then
// pays nothing more), and not at all when a bomb cuts the power short.
TEST_F(HudRoundTest, ADeferringPowersBoardPaysItsPointsOnceAndNeverBelowNothing)
{
    ReadPowers(R"(<power name="bank" single="true">
                    <effect><image texture="double_board" defer="points" /></effect>
                    <score_mod length="5"><multiplier deferPoints="true" /></score_mod>
                  </power>)");
    StartRoundOf(GameMode::ARCADE);
    Run(0.5f);
    struct Case {
        bool cancelled;
        bool saveOnTheWay;
    };
    // The cases share one round and its score carries over, so each is measured from its own
    // scoreBefore.
    for (const Case& c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.cancelled ? "cancelled" : (c.saveOnTheWay ? "saved on the way" : "ran out"));
        const int scoreBefore = g_globals.score;
        PowerUp* power = ActivatePower("bank");
        ASSERT_NE(power, nullptr);
        Frame();
        auto* board = FindControl<ScoreMultiplyerBoard>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->m_deferredPoints, 0);
        // A sure 25 points, so that there is something to withhold even if the slicing that
        // follows hits nothing.
        AddScore(25, 0, false, false);
        Run(2.0f, true);
        // The swipe under way ends and its combo closes while the power runs.
        while (m_swipe != 0) {
            Play();
            Frame();
        }
        Run(0.5f);
        EXPECT_EQ(g_globals.score, scoreBefore) << "nothing reaches the score while the power holds it back";
        const int withheld = power->m_deferredPoints;
        ASSERT_GE(withheld, 25);
        EXPECT_EQ(board->m_deferredPoints, withheld) << "the board shows what the power holds";
        if (c.cancelled) {
            // The power is cut short with points still withheld. The second that follows gives the
            // board time to leave, and the score must not have moved when it has.
            PowerUpManager::GetInstance().CancelTimedPowers();
            Run(1.0f);
            EXPECT_EQ(FindControl<ScoreMultiplyerBoard>(), nullptr) << "a cut-short board rises and goes";
            EXPECT_EQ(g_globals.score, scoreBefore);
            continue;
        }
        // The power runs out; no more slicing, so the score moves only by
        // the board's payout.
        for (int i = 0; i < 60 * 5 && PowerUpManager::GetInstance().IsSingleActive(HashNameLower("bank")); ++i)
            Frame();
        ASSERT_FALSE(PowerUpManager::GetInstance().IsSingleActive(HashNameLower("bank")));
        // Read from the board and not through the power pointer, as the power has ended by now.
        // With 30 withheld the board would owe 60.
        const int owed = board->m_deferredPoints * 2;
        EXPECT_EQ(board->m_pointsToAdd, owed);
        if (c.saveOnTheWay) {
            Run(0.2f);
            // Only 0.2 seconds into the board's exit the payout is still owed, so the save has to
            // bring it forward.
            g_globals.controlList->NotifyBeforeSave();
            EXPECT_EQ(g_globals.score, scoreBefore + owed);
        }
        Run(2.0f);
        EXPECT_EQ(FindControl<ScoreMultiplyerBoard>(), nullptr);
        // In the case with a save the points are already in, and a board that paid again on
        // leaving would make it twice the amount owed.
        EXPECT_EQ(g_globals.score, scoreBefore + owed) << "paid once, outside any multiplier";
    }
}

// The time a time sink keeps back is shown while it runs and flies into the
// clock when it runs out, twice over with the "score_mult" power bought; a
// power cut short adds none.
TEST_F(HudRoundTest, ATimeSinksBonusReachesTheHudClockWhenItRunsOut)
{
    ReadPowers(R"(<power name="hourglass">
                    <effect><image texture="overtime_clock" defer="time" /></effect>
                    <time_sink_mod length="3"><time timePerFruit="1.5" defer="true" /></time_sink_mod>
                  </power>
                  <power name="score_mult"><purchase_info games="2" cost="1" /></power>)");
    StartRoundOf(GameMode::ARCADE);
    struct Case {
        const char* name;
        bool doubled;
        bool cancelled;
        float added;
    };
    // The doubled case comes last because score_mult is not taken back after it and would double
    // the others too.
    for (const Case& c : {Case{"plain", false, false, 3.0f}, Case{"cut short", false, true, 0.0f},
                          Case{"doubled", true, false, 6.0f}}) {
        SCOPED_TRACE(c.name);
        if (c.doubled) {
            ASSERT_NE(ActivatePower("score_mult"), nullptr);
        }
        TimeControl* clock = g_globals.timeControl;
        // Every case starts from the same 40 seconds, whatever the one before left on the clock.
        clock->m_timeLeft = 40.0f;
        ASSERT_NE(ActivatePower("hourglass"), nullptr);
        Frame();
        // Raises the event directly in place of slicing: two fruits at 1.5 seconds each make the
        // 3.0 checked below.
        GetTimeSinkEvent().Invoke(2, 0);
        Frame();
        auto* display = FindControl<TimeSinkControl>();
        ASSERT_NE(display, nullptr);
        EXPECT_FLOAT_EQ(display->m_bonusTime, 3.0f);
        EXPECT_EQ(display->m_doubled, c.doubled);
        if (c.cancelled)
            PowerUpManager::GetInstance().CancelTimedPowers();
        // Covers the power's three seconds and 1.5 for the display to fly off, less the two frames
        // already run above.
        Run(3.0f + 1.5f - 2.0f * kDt);
        EXPECT_EQ(FindControl<TimeSinkControl>(), nullptr);
        // With 4.5 seconds played the clock should read 38.5 for the plain case, 35.5 when cut
        // short and 41.5 when doubled.
        EXPECT_NEAR(clock->m_timeLeft, 40.0f - 4.5f + c.added, 0.1f);
    }
}

}  // namespace
