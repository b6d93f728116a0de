/*
 * Runs the exploding ring from its birth at a sliced fruit to its removal. While it grows and
 * waits, Update widens the reach and slices the fruit inside it; after that it only fades. During
 * a slice the ring is published through ActiveFruitSplosion, and a ring constructed in that moment
 * joins its chain. Chains are flat: later rings point to the first one, which counts them and
 * stays alive until the newest has gone.
 */
#include "game/play/modifiers/FruitSplosion.h"

#include "game/play/curves/Easing.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/LocalisedTexture.h"

#include <algorithm>
#include <cmath>

namespace {

Fruit::DroppedListener DropHandler(FruitSplosion* ring)
{
    return Fruit::DroppedListener::Callee<FruitSplosion>(ring, &FruitSplosion::OnFruitDropped).ToDelegate();
}

}  // namespace

// Returned by reference so that SliceFruitWithin can set and clear the same pointer the
// constructor reads.
FruitSplosion*& ActiveFruitSplosion()
{
    static FruitSplosion* ring = nullptr;
    return ring;
}

FruitSplosion::FruitSplosion(Fruit* fruit, float radius, float growTime, float waitEnd, float fadeEnd,
                             ExplodyComboType comboType)
    : m_sourceFruit(fruit),
      m_radius(radius),
      m_growTime(growTime),
      m_waitEnd(waitEnd),
      m_fadeEnd(fadeEnd),
      m_comboType(comboType)
{
    if (fruit != nullptr)
        m_position = {fruit->m_position.x, fruit->m_position.y, -4999.0f};
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    // Every drop is heard through the shared list, which outlives any fruit.
    GetFruitDroppedListeners().Add(DropHandler(this));
    m_texture = LoadLocalisedTexture("explosion_radius.tex");

    FruitSplosion* by = ActiveFruitSplosion();
    if (by == nullptr)
        return;
    m_chainCount = 0;
    // If A sets off B and B sets off C, C takes A as its root rather than B. A's count starts at 1
    // for itself, so C brings it to 3 and is the first ring that can raise a cumulative popup.
    m_root = by->m_root != nullptr ? by->m_root : by;
    m_root->m_lastChained = this;
    m_root->m_chained.push_back(this);
    ++m_root->m_chainCount;
    if (m_root->m_chainCount >= 3 && m_comboType == ExplodyComboType::Cumulative)
        ShowChainPopup(m_position, m_root->m_chainCount);
    // Bound to the root, not to this ring, so the root learns when its newest ring leaves.
    m_onRemoved = ControlRemovedDelegate::Callee<FruitSplosion>(m_root, &FruitSplosion::OnChainedRemoved).ToDelegate();
}

FruitSplosion::~FruitSplosion()
{
    GetFruitDroppedListeners().Remove(DropHandler(this));
    if (ActiveFruitSplosion() == this)
        ActiveFruitSplosion() = nullptr;
    // A chain may be torn down in any order: no ring keeps a way to a ring
    // that is gone.
    if (m_root != nullptr) {
        // Unlinking works both ways: a chained ring removes itself from its root, and a dying root
        // clears the pointers and removal delegates of its remaining rings, which would otherwise
        // call into a destroyed object.
        std::erase(m_root->m_chained, this);
        if (m_root->m_lastChained == this)
            m_root->m_lastChained = nullptr;
    }
    for (FruitSplosion* ring : m_chained) {
        ring->m_root = nullptr;
        ring->m_onRemoved.Clear();
    }
}

void FruitSplosion::OnFruitDropped(Fruit* fruit, int, int)
{
    // The source is later compared and passed to OnHit as the hitter, so it is forgotten once
    // dropped; from then on OnHit receives null.
    if (fruit == m_sourceFruit)
        m_sourceFruit = nullptr;
}

void FruitSplosion::OnChainedRemoved(HUDControl* ring)
{
    // Older rings may leave without effect, since only the newest one's removal ends the chain. A
    // Total chain is paid here once, at the first ring's position.
    if (ring != m_lastChained)
        return;
    if (m_chainCount >= 3 && m_comboType == ExplodyComboType::Total)
        ShowChainPopup(m_position, m_chainCount);
    m_lastChained = nullptr;
    m_removeRequested = true;
}

void FruitSplosion::ShowChainPopup(const Vector3& at, int count)
{
    PopupService& popups = GetPopupService();
    if (MissControl* popup = popups.AcquirePopup())
        popups.ShowComboPopup(popup, at.x, at.y, at.z, count);
    // The chain's count is added to the score even when no popup could be acquired.
    AddScore(count, 0, false, false);
}

void FruitSplosion::Update(float dt)
{
    if (g_globals.paused)
        return;
    m_elapsed += dt * WaveManager::GetInstance().GetSpeedScale();
    if (m_elapsed > m_waitEnd) {
        const float span = m_fadeEnd - m_waitEnd;
        // With waitEnd 0.25 and fadeEnd 0.45, an elapsed time of 0.35 leaves half the fade, an
        // alpha of 127. A fade of no length drops straight to 0, which also avoids dividing by
        // zero.
        const float left = span > 0.0f ? std::clamp((m_fadeEnd - m_elapsed) / span, 0.0f, 1.0f) : 0.0f;
        const auto alpha = static_cast<std::uint32_t>(255.0f * left);
        m_colour.argb = (m_colour.argb & 0x00FFFFFFu) | (alpha << 24);
        // A first ring that has faded out stays, invisible, while its newest chained ring lives,
        // because OnChainedRemoved still needs it.
        if (m_elapsed >= m_fadeEnd && m_lastChained == nullptr)
            m_removeRequested = true;
        return;
    }
    // Clamping holds the ring at full reach during the wait, so fruit drifting in then are still
    // sliced. A grow time of 0 gives full reach at once.
    const float t = m_growTime > 0.0f ? std::clamp(m_elapsed / m_growTime, 0.0f, 1.0f) : 1.0f;
    const float radius = EaseSineRatio(t, 90.0f) * m_radius;
    SliceFruitWithin(radius);
    // The picture's ring edge at the reach.
    const float side = radius * 2.0f / kRingEdgeFraction;
    m_size = {side, side, side};
}

void FruitSplosion::SliceFruitWithin(float radius)
{
    const std::vector<Brimsel::Entity*>& list = EntityManager::GetInstance().GetList(kEntityFruit);
    // Slicing may add entities to the lists: walk by index over a copy.
    const std::vector<Brimsel::Entity*> fruitList(list);
    for (Brimsel::Entity* entity : fruitList) {
        if (entity == nullptr)
            break;
        auto* fruit = static_cast<Fruit*>(entity);
        // The flags are read as the walk goes, so a fruit sliced earlier in the same pass is
        // skipped.
        if (fruit == m_sourceFruit || fruit->m_throwDelay > 0.0f || fruit->m_sliced || fruit->m_splitTimer > -1.0f)
            continue;
        // Only x and y count, as the ring's own z is a fixed layer depth. A fruit offset by (30,
        // 40) is 50 away: a radius of 60 reaches it and the cut points outward as (6, 8).
        Vector3 d = {fruit->m_position.x - m_position.x, fruit->m_position.y - m_position.y, 0.0f};
        if (d.x * d.x + d.y * d.y >= radius * radius)
            continue;
        d.Normalize();
        Vector3 cut = {d.x * 10.0f, d.y * 10.0f, 0.0f};
        // Set just around OnHit, so that a ring created by this hit chains to this one and a ring
        // from an ordinary slice does not.
        ActiveFruitSplosion() = this;
        fruit->OnHit(m_sourceFruit, 0, 0, &cut);
        ActiveFruitSplosion() = nullptr;
    }
}
