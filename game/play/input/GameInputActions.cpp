/*
 * Turns named input actions into game state: handlers write pointer, touch and back-request values
 * into g_globals and start or steer the slash of the touch concerned. RegisterGameInputActions has
 * to run first, as it creates the slashes and binds the handlers. AgeTouchPoints then lets each
 * touch phase decay between touch-down events.
 */
#include "game/play/input/GameInputActions.h"

#include "engine/core/NameHash.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputManager.h"
#include "engine/input/KeyCodes.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/input/PointerUnits.h"
#include "game/shared/GameGlobals.h"

#include <cstdio>
#include <string>

namespace {

using Handler = Brimsel::Delegate1<bool, InputEvent*>;

// Null for an index outside the touch range and for a slot without a slash, so callers test the
// result.
SlashEntity* SlashOf(int touch)
{
    if (touch < 0 || touch >= kTouchPointCount)
        return nullptr;
    return GetTouchSlashes()[static_cast<std::size_t>(touch)];
}

// The code range [first, first + 16) holds touch t at first + t.
int TouchIndex(std::uint32_t code, std::uint32_t first)
{
    // The lower bound is checked first because the unsigned difference would wrap for smaller
    // codes. The code first + 3 gives 3.
    return code >= first && code < first + kTouchPointCount ? static_cast<int>(code - first) : -1;
}

void Bind(const char* action, Handler::Global::Function handler)
{
    Brimsel::InputManager::GetInstance().BindAction(HashNameLower(action), Handler(handler));
}

}  // namespace

std::array<SlashEntity*, 16>& GetTouchSlashes()
{
    // All slots are null until RegisterGameInputActions fills them.
    static std::array<SlashEntity*, 16> slashes{};
    return slashes;
}

// Meant to run once: another call would create new slashes and overwrite the pointers to the old
// ones.
void RegisterGameInputActions()
{
    Brimsel::InputManager& input = Brimsel::InputManager::GetInstance();
    input.LoadMappings();
    for (int i = 0; i < kTouchPointCount; ++i) {
        g_globals.touchPoints[i] = TouchPoint{0.0f, 0.0f, 0.0f};
        // The cast is unchecked and relies on kEntitySlash creating a SlashEntity.
        auto* slash = static_cast<SlashEntity*>(EntityManager::GetInstance().Create(kEntitySlash));
        GetTouchSlashes()[static_cast<std::size_t>(i)] = slash;
        if (slash != nullptr)
            slash->Init(0, 0, nullptr);
        const std::string moveX = "TouchMove_X" + std::to_string(i);
        std::string moveY = moveX;
        // Replaces the first capital X, the only one in the name: "TouchMove_X3" becomes
        // "TouchMove_Y3".
        moveY[moveY.find('X')] = 'Y';
        Bind(moveX.c_str(), &OnPointerMove);
        Bind(moveY.c_str(), &OnPointerMove);
        // All touches share one handler, which tells them apart by the event's key code.
        Bind(("TouchDown_" + std::to_string(i)).c_str(), &OnTouchDown);
    }
    Bind("PointerMove", &OnPointerMove);
    Bind("PointerPressed", &OnPointerPressed);
    Bind("PointerReleased", &OnPointerReleased);
    Bind("PointerPressedX", &OnPointerPressedSlash);
    Bind("RegressMenu", &OnRegressMenu);
    Bind("ShowPauseMenu", &OnShowPauseMenu);
}

// A positive phase drops to 0, then to -1, and stays there until OnTouchDown. Two calls without a
// touch-down must pass before the next one counts as new.
void AgeTouchPoints()
{
    for (TouchPoint& point : g_globals.touchPoints) {
        if (point.phase > 0.0f)
            point.phase = 0.0f;
        else if (point.phase == 0.0f)
            point.phase = -1.0f;
    }
}

bool OnPointerMove(InputEvent* event)
{
    const std::uint32_t code = event->pointerCode;
    if (code == kKeyMouseAxisX) {
        g_globals.pointerX = LogicalPointerX(event->value);
    } else if (code == kKeyMouseAxisY) {
        g_globals.pointerY = LogicalPointerY(event->value);
    } else if (const int tx = TouchIndex(code, kKeyTouchAxisX1); tx >= 0) {
        // The slash gets the raw event before the touch point takes the converted value; a touch
        // without a slash still updates its point.
        if (SlashEntity* slash = SlashOf(tx))
            slash->OnPointerX(event);
        g_globals.touchPoints[tx].x = LogicalPointerX(event->value);
    } else if (const int ty = TouchIndex(code, kKeyTouchAxisY1); ty >= 0) {
        if (SlashEntity* slash = SlashOf(ty))
            slash->OnPointerY(event);
        g_globals.touchPoints[ty].y = LogicalPointerY(event->value);
    }
    return true;
}

bool OnTouchDown(InputEvent* event)
{
    const int t = TouchIndex(event->keyCode, kKeyTouch1);
    if (t < 0)
        return true;
    if (SlashEntity* slash = SlashOf(t))
        slash->StartStroke();
    TouchPoint& point = g_globals.touchPoints[t];
    // 2 marks a touch that had run out, 1 one that was still fresh.
    point.phase = point.phase < 0.0f ? 2.0f : 1.0f;
    return true;
}

bool OnPointerPressed(InputEvent*)
{
    g_globals.pointerDown = true;
    g_globals.pointerPressed = true;
    return true;
}

bool OnPointerReleased(InputEvent*)
{
    // The pressed flag is left alone, so a press and release in quick succession can both be seen.
    g_globals.pointerReleased = true;
    g_globals.pointerDown = false;
    return true;
}

bool OnPointerPressedSlash(InputEvent*)
{
    g_globals.pointerDown = true;
    g_globals.pointerPressed = true;
    // The pointer shares slash 0 with the first touch.
    if (SlashEntity* slash = SlashOf(0))
        slash->StartStroke();
    return true;
}

bool OnRegressMenu(InputEvent*)
{
    g_globals.backRequested = true;
    return true;
}

bool OnShowPauseMenu(InputEvent*)
{
    // Raises the same request as OnRegressMenu, but only with the menu slide at exactly 0 and the
    // game not paused.
    if (g_globals.menuSlide == 0.0f && !g_globals.paused)
        g_globals.backRequested = true;
    return true;
}
