/*
 * Carries a fruit from its wait, through whole flight, to two separate halves, and draws it and
 * its shadow. Init settles the type or refuses the fruit by marking it dead; SetThrowDelay starts
 * the wait, and UpdateWhole calls Throw when it ends. Update moves the fruit through UpdateWhole
 * or UpdateSliced, turns the halves, then asks IsOutOfPlay whether to Drop it. The count of live
 * power fruit is shared by all fruit: Init raises it, and SetThrowDelay and Drop lower it.
 */
#include "game/play/fruit/Fruit.h"

#include "engine/core/NameHash.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/MatrixManager.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/FruitDefinitions.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/GameCues.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/slicing/SlashPower.h"
#include "game/play/waves/Spawn.h"
#include "game/play/waves/WaveManager.h"
#include "game/progress/save/SaveData.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/ui/buttons/MenuButton.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kKilled = kEntityDead;
constexpr std::uint32_t kFlagThrowable = 0x02;

float& FruitDepthCounter()
{
    static float counter = -500.0f;
    return counter;
}

// The caller's pointer is nulled through the reference, so a second release, as when Release
// follows Drop, finds nothing to do.
void ReleaseOwned(ParticleEmitter*& emitter)
{
    if (emitter != nullptr)
        ParticleManager::GetInstance().ReleaseEmitter(emitter);
    emitter = nullptr;
}

// The half's own z axis after its rotation.
Vector3 LocalZ(const Quaternion& q)
{
    const Matrix44 m = q.ToMatrix44();
    return {m.m[2][0], m.m[2][1], m.m[2][2]};
}

Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// The length of v grows by amount, its direction kept.
void Lengthen(Vector3& v, float amount)
{
    Vector3 unit = v;
    const float length = unit.Normalize();
    v = Scaled(unit, length + amount);
}

// Only the first entry counts; a fruit with no powers or an empty list gives false.
bool FirstPowerIsFreeze(const FruitInfo& info)
{
    static const std::uint32_t freeze = HashNameLower("freeze");
    return info.powers && info.powers->GetCount() > 0 && info.powers->GetEntry(0).value == freeze;
}

// Without save data the clock reads -1, which is below the limit of 8 in Init and SetThrowDelay,
// so there it works like a round that is nearly over.
float GameClock() { return g_globals.saveData != nullptr ? g_globals.saveData->timer : -1.0f; }

Spawn ExtraThrow(std::uint32_t which)
{
    Spawn spawn;
    spawn.timer = -3.0f;
    if (which == 0) {
        spawn.placement = SpawnPlacement::Top;
        spawn.gravity = {0.0f, -0.05f, 0.0f};
    } else {
        spawn.placement = which == 1 ? SpawnPlacement::Left : SpawnPlacement::Right;
        spawn.horizmin = -1.0f;
        spawn.horizmax = -0.5f;
    }
    return spawn;
}

Matrix44 WorldOf(const Vector3& scale, const Quaternion& orientation, const Vector3& at)
{
    Matrix44 world;
    // The translation is written in after the product, so neither scale nor rotation touches it.
    Matrix44::Multiply(world, Matrix44::FromScale(scale), orientation.ToMatrix44());
    world.m[3][0] = at.x;
    world.m[3][1] = at.y;
    world.m[3][2] = at.z;
    return world;
}

}  // namespace

// While this is above 0, Init refuses further power fruit in an arcade round, so each one counted
// must be taken off exactly once. The dead flag guards against taking it off twice.
int& LivePowerFruitCount()
{
    static int count = 0;
    return count;
}

Brimsel::DelegateList<Fruit::DroppedListener>& GetFruitDroppedListeners()
{
    static Brimsel::DelegateList<Fruit::DroppedListener> listeners;
    return listeners;
}

// Set by the first fruit to sound its throw and cleared by Render, so fruit thrown in the same
// update share one sound.
bool& FruitThrowSoundPlayed()
{
    static bool played = false;
    return played;
}

Fruit::~Fruit() { Fruit::Release(); }

const FruitInfo* Fruit::Info() const { return GetFruitInfo(m_fruitType); }

bool Fruit::IsPowerFruit() const
{
    const FruitInfo* info = Info();
    return info != nullptr && info->powers != nullptr;
}

// A type outside the table asks for a random one, and a null scale means 1. Nothing is returned,
// so the dead flag is the sign of a refusal. Every refusal comes before the live power count is
// raised and leaves nothing to undo.
void Fruit::Init(int, int type, const float* scale)
{
    m_shadowBlend = 0.0f;
    m_timeScale = 1.0f;
    m_showWhole = false;
    const int count = GetFruitCount();
    if (type < 0 || type >= count)
        type = PickRandomFruit(true);
    // Without a fruit table there is nothing to throw.
    if (type < 0) {
        m_flags |= kKilled;
        return;
    }
    if (g_globals.gameMode == GameMode::ARCADE && g_globals.menuSlide < 1.0f) {
        static const char* const kBanana = "banana";
        const int banana = FindFruitIndex(kBanana);
        int redraws = 0;
        // The redraws are bounded, so a table that keeps giving this type cannot hold the loop for
        // good. A type the caller asked for by number is redrawn as well.
        while (type == banana && redraws++ < kBananaRedraws)
            type = PickRandomFruit(true);
        if (type == banana) {
            m_flags |= kKilled;
            return;
        }
        const FruitInfo& info = *GetFruitInfo(type);
        // A power fruit is refused while another is live, while one of its powers is active, or
        // when the clock is under 8. Only the last has an exception: at clock 5 a fruit whose
        // first power is freeze still passes it.
        if (info.powers &&
            (LivePowerFruitCount() > 0 || (GameClock() < 8.0f && !FirstPowerIsFreeze(info)) ||
             IsAnyFruitPowerActive(info.powers.get()))) {
            m_flags |= kKilled;
            return;
        }
    }
    if (GetFruitInfo(type)->powers)
        ++LivePowerFruitCount();
    SetType(type, scale != nullptr ? *scale : 1.0f);
    m_splitTimer = -1.0f;
    m_throwDelay = 0.0f;
    m_flags = (m_flags & ~kKilled) | kFlagThrowable;
    m_sliced = false;
    m_leftOver = false;
    m_group = 0;
    m_nudgeVelocity = Vector3{};

    GameRandom& random = WaveManager::GetInstance().random;
    // RotateHalves reads these as degrees per step, with 60 steps to one unit of dt, so a spin of
    // 5.5 turns 330 degrees per unit about that axis.
    Vector3 spin;
    spin.x = random.NextFloat(11.0f) - 5.5f;
    spin.y = random.NextFloat(11.0f) - 5.5f;
    spin.z = random.NextFloat(11.0f) - 5.5f;
    if (GetFruitInfo(type)->scoreless)
        spin = Scaled(spin, 2.0f);
    Vector3 axis;
    axis.x = random.NextFloat(2.0f) - 1.0f;
    axis.y = random.NextFloat(2.0f) - 1.0f;
    axis.z = random.NextFloat(2.0f) - 1.0f;
    axis.Normalize();
    const auto angle = static_cast<Angle16>(random.NextInt(65338));
    const Quaternion orientation = Quaternion::FromAxisAngle16(angle, axis);
    // Both halves start with the same spin and orientation, since together they are still one
    // fruit; Render draws the whole model with the first half's orientation.
    for (int half = 0; half < 2; ++half) {
        m_halfSpin[static_cast<std::size_t>(half)] = spin;
        m_halfOrientation[static_cast<std::size_t>(half)] = orientation;
        m_halfAxes[static_cast<std::size_t>(half)] = {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
    }
    m_trailEmitters = {nullptr, nullptr};
    m_menuButton = nullptr;
    m_flies = true;
    m_isMenuFruit = false;
    m_scattered = false;
    m_critical = true;
    // Each fruit lies 100 deeper than the one before, so overlapping fruit do not share a depth.
    // The first gets -600, the nineteenth -2400, and the twentieth reaches -2500 and wraps to
    // -500. The twenty-first has the first one's depth again.
    float& depth = FruitDepthCounter();
    depth -= 100.0f;
    if (depth < -2499.0f)
        depth = -500.0f;
    m_depthOffset = depth;
    // More than a pull: PostUpdate, IsOffScreen and IsOutOfPlay read its direction to choose which
    // screen edges matter.
    m_acceleration = {0.0f, -12.0f, 0.0f};
}

// The type is stored in a byte, so it must stay below 256. With no table entry the scale is 25 and
// the collision 1: at scale 1 that gives a model scale of 0.25 and a radius of (25 * 0.52 + 1) *
// 1.075 = 15.05. A radius that is not positive leaves the fruit without a shape.
void Fruit::SetType(int type, float scale)
{
    m_fruitType = static_cast<std::uint8_t>(type);
    const FruitInfo* info = Info();
    const float infoScale = info != nullptr ? info->scale : 25.0f;
    const float collision = info != nullptr ? info->collision : 1.0f;
    const float s = infoScale * 0.01f * scale;
    m_scale = {s, s, s};
    m_baseScale = m_scale;
    const float radius = infoScale * 0.52f + collision;
    if (radius > 0.0f) {
        if (!m_shape || m_shape->GetType() != kColSphere)
            m_shape = std::make_unique<ColSphere>();
        m_shape->m_origin = {m_position.x, m_position.y, 0.0f};
        static_cast<ColSphere&>(*m_shape).m_radius = radius * scale * 1.075f;
    } else {
        m_shape.reset();
    }
}

void Fruit::SetThrowDelay(float delay)
{
    // Throw runs only when a positive wait runs out, so a negative delay becomes a short wait and
    // not zero. A delay of exactly 0 skips the wait and Throw with it.
    m_throwDelay = delay < 0.0f ? 0.125f : delay;
    m_half2Position = m_position;
    const FruitInfo* info = Info();
    // The clock is judged as it will stand when the wait ends: at 9 with a delay of 2 it will read
    // 7, and the fruit is refused. Init has already counted it, so the count is taken back, and
    // the dead flag keeps Drop from doing so again.
    if (info != nullptr && info->powers && GameClock() - delay < 8.0f && !FirstPowerIsFreeze(*info)) {
        LivePowerFruitCount() = std::max(LivePowerFruitCount() - 1, 0);
        m_flags |= kKilled;
    }
}

void Fruit::Release()
{
    StopTrails();
    ForgetMenuButton();
    Entity::Release();
}

void Fruit::HitFromLeft()
{
    Vector3 cut{1.0f, 0.0f, 0.0f};
    OnHit(nullptr, 0, 0, &cut);
}

// The button is told once; the cleared pointer keeps a later Release from telling it again.
void Fruit::ForgetMenuButton()
{
    if (m_menuButton != nullptr)
        m_menuButton->OnEntityGone(this);
    m_menuButton = nullptr;
}

void Fruit::StopTrails()
{
    for (ParticleEmitter*& emitter : m_trailEmitters)
        ReleaseOwned(emitter);
}

// The old trail goes first, so a false result leaves the fruit with none. The result says whether
// the template exists, not whether an emitter was made, and Throw uses it to choose the fallback
// trail.
bool Fruit::SetTrailEmitter(std::uint32_t nameHash)
{
    ParticleManager& particles = ParticleManager::GetInstance();
    ReleaseOwned(m_trailEmitters[0]);
    if (!particles.HasEmitterTemplate(nameHash))
        return false;
    m_trailEmitters[0] = particles.CreateEmitter(nameHash);
    if (m_trailEmitters[0] != nullptr) {
        // The emitter holds the address of this field, so it has to be released before the fruit's
        // memory goes.
        m_trailEmitters[0]->owner = &m_trailEmitters[0];
        m_trailEmitters[0]->position = Plus(m_position, {0.0f, 0.0f, m_depthOffset});
    }
    return true;
}

void Fruit::InitHalfSpin(bool turn, const Vector3& axis)
{
    float speed = GlobalRandom.NextFloat(2.0f) + 2.0f;
    if ((GlobalRandom.NextInt(0) & 0x80000000u) != 0)
        speed = -speed;
    // Both constants are unit quaternions (0.57456 and 0.81847 squared add up to 1), so their
    // product is one too and needs no normalising.
    Quaternion orientation{0.57456f, 0.0f, 0.0f, 0.81847f};
    if (turn) {
        // The sign mirrors the turn for cuts that lean the other way: an axis of (-0.8, 0.3) sums
        // to -0.5 and gives -1.
        const float s = axis.x + axis.y < 0.0f ? -1.0f : 1.0f;
        orientation = Quaternion::Multiply(orientation, Quaternion{0.0f, 0.0f, -0.81847f * s, 0.57456f});
    }
    for (int half = 0; half < 2; ++half) {
        m_halfOrientation[static_cast<std::size_t>(half)] = orientation;
        m_halfSpin[static_cast<std::size_t>(half)] = Scaled(axis, speed);
    }
}

void Fruit::Throw()
{
    static const std::uint32_t scoreTrail = HashNameLower("scorex2_trail");
    static const std::uint32_t flightTrail = HashNameLower("fruit_flight");
    const FruitInfo* info = Info();
    if (info == nullptr || !SetTrailEmitter(info->trailEmitterHash))
        SetTrailEmitter(m_group == 3 ? scoreTrail : flightTrail);

    GameRandom& random = WaveManager::GetInstance().random;
    const float f = GetWaveService().GetFruitFactor();
    // The whole part of the factor is certain and the rest is a chance: 2.3 gives 2 fruit, and a
    // third in about 30 of 100 throws. The 0.01 keeps rounding noise just above a whole number
    // from counting as a chance.
    int n = static_cast<int>(f);
    if (static_cast<float>(n) + 0.01f < f &&
        static_cast<float>(random.NextInt(100)) < (f - static_cast<float>(n)) * 100.0f)
        ++n;
    // No fruit is due, so this one is put a full screen height below the centre and set moving
    // down. With downward gravity IsOutOfPlay then finds it gone in the same Update.
    if (n < 1) {
        m_throwDelay = 0.0f;
        m_position.y = -GetVirtualScreenHeight();
        m_velocity = {0.0f, -1.0f, 0.0f};
    } else if (n > 1) {
        // This fruit is itself one of the n.
        GetWaveService().SpawnFruit(n - 1, ExtraThrow(random.NextInt(3)));
    }
}

// False means the fruit is still waiting, and Update then skips turning, the edge tests and the
// trails.
bool Fruit::UpdateWhole(float dtScaled)
{
    if (m_throwDelay > 0.0f) {
        const bool clockRuns = !g_globals.paused && !(g_globals.bombCountdown > 0.0f) &&
            ((g_globals.gameMode == GameMode::ARCADE && g_globals.menuSlide < 1.0f) || !g_globals.menuMode);
        const float old = m_throwDelay;
        // The wait runs on the frame time and not on dtScaled, so the fruit's own time scale does
        // not stretch it.
        if (clockRuns)
            m_throwDelay -= g_globals.frameTime;
        // The sound belongs to the frame in which the wait passes 0.2. A wait that starts at or
        // below that, such as the 0.125 from SetThrowDelay, stays silent.
        if (old > 0.2f && m_throwDelay <= 0.2f && !FruitThrowSoundPlayed() && !g_globals.menuMode) {
            PlayGameCue("Throw-fruit");
            FruitThrowSoundPlayed() = true;
        }
        if (m_throwDelay > 0.0f)
            return false;
        Throw();
    }
    if (m_flies) {
        // Velocity is per step of 1/60 and acceleration per unit of dt. The squared term makes the
        // path the same at any frame rate: with velocity 10, acceleration -12 and dt 1/60 the
        // fruit moves 9.9 and its velocity becomes 9.8.
        const Vector3 along = Plus(Scaled(m_velocity, dtScaled), Scaled(m_acceleration, dtScaled * dtScaled / 2.0f));
        m_position = Plus(m_position, Scaled(along, 60.0f));
        m_velocity = Plus(m_velocity, Scaled(m_acceleration, dtScaled));
        m_position = Plus(m_position, Scaled(m_nudgeVelocity, dtScaled));
        // The second half shadows the first until the cut, so both start from one place and the
        // tests on two halves also work for a whole fruit.
        m_half2Position = m_position;
        m_half2Velocity = m_velocity;
    }
    if (m_splitTimer > 0.0f) {
        m_splitTimer -= dtScaled;
        if (m_splitTimer <= 0.0f)
            Split();
    }
    if (!m_sliced)
        PushNearbyBombs(dtScaled);
    return true;
}

void Fruit::UpdateSliced(float dtScaled, float steps)
{
    if (!m_showWhole)
        m_shadowBlend = std::min(m_shadowBlend + 3.0f * dtScaled, 1.0f);
    // A zero acceleration has no direction to grow along, so it stays zero. Otherwise the pull
    // gains 0.9 a step unless the hit was critical, from 12 to 66 in 60 steps, and a menu fruit
    // gains another 1.3 a step.
    if (m_acceleration.LengthSquared() != 0.0f) {
        if (!m_critical)
            Lengthen(m_acceleration, steps * 0.9f);
        if (m_isMenuFruit)
            Lengthen(m_acceleration, steps * 1.3f);
    }
    m_velocity = Plus(m_velocity, Scaled(m_acceleration, dtScaled));
    m_half2Velocity = Plus(m_half2Velocity, Scaled(m_acceleration, dtScaled));
    m_position = Plus(m_position, Scaled(m_velocity, steps));
    m_half2Position = Plus(m_half2Position, Scaled(m_half2Velocity, steps));
    m_splitTime += dtScaled;
    // With time running backwards the halves retrace their way, and once the time since the cut
    // falls below zero the cut is undone. Both halves get the saved velocity and the first half's
    // place, and the timer is cleared so that UpdateWhole does not split the fruit again.
    if (dtScaled < 0.0f && m_splitTime < 0.0f) {
        m_splitTimer = -1.0f;
        m_velocity = m_savedVelocity;
        m_half2Velocity = m_savedVelocity;
        m_half2Position = m_position;
        m_sliced = false;
    }
}

void Fruit::RotateHalves(float steps)
{
    for (std::size_t half = 0; half < 2; ++half) {
        Quaternion& q = m_halfOrientation[half];
        const Vector3& spin = m_halfSpin[half];
        const float degrees[3] = {spin.x * steps, spin.y * steps, spin.z * steps};
        for (std::size_t axis = 0; axis < 3; ++axis)
            q = Quaternion::Multiply(
                q, Quaternion::FromAxisAngle16(Angle16FromDegrees(degrees[axis]), m_halfAxes[half][axis]));
        // Rounding from three products a frame would add up, and q would slowly cease to be a pure
        // rotation.
        q.Normalize();
    }
}

void Fruit::PlaceTrails(float dtScaled)
{
    // A step of exactly zero releases the trails, and nothing in this method brings them back when
    // time moves on.
    if (dtScaled == 0.0f) {
        StopTrails();
        return;
    }
    const Vector3 at[2] = {{m_position.x, m_position.y, -5000.0f}, Plus(m_half2Position, {0.0f, 0.0f, m_depthOffset})};
    for (std::size_t half = 0; half < 2; ++half) {
        ParticleEmitter* emitter = m_trailEmitters[half];
        if (emitter == nullptr)
            continue;
        emitter->position = at[half];
        Vector3 z = LocalZ(m_halfOrientation[half]);
        // The trail follows the half's z axis as seen on screen: (0.3, 0.4) has length 0.5 and
        // gives cosine 0.6 and sine 0.8. An axis pointing straight along the view has length 0 and
        // would divide by zero, so it falls back to no rotation.
        const float length = std::sqrt(z.x * z.x + z.y * z.y);
        emitter->rotationCos = length > 0.0f ? z.x / length : 1.0f;
        emitter->rotationSin = length > 0.0f ? z.y / length : 0.0f;
    }
}

void Fruit::Update(float dt)
{
    const float dtScaled = dt * m_timeScale;
    const float steps = dtScaled * 60.0f;
    if (m_sliced)
        UpdateSliced(dtScaled, steps);
    else if (!UpdateWhole(dtScaled))
        return;
    RotateHalves(steps);
    // Drop only marks the fruit dead, and the manager pools it after the pass, so the lines below
    // may still use it. PlaceTrails then finds the emitters already null.
    if (IsOutOfPlay())
        Drop(true);
    if (m_shape)
        m_shape->m_origin = {m_position.x, m_position.y, 0.0f};
    PlaceTrails(dtScaled);
}

// One half past an edge is enough here and its velocity is not asked, unlike in IsOutOfPlay. Only
// the edges along the stronger pull count, or all four without gravity. The margin for a scale of
// 0.25 is 12.5.
bool Fruit::IsOffScreen() const
{
    const float h = GetVirtualScreenHeight() / 2.0f + m_scale.y * 50.0f;
    const float w = GetVirtualScreenWidth() / 2.0f + m_scale.y * 50.0f;
    const bool vertical = std::fabs(m_acceleration.y) >= std::fabs(m_acceleration.x);
    const bool any = m_acceleration.LengthSquared() == 0.0f;
    for (const Vector3* p : {&m_position, &m_half2Position}) {
        if ((vertical || any) && (p->y <= -h || p->y >= h))
            return true;
        if ((!vertical || any) && (p->x <= -w || p->x >= w))
            return true;
    }
    return false;
}

// The fruit is gone when both halves are past an edge that gravity pulls towards and still moving
// outwards. The velocity matters because a fruit that starts beneath the screen and rises is not
// gone. Without gravity all four blocks below run. The method may also move halves, so it is more
// than a query.
bool Fruit::IsOutOfPlay()
{
    const float height = GetVirtualScreenHeight();
    const float width = GetVirtualScreenWidth();
    const float margin = m_scale.y * 50.0f;
    const float top = height / 2.0f + margin;
    const float side = width / 2.0f + margin;
    auto below = [&](const Vector3& p) { return p.y <= -top; };
    auto above = [&](const Vector3& p) { return p.y >= top; };
    auto left = [&](const Vector3& p) { return p.x <= -side; };
    auto right = [&](const Vector3& p) { return p.x >= side; };
    auto sideways = [&](const Vector3& p) { return left(p) || right(p); };
    auto vertically = [&](const Vector3& p) { return below(p) || above(p); };
    const bool zero = m_acceleration.LengthSquared() == 0.0f;
    // While a split is pending the fruit is kept, even beyond the edge.
    const bool noSplit = m_splitTimer <= 0.0f;
    Vector3& p1 = m_position;
    Vector3& v1 = m_velocity;
    Vector3& p2 = m_half2Position;
    Vector3& v2 = m_half2Velocity;
    // Carried from block to block, so without gravity a first half gone at the bottom and a second
    // gone at the top still end the fruit.
    bool half1Gone = false;
    // A half that flew off the far side of its gravity is put back behind
    // the side it falls out of (limit > 0: beyond it; limit < 0: below it).
    auto bringBack = [&](float Vector3::*axis, float limit, float to, float speed) {
        for (auto [p, v] : {std::pair{&p1, &v1}, std::pair{&p2, &v2}})
            if (limit > 0.0f ? p->*axis > limit : p->*axis < limit) {
                p->*axis = to;
                v->*axis = speed;
            }
    };

    if (m_sliced && (zero || m_acceleration.y == 0.0f) && vertically(p1) && vertically(p2))
        return true;
    // Without gravity nothing brings a half back: halves gone by different
    // edges (one off the top, one off the side) would keep the fruit for good.
    if (m_sliced && zero && (vertically(p1) || sideways(p1)) && (vertically(p2) || sideways(p2)))
        return true;
    if (zero || m_acceleration.y < 0.0f) {
        // On a screen 400 high, a half above 300 is moved to -400 with speed -1. It then counts as
        // gone at the bottom at once, without the long fall back.
        if (m_sliced)
            bringBack(&Vector3::y, 0.75f * height, -height, -1.0f);
        if (below(p1) && v1.y < 0.0f) {
            half1Gone = true;
            if (noSplit && below(p2) && v2.y < 0.0f)
                return true;
        }
        if (m_sliced && sideways(p1) && sideways(p2))
            return true;
    }
    if (zero || m_acceleration.y > 0.0f) {
        if (m_sliced)
            bringBack(&Vector3::y, -0.75f * height, height, 1.0f);
        if (above(p1) && v1.y > 0.0f)
            half1Gone = true;
        if (half1Gone && noSplit && above(p2) && v2.y > 0.0f)
            return true;
        if (m_sliced && sideways(p1) && sideways(p2))
            return true;
    }
    if (zero || m_acceleration.x < 0.0f) {
        if (m_sliced)
            bringBack(&Vector3::x, 0.75f * width, -width, -1.0f);
        if (left(p1) && v1.x < 0.0f)
            half1Gone = true;
        if (half1Gone && noSplit && left(p2) && v2.x < 0.0f)
            return true;
    }
    if (zero || m_acceleration.x > 0.0f) {
        if (m_sliced)
            bringBack(&Vector3::x, -0.75f * width, width, 1.0f);
        if (((right(p1) && v1.x > 0.0f) || half1Gone) && noSplit && right(p2) && v2.x > 0.0f)
            return true;
    }
    return false;
}

void Fruit::PushNearbyBombs(float dt)
{
    const auto& bombs = EntityManager::GetInstance().GetList(kEntityBomb);
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        auto* bomb = static_cast<Bomb*>(bombs[i]);
        if (bomb->m_throwDelay > 0.0f || !bomb->m_shape)
            continue;
        const float dx = bomb->m_position.x - m_position.x;
        const float dy = bomb->m_position.y - m_position.y;
        const float vx = bomb->m_velocity.x - m_velocity.x;
        const float vy = bomb->m_velocity.y - m_velocity.y;
        // Squares spare the roots: the bomb must be nearer than 70 and its speed relative to the
        // fruit below 7.5. Only the bomb is pushed, away from the fruit, and to the right when
        // both have the same x.
        if (dx * dx + dy * dy < 70.0f * 70.0f && vx * vx + vy * vy < 56.25f)
            bomb->m_velocity.x += bomb->m_position.x >= m_position.x ? dt * 12.0f : -dt * 12.0f;
    }
}

void Fruit::PostUpdate(float dt)
{
    // The decay is per call, whatever dt is. A fruit that stays past the margin gains 20 each
    // call, so the nudge levels off at 200, where 0.9 * 200 + 20 is 200 again.
    Vector3::Scale(m_nudgeVelocity, m_nudgeVelocity, 0.9f);
    if (m_sliced || m_throwDelay > 0.0f)
        return;
    const float h = GetVirtualScreenHeight();
    const float w = GetVirtualScreenWidth();
    // Under a sideways pull the fruit crosses the screen, so it is steered away from top and
    // bottom. Under a slanted pull it is not steered at all, and in the remaining cases it is kept
    // from the sides.
    if (m_acceleration.x != 0.0f && m_acceleration.y == 0.0f) {
        if (m_position.y < -0.4f * h) {
            m_velocity.y += dt * 16.0f;
            m_nudgeVelocity.y += 20.0f;
        } else if (m_position.y > 0.4f * h) {
            m_velocity.y -= dt * 16.0f;
            m_nudgeVelocity.y -= 20.0f;
        }
        return;
    }
    if (m_acceleration.x != 0.0f && m_acceleration.y != 0.0f)
        return;
    if (g_globals.gameMode == GameMode::ARCADE && (GetSlashPower() & kFruitBounce) != 0) {
        if (m_position.x < -0.4f * w) {
            // The fruit is set back on the margin before it turns; left beyond it, the next call
            // could reverse it again and hold it there.
            m_position.x = -0.4f * w;
            m_velocity.x = -m_velocity.x;
        } else if (m_position.x > 0.4f * w) {
            m_position.x = 0.4f * w;
            m_velocity.x = -m_velocity.x;
        }
    } else if (m_position.x < -0.4f * w) {
        m_velocity.x += dt * 16.0f;
        m_nudgeVelocity.x += 20.0f;
    } else if (m_position.x > 0.4f * w) {
        m_velocity.x -= dt * 16.0f;
        m_nudgeVelocity.x -= 20.0f;
    }
}

void Fruit::Drop(bool countAsMiss)
{
    StopTrails();
    const FruitInfo* info = Info();
    // Only a whole fruit worth less than 5 that was not left over can be a miss. Arcade just
    // records it in the statistics, while classic and casino count towards the three that end the
    // round.
    if (!m_sliced && !m_leftOver && info != nullptr && info->score < 5 && countAsMiss) {
        const int mode = g_globals.gameMode;
        if (mode == GameMode::ARCADE) {
            static const std::uint32_t dropped = HashNameLower("dropped");
            RaisePrimaryStat("dropped", dropped, 1);
            RaisePrimaryStat(info->dropsStatName.c_str(), info->dropsStatHash, 1);
        } else if (mode == GameMode::CLASSIC || mode == GameMode::CASINO) {
            if (!g_globals.menuMode) {
                PopupService& popups = GetPopupService();
                if (MissControl* popup = popups.AcquirePopup())
                    popups.ShowPopupAt(popup, m_position, m_group, Brimsel::SmartPtr<Brimsel::Texture>());
                PlayGameCue("gank");
                g_globals.hasDropped = true;
            }
            ++g_globals.misses;
            if (g_globals.misses >= 3) {
                if (!g_globals.menuMode)
                    GetRoundFlowService().GameOver(-1, -1.0f);
                GetFruitStreak() = FruitStreak{};
            }
        }
    }
    ForgetMenuButton();
    // Tested before the dead flag is set below, so a second Drop does not lower the count again.
    if (IsPowerFruit() && !HasFlags(kKilled))
        LivePowerFruitCount() = std::max(LivePowerFruitCount() - 1, 0);
    // Listeners run while the fruit is not yet marked dead, the shared ones before its own. Its
    // own are then cleared, because a pooled fruit keeps its fields and would call them in its
    // next life.
    GetFruitDroppedListeners().Invoke(this, 0, 0);
    m_droppedListeners.Invoke(this, 0, 0);
    m_droppedListeners.Clear();
    m_flags |= kKilled;
}

void Fruit::Render()
{
    FruitThrowSoundPlayed() = false;
    if (m_throwDelay > 0.0f)
        return;
    const FruitModelSet* models = GetFruitModels(m_fruitType);
    if (models == nullptr)
        return;
    if (!m_sliced || m_showWhole) {
        if (models->single)
            Brimsel::RenderDepthSorted(
                models->single, WorldOf(m_scale, m_halfOrientation[0], Plus(m_position, {0.0f, 0.0f, m_depthOffset})));
        return;
    }
    if (models->piece1)
        Brimsel::RenderDepthSorted(
            models->piece1, WorldOf(m_scale, m_halfOrientation[0], Plus(m_position, {0.0f, 0.0f, m_depthOffset})));
    if (models->piece2)
        Brimsel::RenderDepthSorted(
            models->piece2, WorldOf(m_scale, m_halfOrientation[1], Plus(m_half2Position, {0.0f, 0.0f, m_depthOffset})));
}

void DropAllFruit(bool all)
{
    const auto& fruit = EntityManager::GetInstance().GetList(kEntityFruit);
    // Drop calls listeners, which may add fruit and so move the list's storage. An index with the
    // size read afresh survives that; an iterator would not. Nothing dropped here counts as a
    // miss.
    for (std::size_t i = 0; i < fruit.size(); ++i) {
        auto* f = static_cast<Fruit*>(fruit[i]);
        if (all || f->m_throwDelay > 0.0f)
            f->Drop(false);
    }
}

// With the acceleration at zero, IsOutOfPlay and IsOffScreen watch all four edges for these fruit.
void StopAllFruit()
{
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        auto* f = static_cast<Fruit*>(entity);
        f->m_velocity = Vector3{};
        f->m_half2Velocity = Vector3{};
        f->m_acceleration = Vector3{};
    }
}

// Without byGroup the group is ignored and the fruit still waiting to be thrown are counted.
int CountFruit(bool byGroup, int group)
{
    int count = 0;
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        const auto* f = static_cast<const Fruit*>(entity);
        if (byGroup ? f->m_group == group : f->m_throwDelay > 0.0f)
            ++count;
    }
    return count;
}

void DrawFruitShadows()
{
    Brimsel::Texture* texture = GetFruitShadowTexture();
    if (texture == nullptr)
        return;
    static std::array<ImmediateVertex, kShadowQuadCapacity * 6> batch;
    int quads = 0;
    auto add = [&](float cx, float cy, float s, float alpha) {
        // More shadows than the batch holds are left out.
        if (quads >= kShadowQuadCapacity)
            return;
        // Clamped before the cast, since converting a negative float to unsigned is undefined and
        // more than 255 would not fit the top byte. An alpha of 230 gives the colour 0xE6FFFFFF.
        const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
        const std::uint32_t colour = a << 24 | 0x00FFFFFFu;
        ImmediateVertex* v = &batch[static_cast<std::size_t>(quads) * 6];
        v[0] = {cx - s, cy - s, -5000.0f, 0, 0, 1, colour, 0.0f, 1.0f};
        // The first and last corners are doubled so that the triangles joining one quad to the
        // next in the strip have no area and draw nothing.
        v[1] = v[0];
        v[2] = {cx - s, cy + s, -5000.0f, 0, 0, 1, colour, 0.0f, 0.0f};
        v[3] = {cx + s, cy - s, -5000.0f, 0, 0, 1, colour, 1.0f, 1.0f};
        v[4] = {cx + s, cy + s, -5000.0f, 0, 0, 1, colour, 1.0f, 0.0f};
        v[5] = v[4];
        ++quads;
    };
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityFruit)) {
        const auto* f = static_cast<const Fruit*>(entity);
        if (!(f->m_scale.x > 0.0f))
            continue;
        // The blend fades one large shadow into two small ones: at 0 a single one with alpha 230,
        // at 0.5 one of 115 with two of 50, at 1 two of 100. UpdateSliced raises it by 3 per unit
        // of time, so the change takes a third of a unit.
        if (f->m_shadowBlend < 1.0f) {
            const float s = f->m_scale.x * 82.0f;
            add(f->m_position.x, f->m_position.y - 0.65f * s, s, (1.0f - f->m_shadowBlend) * 230.0f);
        }
        if (f->m_shadowBlend > 0.0f) {
            const float s = f->m_scale.x * 50.0f;
            const Vector3* at[2] = {&f->m_position, &f->m_half2Position};
            for (std::size_t half = 0; half < 2; ++half) {
                const Vector3 z = LocalZ(f->m_halfOrientation[half]);
                // Each small shadow is shifted by up to half its size along the half's own z axis,
                // so it moves as the half tumbles.
                add(at[half]->x + z.x * s * 0.5f, at[half]->y + z.y * s * 0.5f - 0.45f * s, s,
                    f->m_shadowBlend * 100.0f);
            }
        }
    }
    if (quads == 0)
        return;
    texture->Bind();
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::Apply(true);
    DrawTriangleStrip(quads * 6, batch.data());
    texture->Unbind();
}
