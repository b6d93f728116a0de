#pragma once

#include "engine/core/Vector.h"
#include "game/menus/dojo/MenuFruitMoves.h"
#include "game/ui/buttons/MenuButton.h"

// Steps several screens share.

// GlobalRandom starts again from the running game clock.
void ReseedRandomFromClock();
// A menu cue at full weight and volume on the game's pool.
void PlayMenuCue(const char* name);
// The back bomb's fall once it is hit: "menu-bomb", its bomb drops away with
// the velocity (5 + 5a', -5a, 0) of two draws a, then a', in [0, 1], and the
// swipe hint hides.
void DropBackBomb(MenuButton* button);
// A screen's back bomb: the shared back icon on a bomb that the back key
// also fires, Init-ed and added to the list, its size and its bomb's scale
// times scale; the swipe hint moves to it when attachHint is set.
MenuButton* AddBackBomb(const Vector3& position, const ButtonDelegate& onSlice, float scale, bool attachHint);
// The bomb of button's fruit type: the fruit count.
int BombFruitType();
// Multiplies a button's base size and its entity's scale.
void ScaleButton(MenuButton* button, float sizeFactor, float entityFactor);

// A child control a screen owns leaves with it: its OnRemoved fires, it is
// taken out of the list and deleted. Nothing for null.
void DeleteOwnedControl(HUDControl* control);

// "back_icon.tex", the label of every back bomb; loaded at set-up or on first use.
const TextureRef& BackIconTexture();
void LoadBackIconTexture();
void UnloadBackIconTexture();
