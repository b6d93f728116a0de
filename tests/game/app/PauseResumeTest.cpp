// A CLASSIC round paused in its middle, by the HUD's pause button and by the
// window losing the focus: the round holds still while the overlay is up and
// goes on from where it stood once its play button is tapped.
#include "tests/game/app/WholeGameSession.h"

#include "engine/sound/SoundEffectPool.h"
#include "game/menus/modes/GameModeScreen.h"
#include "game/menus/pause/PauseScreen.h"
#include "game/menus/shared/ScreenServices.h"
#include "game/menus/title/MainScreen.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/ui/buttons/MenuButton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The fruit in flight, where it is, and the round's clock and score.
struct RoundSnapshot {
    std::vector<const Brimsel::Entity*> fruit;
    std::vector<Vector3> positions;
    float clock = 0.0f;
    std::int32_t score = 0;
    std::uint8_t misses = 0;
};

RoundSnapshot TakeSnapshot()
{
    RoundSnapshot snapshot;
    for (const Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        if (entity->HasFlags(kEntityReserve))
            continue;
        snapshot.fruit.push_back(entity);
        snapshot.positions.push_back(entity->m_position);
    }
    snapshot.clock = g_globals.gameTime;
    snapshot.score = g_globals.score;
    snapshot.misses = g_globals.misses;
    return snapshot;
}

void ExpectHeldStill(const RoundSnapshot& before, const RoundSnapshot& after)
{
    EXPECT_EQ(after.fruit, before.fruit) << "no fruit came or went";
    for (std::size_t i = 0; i < before.positions.size() && i < after.positions.size(); ++i) {
        EXPECT_EQ(after.positions[i].x, before.positions[i].x) << "fruit " << i;
        EXPECT_EQ(after.positions[i].y, before.positions[i].y) << "fruit " << i;
    }
    EXPECT_EQ(after.clock, before.clock);
    EXPECT_EQ(after.score, before.score);
    EXPECT_EQ(after.misses, before.misses);
}

bool AnyFruitMoved(const RoundSnapshot& before, const RoundSnapshot& after)
{
    for (std::size_t i = 0; i < before.fruit.size(); ++i) {
        for (std::size_t j = 0; j < after.fruit.size(); ++j) {
            if (after.fruit[j] == before.fruit[i] &&
                (after.positions[j].x != before.positions[i].x || after.positions[j].y != before.positions[i].y))
                return true;
        }
    }
    return false;
}

// Cues of the effect pool that a suspension paused and nothing resumed yet.
int CountSuspendedCues()
{
    int count = 0;
    for (int i = 0; i < SoundEffectPool::kSlotCount; ++i)
        count += g_globals.soundEffectPool->Slot(i).pausedBySuspend;
    return count;
}

// The listed menu button that carries the fruit of that name.
MenuButton* FindButtonOfFruit(const char* name)
{
    const int type = ScreenServices::GetInstance().FindFruitIndex(name);
    MenuButton* found = nullptr;
    g_globals.controlList->ForEach([&found, type](HUDControl* control) {
        auto* button = dynamic_cast<MenuButton*>(control);
        if (!found && button != nullptr && button->m_fruitType == type)
            found = button;
    });
    return found;
}

// A thrown fruit that hangs near the top of its flight well inside the
// screen, in logical screen units; false when none does.
bool FindFruitToCut(Vector3& at)
{
    const float halfWidth = GetVirtualScreenWidth() * 0.5f - 60.0f;
    const float halfHeight = GetVirtualScreenHeight() * 0.5f - 40.0f;
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        auto* fruit = static_cast<Fruit*>(entity);
        if (fruit->HasFlags(kEntityReserve) || fruit->m_sliced || fruit->m_throwDelay > 0.0f ||
            std::fabs(fruit->m_velocity.y) > 1.5f)
            continue;
        const Vector3 screen = g_globals.camera->TransformPoint(fruit->m_position, false, true);
        if (std::fabs(screen.x) < halfWidth && std::fabs(screen.y) < halfHeight) {
            at = screen;
            return true;
        }
    }
    return false;
}

class PauseResumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.Start();
        ASSERT_TRUE(session.RunUntil(600, [] {
            return g_globals.mainScreen != nullptr && g_globals.mainScreen->m_state == MainScreen::kShown;
        })) << "the title never settled";
        pause = PauseScreen::GetInstance();
        ASSERT_NE(pause, nullptr);
    }

    // From the title through the mode choice into a CLASSIC round in play.
    void StartClassicRound()
    {
        session.SwipeAcross(g_globals.mainScreen->m_newGameButton->m_position);
        ASSERT_TRUE(session.RunUntil(300, [] {
            const auto* modes = GameDriver::FindListed<GameModeScreen>();
            return modes != nullptr && modes->m_state == GameModeScreen::MODE_SHOWN;
        })) << "the mode choice never came";
        MenuButton* classic = FindButtonOfFruit("watermelon");
        ASSERT_NE(classic, nullptr) << "no CLASSIC watermelon on the mode choice";
        session.SwipeAcross(classic->m_position);
        ASSERT_EQ(g_globals.gameMode, GameMode::CLASSIC);
        ASSERT_TRUE(session.RunUntil(600, [this] { return IsGameplayActive() && pause->m_buttonHidden == 0.0f; }))
            << "the round never came into play";
    }

    // Plays on until a fruit has been cut and scored.
    void CutAFruit()
    {
        const std::int32_t before = g_globals.score;
        for (int attempt = 0; attempt < 40 && g_globals.score == before; ++attempt) {
            Vector3 at;
            if (!session.RunUntil(600, [&at] { return FindFruitToCut(at); }))
                break;
            session.Swipe(Vector3{at.x - 70.0f, at.y + 3.0f, 0.0f}, Vector3{at.x + 70.0f, at.y - 3.0f, 0.0f}, 3);
            session.Frames(3);
        }
        ASSERT_GT(g_globals.score, before) << "no fruit could be cut";
    }

    // From the moment the pause took, the round stands still while the
    // overlay comes in and for two seconds more.
    void ExpectRoundHeld()
    {
        const RoundSnapshot held = TakeSnapshot();
        ASSERT_TRUE(session.RunUntil(120, [this] { return pause->m_state == PauseScreen::PAUSE_PAUSED; }));
        session.Frames(120);
        EXPECT_TRUE(g_globals.paused);
        ExpectHeldStill(held, TakeSnapshot());
    }

    // Taps the overlay's play button and finds the round going on.
    void ResumeAndExpectPlay()
    {
        ASSERT_EQ(pause->m_pauseButton->m_texture.Get(), pause->m_playLabel.Get())
            << "the overlay shows its play button";
        const RoundSnapshot held = TakeSnapshot();
        session.Tap(pause->m_pauseButton->m_position);
        EXPECT_EQ(pause->m_state, PauseScreen::PAUSE_RESUMING);
        ASSERT_TRUE(session.RunUntil(120, [] { return !g_globals.paused; })) << "the round stayed paused";
        EXPECT_EQ(pause->m_state, PauseScreen::PAUSE_IDLE);
        session.Frames(30);
        const RoundSnapshot going = TakeSnapshot();
        EXPECT_GT(going.clock, held.clock) << "the round's clock runs again";
        EXPECT_GE(going.score, held.score);
        EXPECT_TRUE(going.fruit != held.fruit || AnyFruitMoved(held, going)) << "the fruit fly again";
    }

    WholeGameSession session;
    PauseScreen* pause = nullptr;
};

TEST_F(PauseResumeTest, ThePauseButtonHoldsTheRoundUntilPlayIsTapped)
{
    ASSERT_NO_FATAL_FAILURE(StartClassicRound());
    ASSERT_NO_FATAL_FAILURE(CutAFruit());
    session.Frames(20);
    const std::int32_t scored = g_globals.score;

    session.Tap(pause->m_pauseButton->m_position);
    EXPECT_TRUE(g_globals.paused);
    EXPECT_EQ(pause->m_state, PauseScreen::PAUSE_SLIDE_IN);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundHeld());
    EXPECT_EQ(g_globals.score, scored);
    ASSERT_NO_FATAL_FAILURE(ResumeAndExpectPlay());

    // The round plays on and scores again.
    ASSERT_NO_FATAL_FAILURE(CutAFruit());
}

TEST_F(PauseResumeTest, LosingTheFocusPausesTheRoundUntilPlayIsTapped)
{
    // Away from the window while the title is up: nothing pauses, and
    // coming back leaves nothing behind that would end a later pause.
    session.LoseFocus();
    session.RegainFocus();
    session.Frames(10);
    EXPECT_FALSE(g_globals.paused);
    EXPECT_EQ(pause->m_state, PauseScreen::PAUSE_IDLE);
    ASSERT_NO_FATAL_FAILURE(StartClassicRound());
    ASSERT_NO_FATAL_FAILURE(CutAFruit());

    session.LoseFocus();
    EXPECT_GT(CountSuspendedCues(), 0) << "the cut's sounds were playing";
    EXPECT_TRUE(g_globals.paused) << "the round pauses with the window";
    EXPECT_EQ(pause->m_state, PauseScreen::PAUSE_PAUSED);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundHeld());

    // Coming back to the window keeps the overlay up: the player resumes.
    // The sounds the window's loss paused go on; left paused they would
    // keep their slots of the pool for the rest of the run.
    session.RegainFocus();
    EXPECT_EQ(CountSuspendedCues(), 0);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundHeld());
    EXPECT_EQ(pause->m_state, PauseScreen::PAUSE_PAUSED);
    ASSERT_NO_FATAL_FAILURE(ResumeAndExpectPlay());
    ASSERT_NO_FATAL_FAILURE(CutAFruit());
}

}  // namespace
