/*
 * Moves menu fruit and bombs by writing straight to their positions, velocities and acceleration,
 * and hides the swipe hint. Null fruit or buttons are ignored.
 */
#include "game/menus/dojo/MenuFruitMoves.h"

#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/ui/buttons/MenuButton.h"
#include "game/ui/buttons/MenuEntity.h"
#include "game/ui/overlays/TutorialControl.h"

void LetHalvesFallInPlace(MenuEntity* fruit)
{
    if (fruit == nullptr)
        return;
    // Both halves start from one spot with no speed, so neither keeps its flight from the slice.
    fruit->SecondHalfPosition() = fruit->Position();
    fruit->Velocity() = Vector3{};
    fruit->SecondHalfVelocity() = Vector3{};
}

void SendHalvesBelowScreen(MenuEntity* fruit)
{
    if (fruit == nullptr)
        return;
    // The distance is a whole screen width: at 480, both halves jump to y = -480 and keep their x.
    const float below = -GetVirtualScreenWidth();
    fruit->Position().y = below;
    fruit->SecondHalfPosition().y = below;
    fruit->Velocity().y = -10.0f;
    fruit->SecondHalfVelocity().y = -10.0f;
}

void LetBombFall(MenuButton* button, const Vector3& velocity)
{
    if (button == nullptr || button->m_ownedEntity == nullptr)
        return;
    MenuEntity& bomb = *button->m_ownedEntity;
    bomb.Acceleration() = Vector3{0.0f, -1.0f, 0.0f};  // falls under gravity
    bomb.Velocity() = velocity;
}

void HideSwipeHint()
{
    if (g_globals.tutorialControl)
        g_globals.tutorialControl->m_hintTimer = TutorialControl::kWaiting;
}
