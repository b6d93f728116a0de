/*
 * Ages a hit label from its cut to its removal and draws its text at a world point that the camera
 * turns into a screen point. Label and owner point at each other, so both expiry and the
 * destructor clear the owner's pointer, and only while it still names this label, as it may by
 * then hold another.
 */
#include "game/hud/SuperFruitHitControl.h"

#include "game/hud/SuperFruitControl.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/curves/Easing.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>

namespace {

constexpr float kLabelHeight = 40.0f;
constexpr float kPopShape = 115.0f;

}  // namespace

SuperFruitHitControl::SuperFruitHitControl(const Vector3& at, int hits, SuperFruitControl* owner)
    : m_text(std::make_unique<HitCountText>(hits)), m_owner(owner)
{
    m_position = at;
}

SuperFruitHitControl::~SuperFruitHitControl()
{
    if (m_owner != nullptr && m_owner->m_hitLabel == this)
        m_owner->m_hitLabel = nullptr;
}

float SuperFruitHitControl::LabelScale() const
{
    // The two ramps mirror each other: age 0.1 and age 0.9 both give a ratio of 0.5.
    if (m_age < 0.2f)
        return EaseSineRatio(std::clamp(m_age / 0.2f, 0.0f, 1.0f), kPopShape);
    if (m_age > 0.8f)
        return EaseSineRatio(std::clamp((1.0f - m_age) / 0.2f, 0.0f, 1.0f), kPopShape);
    return 1.0f;
}

void SuperFruitHitControl::Update(float dt)
{
    if (!g_globals.paused)
        m_age += dt;
    if (m_age > 1.0f) {
        if (m_owner != nullptr && m_owner->m_hitLabel == this)
            m_owner->m_hitLabel = nullptr;
        m_owner = nullptr;
        m_removeRequested = true;
    }
}

void SuperFruitHitControl::Draw(const Vector3&, int)
{
    if (!m_text)
        return;
    const Vector3 at =
        g_globals.camera != nullptr ? g_globals.camera->TransformPoint(m_position, false, true) : m_position;
    m_text->Draw(at, kLabelHeight * LabelScale(), 0.0f, m_colour);
}
