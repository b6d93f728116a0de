/*
 * Swaps the driver's table of state functions for ones that record their calls, then runs update
 * and render frames and compares the record with the expected order. The fixture saves the table,
 * the driver and the game globals, resets them before each test and restores them afterwards. The
 * tests steer the driver through g_globals and the suspend word, and read back the call list and
 * the last times passed to update and render.
 */
#include "game/app/FrameStateDriver.h"

#include "engine/app/PowerManager.h"
#include "game/shared/GameGlobals.h"
#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records what the driver calls, as "enter0", "update2:0.047:1", and so on.
std::vector<std::string> g_calls;
// Starts at -1, below the range of 0 to 0.094 that the tests expect, so a value that was never
// written stands out.
float g_lastUpdateDt = -1.0f;
float g_lastRenderTime = -1.0f;

// The index is a template argument so that each table slot gets a plain function of its own, and
// the recorded name tells which slot was called.
template <int Index>
void Enter(int)
{
    g_calls.push_back("enter" + std::to_string(Index));
}
template <int Index>
void Update(float dt, bool active)
{
    g_lastUpdateDt = dt;
    // Only the active flag goes into the entry, as in "update2:active"; the time is kept apart so
    // that it can be compared as a float.
    g_calls.push_back("update" + std::to_string(Index) + (active ? ":active" : ":inactive"));
}
template <int Index>
void Render(float time, bool)
{
    g_lastRenderTime = time;
    g_calls.push_back("render" + std::to_string(Index));
}
template <int Index>
void Exit()
{
    g_calls.push_back("exit" + std::to_string(Index));
}

// The power manager's suspend word for one scope.
class ScopedSuspendWord {
public:
    explicit ScopedSuspendWord(std::uint32_t word) : m_saved(PowerManager::GetInstance().GetSuspendWord())
    {
        PowerManager::GetInstance().SetSuspendWord(word);
    }
    ~ScopedSuspendWord() { PowerManager::GetInstance().SetSuspendWord(m_saved); }
    // A copy would write the saved word back a second time, possibly after a later scope had set
    // its own.
    ScopedSuspendWord(const ScopedSuspendWord&) = delete;
    ScopedSuspendWord& operator=(const ScopedSuspendWord&) = delete;

private:
    std::uint32_t m_saved;
};

class FrameStateDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The members below have already saved the real table by now, because GoogleTest
        // constructs the fixture before it calls SetUp.
        g_frameStateTable = FrameStateTable{{Enter<0>, Enter<1>, Enter<2>},
                                            {Update<0>, Update<1>, Update<2>},
                                            {Render<0>, Render<1>, Render<2>},
                                            {Exit<0>, Exit<1>, Exit<2>}};
        ClearGameGlobals();
        ResetFrameStateDriver();
        g_calls.clear();
    }

    void Frame(float dt)
    {
        UpdateFrameState(dt);
        RenderFrameState();
    }

    const ScopedValue<FrameStateTable> m_table{g_frameStateTable};
    const ScopedValue<FrameStateDriver> m_driver{g_frameStateDriver};
    const ScopedValue<GameGlobals> m_globals{g_globals};
};

TEST_F(FrameStateDriverTest, FirstFrameEntersThenUpdatesWithDtScaledTwice)
{
    g_globals.stateIndex = 2;
    Frame(0.05f);
    const std::vector<std::string> expected = {"enter2", "update2:active", "render2"};
    EXPECT_EQ(g_calls, expected);
    // With 0.05 in, one scaling gives about 0.047 and the second about 0.0442. Update gets the
    // second value, while the render time is the sum of both, about 0.0912.
    const float once = 0.05f * 0.94f;
    EXPECT_FLOAT_EQ(g_lastUpdateDt, once * 0.94f);
    EXPECT_FLOAT_EQ(g_lastRenderTime, once + once * 0.94f);
    // Each part is cut to whole milliseconds before the two are added, so the total can be one
    // less than the sum cut once.
    EXPECT_EQ(g_globals.elapsedMilliseconds,
              static_cast<int>(once * 1000.0f) + static_cast<int>(once * 0.94f * 1000.0f));
}

struct DtCase {
    float in;
    float out;
};

TEST_F(FrameStateDriverTest, LaterFramesClampAndScaleDt)
{
    // Times are held between 0 and 0.1 and then scaled by 0.94: 0.25 and infinity both become
    // 0.094, while negative and NaN inputs become 0.
    const DtCase cases[] = {{-1.0f, 0.0f},   {0.0f, 0.0f},          {0.05f, 0.05f * 0.94f}, {0.1f, 0.1f * 0.94f},
                            {0.25f, 0.094f}, {std::nanf(""), 0.0f}, {INFINITY, 0.094f}};
    // Uses up the entering frame, whose time is scaled twice, so that the loop sees ordinary
    // frames only.
    Frame(0.0f);
    for (const DtCase& c : cases) {
        g_globals.backRequested = true;
        Frame(c.in);
        EXPECT_FLOAT_EQ(g_lastUpdateDt, c.out) << "dt " << c.in;
        EXPECT_FLOAT_EQ(g_lastRenderTime, c.out);
        EXPECT_FLOAT_EQ(g_globals.frameTime, c.out) << "render sets the frame time to the render time";
        EXPECT_FALSE(g_globals.backRequested);
    }
}

TEST_F(FrameStateDriverTest, StateChangeExitsThenEntersOnSeparateFramesDrawingNothing)
{
    Frame(0.02f);
    g_calls.clear();
    g_globals.stateIndex = 1;
    Frame(0.02f);
    EXPECT_EQ(g_calls, std::vector<std::string>{"exit0"});
    Frame(0.02f);
    // After a change the entering frame neither updates nor draws, unlike the very first frame,
    // which does all three.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"exit0", "enter1"}));
    Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"exit0", "enter1", "update1:active", "render1"}));

    g_calls.clear();
    ExitFrameState();
    // The second call must record nothing: a state that has been left is not exited again.
    ExitFrameState();
    EXPECT_EQ(g_calls, std::vector<std::string>{"exit1"});
}

TEST_F(FrameStateDriverTest, PauseOrSuspendMakesTheUpdateInactive)
{
    Frame(0.02f);
    g_globals.paused = true;
    Frame(0.02f);
    g_globals.paused = false;
    {
        // The inner block ends the suspension before the last frame, which is therefore active
        // again. Rendering goes on throughout.
        const ScopedSuspendWord suspended(1);
        Frame(0.02f);
    }
    Frame(0.02f);
    const std::vector<std::string> expected = {"enter0",           "update0:active", "render0",
                                               "update0:inactive", "render0",        "update0:inactive",
                                               "render0",          "update0:active", "render0"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(FrameStateDriverTest, OutOfRangeStateIndexStaysInsideTheTable)
{
    // An index of 200 ends up at 2, the last of the three slots.
    g_globals.stateIndex = 200;
    Frame(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"enter2", "update2:active", "render2"}));
}

}  // namespace
