#pragma once

#include "engine/core/Vector.h"

// The fruit or bomb a menu button holds, as the button sees it. The world
// of play owns the entity; its fruit and bombs implement this, and tell the
// button (MenuButton::OnEntityGone) when they are released or dropped.
class MenuEntity {
public:
    virtual ~MenuEntity() = default;
    virtual bool IsBomb() const = 0;
    virtual Vector3& Position() = 0;
    virtual Vector3& Velocity() = 0;
    virtual Vector3& Scale() = 0;
    virtual Vector3& Acceleration() = 0;
    // The second half of a fruit; a bomb answers with its own position and
    // velocity.
    virtual Vector3& SecondHalfPosition() = 0;
    virtual Vector3& SecondHalfVelocity() = 0;
    // A fruit's split flag; a bomb is never split.
    virtual bool IsSplit() const = 0;
    virtual void SetSplit() = 0;
    // A bomb's hit flag.
    virtual bool IsHit() const = 0;
    virtual void SetScattered() = 0;
    // A bomb's falls-under-gravity flag: a back or quit bomb let go.
    virtual void SetFalling(bool falling) = 0;
    // As if a blade cut it from the left (OnHit with no attacker and cut
    // velocity (1, 0, 0)).
    virtual void HitFromLeft() = 0;
    // A fruit leaves unsliced without counting a miss; a bomb is removed.
    virtual void Leave() = 0;
    // Clears the entity's pointer back to its button.
    virtual void DetachFromButton() = 0;
    virtual void InitHalfSpin(bool turnAboutAxis, const Vector3& axis) = 0;
};
