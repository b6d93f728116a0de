#pragma once

#include "engine/core/Vector.h"

namespace Brimsel {

// The engine's camera: an eye, the point it looks at, an up vector and a
// perspective description, turned into the matrix manager's view and
// projection either as a perspective camera or as a screen-space camera
// centred on the window whose units are pixels.
class BrimselCamera {
public:
    BrimselCamera() = default;
    virtual ~BrimselCamera();

    virtual void SetProjection(float nearZ, float farZ, float horizontalAngle, float verticalAngle);
    // The game camera moves and shakes here; the base stays still.
    virtual void Update(float dt);
    virtual void ApplyPerspective();
    virtual void ApplyScreenSpace();
    virtual float GetAspectRatio() const { return m_horizontalAngle / m_verticalAngle; }
    virtual float GetFovX() const { return m_horizontalAngle; }
    virtual float GetFovY() const { return m_verticalAngle; }
    virtual void SetTarget(const Vector3& target);
    virtual Vector3 GetTarget() const { return m_target; }
    virtual void SetPosition(const Vector3& position);
    virtual Vector3 GetPosition() const { return m_position; }
    virtual void SetUp(const Vector3& up);
    virtual Vector3 GetUp() const { return m_up; }

    float GetNear() const { return m_near; }
    float GetFar() const { return m_far; }

protected:
    Vector3 m_position{0.0f, 0.0f, 1.0f};
    Vector3 m_target{};
    Vector3 m_up{0.0f, 1.0f, 0.0f};
    float m_horizontalAngle = 0.0f;
    float m_verticalAngle = 0.0f;
    float m_near = 1.0f;
    float m_far = 1000.0f;
};

}  // namespace Brimsel
