/*
 * Flies coins to a target and pays out each one's value through a handler when it arrives.
 * SpawnCoins splits a total into coins and launches them, and Update then moves each coin through
 * its states in short steps: an optional burst outwards, a pause, homing and collection. Collect
 * ends a coin's flight by setting kEntityReserve, which Launch clears again. CollectAllCoins takes
 * the same way out at once, from any state.
 */
#include "game/play/coins/Coin.h"

#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/GameCues.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStep = 1.0f / 60.0f;

Vector3 DefaultTarget()
{
    // 20 units in from the right and bottom edges.
    return {GetVirtualScreenWidth() / 2.0f - 20.0f, 20.0f - GetVirtualScreenHeight() / 2.0f, 0.0f};
}

void ReleaseEmitter(ParticleEmitter*& emitter)
{
    // Takes the pointer by reference and nulls it, so calling it again does nothing.
    if (emitter != nullptr)
        ParticleManager::GetInstance().ReleaseEmitter(emitter);
    emitter = nullptr;
}

bool IsOffScreen(const Vector3& p)
{
    const float w = GetVirtualScreenWidth() / 2.0f;
    const float h = GetVirtualScreenHeight() / 2.0f;
    return p.x < -w || p.x > w || p.y < -h || p.y > h;
}

}  // namespace

Coin::Coin() : m_target(DefaultTarget()) {}

Coin::~Coin() { Coin::Release(); }

void Coin::Release()
{
    ReleaseEmitter(m_flyEmitter);
    ReleaseEmitter(m_collectEmitter);
    Entity::Release();
}

void Coin::Launch(Vector3 start, Vector3 target, Angle16 angle, int value, std::uint32_t flyEmitterHash,
                  std::uint32_t collectEmitterHash, CollectedHandler onCollected, float delay, bool burst)
{
    m_flags &= ~std::uint32_t{kEntityReserve};
    // Between 330 and 693 units a second, so coins launched together draw apart.
    m_speed = (GlobalRandom.NextFloat(550.0f) + 500.0f) * 0.66f;
    m_position = start;
    m_target = target;
    m_angle = angle;
    m_value = value;
    m_flyEmitterHash = flyEmitterHash;
    m_collectEmitterHash = collectEmitterHash;
    m_burst = burst;
    m_state = kWaiting;
    // Stored negated. A burst coin works it off in kPausing, which counts up from here to 0.05, so
    // coins with a larger delay hang longer before homing.
    m_time = -delay;
    m_velocity = Vector3{};
    m_scale = {0.5f, 0.5f, 0.5f};
    // The old pointers are overwritten without a release, so a coin must have given its emitters
    // back before it is launched again.
    m_flyEmitter = nullptr;
    m_collectEmitter = nullptr;
    m_onCollected = onCollected;
}

void Coin::Update(float)
{
    // Splits the frame into steps of at most 1/60 s, 0.04 s into two full steps and a rest,
    // because the burst's braking and the homing turn work per step. The loop ends as soon as the
    // coin is collected.
    for (float a = g_globals.frameTime; a > 0.0f; a -= kStep) {
        Step(std::min(a, kStep));
        if (HasFlags(kEntityReserve))
            break;
    }
}

void Coin::CreateFlyEmitter()
{
    ParticleManager& particles = ParticleManager::GetInstance();
    if (!particles.HasEmitterTemplate(m_flyEmitterHash))
        return;
    m_flyEmitter = particles.CreateEmitter(m_flyEmitterHash);
    if (m_flyEmitter != nullptr)
        m_flyEmitter->owner = &m_flyEmitter;
}

// With 20 or more coins listed just one burst in three is shown, which limits the particles when
// many coins land together.
void Coin::CollectBurst()
{
    const bool few = EntityManager::GetInstance().CountOfType(kEntityCoin) < 20;
    if (!few && GlobalRandom.NextInt(3) != 0)
        return;
    ParticleManager& particles = ParticleManager::GetInstance();
    if (!particles.HasEmitterTemplate(m_collectEmitterHash))
        return;
    m_collectEmitter = particles.CreateEmitter(m_collectEmitterHash);
    if (m_collectEmitter != nullptr) {
        m_collectEmitter->owner = &m_collectEmitter;
        m_collectEmitter->position = m_position;
    }
}

// Angles here run from the y axis, with sine for x and cosine for y, so x goes first into the
// arctangent. A share of 0.25 closes a quarter of the gap: 80 degrees off becomes 60.
void Coin::TurnTowardTarget(float share)
{
    const Angle16 desired = Atan2ToAngle16(m_target.x - m_position.x, m_target.y - m_position.y);
    const auto turn = static_cast<std::int32_t>(static_cast<float>(AngleDifference16(desired, m_angle)) * share);
    m_angle = static_cast<Angle16>(m_angle + turn);
}

// The handler runs before the coin is marked as reserve, so it can still read m_value.
void Coin::Collect()
{
    if (!m_onCollected.IsEmpty())
        m_onCollected.Invoke(this);
    ReleaseEmitter(m_flyEmitter);
    m_flags |= kEntityReserve;
}

void Coin::Step(float dt)
{
    // A collect emitter made in one step is handed back at the start of the next.
    ReleaseEmitter(m_collectEmitter);
    switch (m_state) {
    case kWaiting:
        m_time -= dt;
        if (m_time > 0.0f)
            return;
        if (m_burst) {
            m_velocity = {SinAngle16(m_angle) * m_speed * 1.5f, CosAngle16(m_angle) * m_speed * 1.5f, 0.0f};
            m_state = kBursting;
        } else {
            PlayGameCue("achievement");
            m_time = 0.0f;
            m_state = kHoming;
            CreateFlyEmitter();
        }
        break;
    case kBursting:
        // Launched at 495 to 1040 units a second and cut to 0.7 each step, a coin falls below 30
        // after 8 to 10 steps.
        Vector3::Scale(m_velocity, m_velocity, 0.7f);
        if (m_velocity.LengthSquared() < 900.0f) {
            m_state = kPausing;
            CreateFlyEmitter();
        }
        break;
    case kPausing: {
        const float old = m_time;
        m_time += dt;
        // True on the single step that crosses 0.01, so the pause shows at most one burst.
        if (old <= 0.01f && m_time > 0.01f)
            CollectBurst();
        if (m_time >= 0.05f) {
            m_time = 0.0f;
            m_state = kHoming;
            TurnTowardTarget(0.25f);
        }
        break;
    }
    case kHoming: {
        m_time += dt;
        const float dx = m_target.x - m_position.x;
        const float dy = m_target.y - m_position.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The fastest coin covers about 23 units in a step, so it cannot jump over this circle,
        // which is 60 across. The payout waits for the next step, in kCollected.
        if (d < 30.0f) {
            CollectBurst();
            m_state = kCollected;
            return;
        }
        const float t = m_time;
        const float m = std::max(100.0f - d, 0.0f);
        // The turn share grows with time and nearness, so a coin starts in a wide arc but cannot
        // circle the target for ever. Far away it is 0.065 at t = 0 and 0.325 at t = 1; at t = 0.5
        // and 50 units away it is 0.845. The first term caps it below a full turn.
        const float k = std::min(0.85f + 0.15f * m / 100.0f, 0.065f * (4.0f * t + 1.0f + m / 5.0f));
        TurnTowardTarget(k);
        // The two terms cancel at first: the factor stays at 0.7 until 0.25 s, then climbs to 1 at
        // 0.4 s.
        const float s = std::min(2.0f * (t + 0.1f) + 2.0f * std::clamp(0.25f - t, 0.0f, 0.25f), 1.0f);
        m_velocity = {SinAngle16(m_angle) * m_speed * s * 2.0f, CosAngle16(m_angle) * m_speed * s * 2.0f, 0.0f};
        break;
    }
    case kCollected: Collect(); return;
    default: break;
    }
    m_position.x += m_velocity.x * dt;
    m_position.y += m_velocity.y * dt;
    m_position.z += m_velocity.z * dt;
    if (m_flyEmitter != nullptr) {
        m_flyEmitter->position = m_position;
        m_flyEmitter->rotationCos = CosAngle16(m_angle);
        m_flyEmitter->rotationSin = SinAngle16(m_angle);
    }
}

void SpawnCoins(const Vector3* target, const char* flyName, int total, int valuePerCoin, Vector3 start,
                Angle16 baseAngle, Angle16 spread, float delayPerCoin, float maxTotalDelay, const char* collectName,
                Coin::CollectedHandler onCollected, bool burst)
{
    // A coin worth nothing would never bring the total in.
    if (total < 1 || valuePerCoin < 1)
        return;
    // An upper bound on the number of coins: 10 in threes gives 4, paid as 3, 3, 3 and 1, while 9
    // in threes also gives 4 but needs 3. If their delays would exceed maxTotalDelay, the spacing
    // is cut to fit.
    const int n = total / valuePerCoin + 1;
    if (maxTotalDelay < static_cast<float>(n) * delayPerCoin)
        delayPerCoin = maxTotalDelay / static_cast<float>(n);
    const Vector3 to = target != nullptr ? *target : DefaultTarget();
    const std::uint32_t flyHash = HashNameLower(flyName != nullptr ? flyName : "coin_fly");
    const std::uint32_t collectHash = HashNameLower(collectName != nullptr ? collectName : "coin_collect");
    int done = 0;
    for (int i = 0; done < total; ++i) {
        auto* coin = static_cast<Coin*>(EntityManager::GetInstance().Create(kEntityCoin));
        if (coin == nullptr)
            return;  // no room for more coins: the rest are not released
        Angle16 a = 0;
        // Draws a direction within half the spread either side of baseAngle, up to ten times,
        // until a point 100 units along it is on screen. If none is, the last draw stands.
        for (int draw = 0; draw < 10; ++draw) {
            a = static_cast<Angle16>(GlobalRandom.NextInt(spread) - (std::uint32_t{spread} >> 1) + baseAngle);
            const Vector3 probe = {start.x + 100.0f * SinAngle16(a), start.y + 100.0f * CosAngle16(a), start.z};
            if (!IsOffScreen(probe))
                break;
        }
        // The last coin carries what is left, so the values add up to exactly total.
        coin->Launch(start, to, a, std::min(valuePerCoin, total - done), flyHash, collectHash, onCollected,
                     static_cast<float>(i) * delayPerCoin, burst);
        done += valuePerCoin;
    }
}

void CollectFruitCoin(Coin* coin)
{
    if (coin == nullptr)
        return;
    g_globals.coins += coin->m_value;
    // A negative value would lower the balance but leaves the running total alone.
    if (coin->m_value > 0)
        g_globals.coinsTotal += coin->m_value;
}

void CollectAllCoins()
{
    const auto& coins = EntityManager::GetInstance().GetList(kEntityCoin);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        auto* coin = static_cast<Coin*>(coins[i]);
        // Skips coins that are already collected, so none pays twice.
        if (!coin->HasFlags(kEntityReserve))
            coin->Collect();
    }
}
