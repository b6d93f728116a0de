/*
 * Computes the camera's zoom, pan and roll each frame from one transition value between 0 and 1,
 * and adds a fading shake to the pan. Update advances the shake and the transition first, then
 * derives the view from them. Apply hands the result to the matrices, and TransformPoint does the
 * same mapping for single points, so the two must be changed together.
 */
#include "game/play/camera/FruitCamera.h"

#include "engine/core/GameRandom.h"
#include "engine/core/ScalarMath.h"
#include "engine/render/MatrixManager.h"
#include "game/play/curves/Easing.h"
#include "game/shared/GameQueries.h"

#include <cmath>

namespace {

// R(a)(p): p turned about the viewing axis.
Vector3 Rotate(const Vector3& p, Angle16 a)
{
    const float c = CosAngle16(a);
    const float s = SinAngle16(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Shake amplitude: 9 units per unit of strength.
constexpr float kShakeReach = 9.0f;

}  // namespace

FruitCamera::~FruitCamera() { m_onTransitionDone.Clear(); }

void FruitCamera::Update(float dt)
{
    StepShake(dt);
    StepTransition(dt);
    const float t = m_transitionValue;
    // Quick at first, slow at the end: t = 0.5 gives e = 0.75, so a zoom target of 0.5 stands at
    // 0.625 by then.
    const float e = 1.0f - (1.0f - t) * (1.0f - t);
    m_zoom = 1.0f + (m_zoomTarget - 1.0f) * e;
    const float along = EaseSineRatio(t, 90.0f);
    // Rebuilds the pan from zero each frame, so the shake offset added below does not pile up.
    LerpVector3(m_pan, Vector3{}, m_panTarget, along);
    // The mask wraps negative rolls: -90 degrees is -16380, stored as 49156.
    m_roll = static_cast<Angle16>(TruncateToInt32(m_rollTarget * e * 182.0f) & 0xFFFF);
    m_pan.x += m_shakeOffset.x;
    m_pan.y += m_shakeOffset.y;
}

void FruitCamera::StepShake(float dt)
{
    if (m_shakeDuration <= 0.0f)
        m_shakeTimer = 0.0f;  // nothing to measure the shake against
    if (m_shakeTimer > 0.0f) {
        m_shakeTimer -= dt;
        const float dx = m_shakeTarget.x - m_shakeOffset.x;
        const float dy = m_shakeTarget.y - m_shakeOffset.y;
        // Within 4 units of its target the shake picks a new one, turned by 140 to 220 degrees, so
        // it swings to roughly the opposite side. The reach shrinks with the time left.
        if (dx * dx + dy * dy < 16.0f) {
            m_shakeAngle = static_cast<Angle16>(m_shakeAngle + 25480u + GlobalRandom.NextInt(14560));
            const float amplitude = m_shakeTimer / m_shakeDuration * kShakeReach;
            m_shakeTarget = {CosAngle16(m_shakeAngle) * amplitude, SinAngle16(m_shakeAngle) * amplitude};
        }
        // The share of the gap closed per call falls from 0.4 at the start to 0.2 at the end.
        const float pull = 0.2f * (m_shakeTimer / m_shakeDuration + 1.0f);
        m_shakeOffset.x += (m_shakeTarget.x - m_shakeOffset.x) * pull;
        m_shakeOffset.y += (m_shakeTarget.y - m_shakeOffset.y) * pull;
        return;
    }
    // After the shake the offset loses a fifth per call, then snaps to exactly 0 once it is within
    // 0.01.
    for (float* v : {&m_shakeOffset.x, &m_shakeOffset.y})
        *v = std::fabs(*v) > 0.01f ? *v * 0.8f : 0.0f;
}

// Zooming in takes a third of a second, zooming out a tenth. The value is clamped before the
// handler runs, so the handler sees the exact end value, and the outer tests then keep it from
// running again.
void FruitCamera::StepTransition(float dt)
{
    if (m_transition == CameraTransition::ZoomIn && m_transitionValue < 1.0f) {
        m_transitionValue += 3.0f * dt;
        if (m_transitionValue >= 1.0f) {
            m_transitionValue = 1.0f;
            m_onTransitionDone.Invoke();
        }
    } else if (m_transition == CameraTransition::ZoomOut && m_transitionValue > 0.0f) {
        m_transitionValue -= 10.0f * dt;
        if (m_transitionValue <= 0.0f) {
            m_transitionValue = 0.0f;
            m_onTransitionDone.Invoke();
        }
    }
}

void FruitCamera::Shake(float x, float y, float, float duration, float strength)
{
    m_shakeAngle = Atan2ToAngle16(y, x);
    // Strength sizes this first push alone, 27 units for a strength of 3; the later targets in
    // StepShake start from kShakeReach.
    const float reach = kShakeReach * strength;
    m_shakeTarget = {CosAngle16(m_shakeAngle) * reach, SinAngle16(m_shakeAngle) * reach};
    RestoreShake(duration, duration);
}

void FruitCamera::RestoreShake(float timer, float duration)
{
    const bool runs = duration > 0.0f && timer >= 0.0f && timer <= duration;  // false for NaN
    m_shakeTimer = runs ? timer : 0.0f;
    m_shakeDuration = runs ? duration : 0.0f;
}

Vector3 FruitCamera::TransformPoint(const Vector3& point, bool toWorld, bool withShake) const
{
    if (m_transitionValue <= 0.0f)
        return point;
    // m_pan already contains the shake, so the view centre without it is found by subtraction.
    Vector3 o = m_pan;
    if (!withShake) {
        o.x -= m_shakeOffset.x;
        o.y -= m_shakeOffset.y;
    }
    if (toWorld) {
        const Vector3 turned = Rotate(point, static_cast<Angle16>(-m_roll));
        return {m_zoom * turned.x + o.x, m_zoom * turned.y + o.y, m_zoom * turned.z + o.z};
    }
    // Undoes the toWorld steps in reverse order. With zoom 0.5, pan 100 and no roll, 40 maps to
    // 120 and (120 - 100) / 0.5 gives 40 again. The zoom must not be 0.
    return Rotate({(point.x - o.x) / m_zoom, (point.y - o.y) / m_zoom, (point.z - o.z) / m_zoom}, m_roll);
}

void FruitCamera::Apply(CameraView view) const
{
    const bool neutral = view == CameraView::Neutral;
    const float zoom = neutral ? 1.0f : m_zoom;
    const Vector3 pan = neutral ? Vector3{} : m_pan;
    const Angle16 roll = neutral ? 0 : m_roll;
    // Halved as an integer, so a height of 321 gives 160. A larger zoom value widens the view and
    // makes things look smaller.
    const float halfHeight = static_cast<float>(TruncateToInt32(GetVirtualScreenHeight()) >> 1) * zoom;
    const float halfWidth = static_cast<float>(TruncateToInt32(GetVirtualScreenWidth()) >> 1) * zoom;
    // The up vector is where TransformPoint's toWorld turn sends (0, 1), which keeps the picture
    // and the mapped points in line.
    MatrixManager::SetViewLookAt({pan.x, pan.y, pan.z + 1.0f}, pan, {SinAngle16(roll), CosAngle16(roll), 0.0f});
    MatrixManager::SetOrthoProjection(halfHeight, -halfHeight, -halfWidth, halfWidth, 2000.0f, -6000.0f);
    MatrixManager::ResetStack(kWorldStack);
}
