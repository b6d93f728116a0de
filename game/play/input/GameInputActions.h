#pragma once

#include <array>

struct InputEvent;
class SlashEntity;

// The game's handlers of the mapping file's actions: they move the 16 touch
// points of the game globals and their slashes, and raise the pointer, back
// and pause requests.

// Loads "Input/Input.txt", makes the 16 slashes (one per touch point) and
// binds every action the game knows. Once, at the game state's set-up.
void RegisterGameInputActions();

// The slash of each touch point; null before registration.
std::array<SlashEntity*, 16>& GetTouchSlashes();

// The start of each frame, before the devices are polled: pressed and held
// points become released, released ones idle.
void AgeTouchPoints();

bool OnPointerMove(InputEvent* event);
bool OnTouchDown(InputEvent* event);
bool OnPointerPressed(InputEvent* event);
bool OnPointerReleased(InputEvent* event);
bool OnPointerPressedSlash(InputEvent* event);
bool OnRegressMenu(InputEvent* event);
bool OnShowPauseMenu(InputEvent* event);
