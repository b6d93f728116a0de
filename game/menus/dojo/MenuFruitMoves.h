#pragma once

#include "engine/core/Vector.h"

class MenuButton;
class MenuEntity;

// The moves the dojo's screens give the fruit and bombs of their buttons.

// A fruit cut only to let it go: both halves fall from where it hung.
void LetHalvesFallInPlace(MenuEntity* fruit);
// The halves of a let-go fruit leave far below the screen.
void SendHalvesBelowScreen(MenuEntity* fruit);
// The button's bomb falls away under gravity with that velocity.
void LetBombFall(MenuButton* button, const Vector3& velocity);
// The swipe hint waits again.
void HideSwipeHint();
