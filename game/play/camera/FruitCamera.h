#pragma once

#include "engine/core/Angle16.h"
#include "engine/core/Delegate.h"
#include "engine/core/Vector.h"
#include "engine/render/BrimselCamera.h"

#include <cstdint>

enum class CameraTransition : std::int32_t {
    Idle = 0,
    ZoomIn = 2,  // the transition value rises toward 1
    ZoomOut = 3,  // it falls toward 0
};

// The views FruitCamera::Apply sets.
enum class CameraView {
    Camera,  // the camera's zoom, pan and roll
    Neutral,  // zoom 1, no pan, no roll
};

// The game's one camera: an orthographic view of the virtual screen that can
// shake, and zoom, pan and roll through a transition; it also maps points
// between the screen and the world under both.
class FruitCamera : public Brimsel::BrimselCamera {
public:
    FruitCamera() = default;
    ~FruitCamera() override;

    void Update(float dt) override;
    // The first push points along (x, y); z is not used. A duration of 0 or
    // less starts no shake: the offset only decays.
    void Shake(float x, float y, float z, float duration, float strength);
    // Puts back a saved shake: a timer outside 0..duration, or a duration of
    // 0 or less, is not a shake that can run and leaves only the decay.
    void RestoreShake(float timer, float duration);
    // toWorld maps a virtual-screen point (centre origin, y up) to the world,
    // else back; withShake measures against the shaken view centre.
    Vector3 TransformPoint(const Vector3& point, bool toWorld, bool withShake) const;
    void Apply(CameraView view) const;

    CameraTransition m_transition = CameraTransition::Idle;
    Vector2 m_shakeTarget;
    Angle16 m_shakeAngle = 0;
    Vector2 m_shakeOffset;
    Vector3 m_pan;
    float m_zoom = 1.0f;
    Angle16 m_roll = 0;
    float m_transitionValue = 0.0f;
    Vector3 m_panTarget;
    float m_zoomTarget = 1.0f;
    float m_rollTarget = 0.0f;  // degrees
    float m_shakeTimer = 0.0f;
    float m_shakeDuration = 0.0f;
    Brimsel::Delegate0<void> m_onTransitionDone;

private:
    void StepShake(float dt);
    void StepTransition(float dt);
};
