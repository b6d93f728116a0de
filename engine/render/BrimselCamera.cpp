/*
 * Stores a view and projection description and writes it to the matrix manager when one of the
 * Apply calls is made. The setters only record values, so a change shows after the next Apply
 * call.
 */
#include "engine/render/BrimselCamera.h"

#include "engine/core/Angle16.h"
#include "engine/render/DisplayManager.h"
#include "engine/render/MatrixManager.h"

namespace Brimsel {

BrimselCamera::~BrimselCamera() = default;

void BrimselCamera::SetProjection(float nearZ, float farZ, float horizontalAngle, float verticalAngle)
{
    m_near = nearZ;
    m_far = farZ;
    m_horizontalAngle = horizontalAngle;
    m_verticalAngle = verticalAngle;
}

void BrimselCamera::Update(float dt) { (void)dt; }

void BrimselCamera::ApplyPerspective()
{
    MatrixManager::SetViewLookAt(m_position, m_target, m_up);
    const Angle16 angle = Angle16FromDegrees(m_verticalAngle);
    // The aspect ratio is the quotient of the two angles: 60 by 45 gives about 1.333.
    BuildPerspectiveMatrix(MatrixManager::Projection().current, SinAngle16(angle), CosAngle16(angle),
                           m_horizontalAngle / m_verticalAngle, m_near, m_far, 1.0f);
    MatrixManager::Apply(false);
    MatrixManager::ResetStack(kWorldStack);
}

void BrimselCamera::ApplyScreenSpace()
{
    const ScreenRect rect = DisplayManagerPC::Instance().GetScreenRect();
    // The view is fixed here; the camera's own position, target and up play no part.
    MatrixManager::SetViewLookAt(Vector3{0.0f, 0.0f, 1.0f}, Vector3{}, Vector3{0.0f, 1.0f, 0.0f});
    const auto halfWidth = static_cast<float>(rect.right >> 1);
    const auto halfHeight = static_cast<float>(rect.bottom >> 1);
    // A 1280 by 720 window gives 360, -360, -640 and 640. The shift above drops the odd pixel of
    // an odd size.
    BuildOrthographicMatrix(MatrixManager::Projection().current, halfHeight, -halfHeight, -halfWidth, halfWidth, -1.0f,
                            1000.0f);
    MatrixManager::Apply(false);
    MatrixManager::ResetStack(kWorldStack);
}

void BrimselCamera::SetTarget(const Vector3& target) { m_target = target; }

void BrimselCamera::SetPosition(const Vector3& position) { m_position = position; }

void BrimselCamera::SetUp(const Vector3& up) { m_up = up; }

}  // namespace Brimsel
