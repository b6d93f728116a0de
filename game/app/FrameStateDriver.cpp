/*
 * Runs the frame states as a small machine that compares the state requested in g_globals with the
 * one the driver holds. An update call normally does one thing: enter a state, leave it, or update
 * it. A change of state therefore takes one call to exit, the next to enter and a third for the
 * first update. Rendering follows the updated flag, so nothing is drawn in between.
 */
#include "game/app/FrameStateDriver.h"

#include "engine/app/PowerManager.h"
#include "game/play/round/GameState.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"

namespace {

constexpr float kMaximumFrameTime = 0.1f;
constexpr float kTimeScale = 0.94f;

// An index beyond the table is taken as the last state, so 7 becomes 2; the result can index the
// function tables directly.
std::uint8_t RequestedState()
{
    const std::uint8_t requested = g_globals.stateIndex;
    return requested < FrameStateTable::kStateCount ? requested
                                                    : static_cast<std::uint8_t>(FrameStateTable::kStateCount - 1);
}

float ClampFrameTime(float dt)
{
    if (!(dt > 0.0f))  // also catches NaN
        return 0.0f;
    return dt >= kMaximumFrameTime ? kMaximumFrameTime : dt;
}

}  // namespace

FrameStateTable DefaultFrameStateTable()
{
    FrameStateTable table{};
    for (int i = 0; i < FrameStateTable::kStateCount; ++i) {
        table.enter[i] = GameState::Init;
        table.update[i] = GameState::Update;
        table.render[i] = GameState::Draw;
        table.exit[i] = GameState::Exit;
    }
    return table;
}

FrameStateTable g_frameStateTable = DefaultFrameStateTable();
FrameStateDriver g_frameStateDriver;

void ResetFrameStateDriver() { g_frameStateDriver = FrameStateDriver{}; }

void UpdateFrameState(float dt)
{
    FrameStateDriver& driver = g_frameStateDriver;
    for (;;) {
        // On the very first frame this runs twice: a dt of 0.1 becomes 0.094 and then 0.08836, and
        // both are added to the render time.
        dt = ClampFrameTime(dt);
        g_globals.backRequested = false;
        dt *= kTimeScale;

        driver.renderTime += dt;
        g_globals.frameTime = dt;
        // The fraction of a millisecond is dropped each frame: a dt of 0.016 scales to 15.04 and
        // adds 15.
        g_globals.elapsedMilliseconds += static_cast<std::int32_t>(dt * 1000.0f);

        if (!driver.entered) {
            driver.current = RequestedState();
            g_frameStateTable.enter[driver.current](0);
            driver.entered = true;
            if (driver.firstFrame) {
                // The very first frame also updates, with dt scaled a second time.
                driver.firstFrame = false;
                continue;
            }
            return;
        }
        break;
    }

    if (RequestedState() != driver.current) {
        g_frameStateTable.exit[driver.current]();
        driver.entered = false;
        driver.updated = false;
        // Read again after the exit function, which may itself have changed the request.
        driver.current = RequestedState();
        return;
    }

    // A paused or suspended game still gets its update call, with active false.
    const bool active = !g_globals.paused && PowerManager::GetInstance().GetSuspendWord() == 0;
    driver.updated = true;
    if (!(g_globals.bombCountdown > 0.0f) && g_globals.saveData)
        g_globals.saveData->UpdateUnlockQueue(dt, g_globals.controlList);
    g_frameStateTable.update[driver.current](dt, active);
}

void RenderFrameState()
{
    FrameStateDriver& driver = g_frameStateDriver;
    // Updates since the last render add up here, and the sum replaces the frame time that the
    // update left in the globals.
    g_globals.frameTime = driver.renderTime;
    if (RequestedState() == driver.current && driver.updated)
        g_frameStateTable.render[driver.current](driver.renderTime, true);
    driver.renderTime = 0.0f;
}

void ExitFrameState()
{
    FrameStateDriver& driver = g_frameStateDriver;
    // Clearing the flag makes a second call harmless: the exit function runs once per entry.
    if (driver.entered) {
        g_frameStateTable.exit[driver.current]();
        driver.entered = false;
        driver.updated = false;
    }
}
