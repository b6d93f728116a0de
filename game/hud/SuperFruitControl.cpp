/*
 * Runs a timed sequence around one scoreless fruit: its first hit creates a control, more hits
 * raise the count while the camera closes in and time is slowed, then a blast clears the field and
 * the hits are scored. The static hit listener finds the control for a fruit through s_controls.
 * Update drives the stages from m_timer, comparing it with m_previousTimer so that one-time steps
 * aren't repeated. The fruit may leave play first, so m_fruit can become null at any stage and
 * m_blastCentre takes over as the position. The destructor must undo the global changes if the
 * sequence is cut short.
 */
#include "game/hud/SuperFruitControl.h"

#include "engine/core/GameRandom.h"
#include "game/hud/MissControl.h"
#include "game/hud/SuperFruitHitControl.h"
#include "game/play/blade/SlashEntity.h"
#include "game/play/bombs/Bomb.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/curves/Easing.h"
#include "game/play/effects/SliceEffects.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/fruit/Fruit.h"
#include "game/play/fruit/FruitInfo.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/round/GameState.h"
#include "game/play/round/RoundFlow.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/splats/SplatEntity.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/controls/ControlList.h"
#include "game/ui/controls/QuadDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kHitTextHeight = 120.0f;
constexpr float kPopShape = 115.0f;
constexpr float kRingSpan = 0.84375f;  // of the ring picture's width
constexpr float kBlastPush = 10.0f;
constexpr int kBurstSplats = 99;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

// The share left after dt, losing a quarter every sixtieth of a second whatever the frame rate: a
// dt of 1/30 leaves 0.5625.
float Decay(float dt) { return std::pow(0.75f, 60.0f * dt); }

// Landing exactly on the mark doesn't count yet; the next advance does. A mark is therefore passed
// once, even if a long frame jumps over several.
bool Crossed(float previous, float now, float mark) { return previous <= mark && now > mark; }

// The burst stops every fruit and bomb, their gravity too, and its blast
// pushes out of the world only what lies within its reach. What it missed
// falls again once the display is over; else it would hang there for ever,
// and the game-over screen waits for the world to empty.
void LetTheStoppedFall()
{
    const Vector3 gravity{0.0f, -12.0f, 0.0f};
    EntityManager& entities = EntityManager::GetInstance();
    for (Brimsel::Entity* entity : entities.GetList(kEntityFruit)) {
        auto* fruit = static_cast<Fruit*>(entity);
        // Zero acceleration is how a stopped fruit is recognised, so those still falling keep
        // their own value. Menu fruit are left out.
        if (!fruit->m_isMenuFruit && fruit->m_acceleration.LengthSquared() == 0.0f)
            fruit->m_acceleration = gravity;
    }
    for (Brimsel::Entity* entity : entities.GetList(kEntityBomb)) {
        auto* bomb = static_cast<Bomb*>(entity);
        if (bomb->m_menuButton == nullptr && bomb->m_acceleration.LengthSquared() == 0.0f)
            bomb->m_acceleration = gravity;
    }
}

SlashEntity::Listener SlashHandler(SuperFruitControl* control)
{
    return SlashEntity::Listener::Callee<SuperFruitControl>(control, &SuperFruitControl::OnSlashEnded).ToDelegate();
}

// Built anew for each use; the destructor compares the camera's handler with a fresh one to see
// whether it is still this control's.
Brimsel::Delegate0<void> FocusHandler(SuperFruitControl* control)
{
    return Brimsel::Delegate0<void>::Callee<SuperFruitControl>(control, &SuperFruitControl::OnFocusDone).ToDelegate();
}

FruitHitListener FruitHitHandler(void (*handler)(Fruit*, int, Brimsel::Entity*))
{
    return FruitHitListener::Global(handler).ToDelegate();
}

}  // namespace

TextureRef SuperFruitControl::s_explosionTexture;
// Holds plain pointers. The constructor adds the entry and ForgetFruit erases it, so a lookup
// can't return a control that has been destroyed.
std::map<const Fruit*, SuperFruitControl*> SuperFruitControl::s_controls;
bool SuperFruitControl::s_listening = false;

void SuperFruitControl::Setup()
{
    // The flag keeps a repeated Setup from adding the listener twice, which would count each hit
    // double. The texture is loaded again either way.
    if (!s_listening)
        GetFruitHitListeners().Add(FruitHitHandler(&SuperFruitControl::OnFruitHit));
    s_listening = true;
    s_explosionTexture = LoadLocalisedTexture("explosion_radius.tex");
}

void SuperFruitControl::Shutdown()
{
    if (s_listening)
        GetFruitHitListeners().Remove(FruitHitHandler(&SuperFruitControl::OnFruitHit));
    s_listening = false;
    s_explosionTexture = TextureRef();
}

SuperFruitControl* SuperFruitControl::Find(const Fruit* fruit)
{
    const auto found = s_controls.find(fruit);
    return found != s_controls.end() ? found->second : nullptr;
}

void SuperFruitControl::OnFruitHit(Fruit* fruit, int, Brimsel::Entity* by)
{
    const FruitInfo* info = fruit != nullptr ? fruit->Info() : nullptr;
    if (info == nullptr || !info->scoreless)
        return;
    // Later hits go to the existing control. The first one has none yet, and the constructor does
    // the setting up instead of OnHit.
    if (SuperFruitControl* control = Find(fruit)) {
        control->OnHit(by);
        return;
    }
    if (g_globals.controlList != nullptr)
        g_globals.controlList->Add(new SuperFruitControl(fruit));
}

SuperFruitControl::SuperFruitControl(Fruit* fruit) : m_fruit(fruit)
{
    s_controls[fruit] = this;
    // Paired with the removal in ForgetFruit, which must happen before this object goes, or the
    // fruit would call into freed memory.
    fruit->m_droppedListeners.Add(
        Fruit::DroppedListener::Callee<SuperFruitControl>(this, &SuperFruitControl::OnFruitDropped).ToDelegate());
    SlashEntity::AddSlashListener(SlashHandler(this));
    float tilt = 15.0f + 10.0f * GlobalRandom.NextFloat(1.0f);
    // Leans to either side at random. m_angle holds the negated tilt, and OffFruit negates it
    // again to get the direction.
    if (GlobalRandom.NextInt(2) != 0)
        tilt = -tilt;
    m_angle = -tilt;
    FocusCamera();
    // A positive timer is a split waiting to happen. Update keeps setting it back to 1 until the
    // burst, so the fruit stays whole.
    fruit->m_splitTimer = 1.0f;
    // The type is checked first because the cast is valid for a sphere alone.
    if (fruit->m_shape && fruit->m_shape->GetType() == kColSphere)
        static_cast<ColSphere&>(*fruit->m_shape).m_radius *= 0.65f;
    m_layerMask = LayerBit(HUDLayer::LAYER_SCREEN);
    RebuildHitText();
    m_size = Vector3{0.5f, 0.5f, 0.5f};
    m_position = OffFruit(0.4f);
    m_popIn = 1.0f;
    // Released when the waves resume, or by the destructor if the sequence doesn't get that far.
    WaveManager::GetInstance().m_holdSpawning = true;
}

SuperFruitControl::~SuperFruitControl()
{
    SlashEntity::RemoveSlashListener(SlashHandler(this));
    ForgetFruit();
    // The label can outlive this control, so its pointer back is cleared.
    if (m_hitLabel != nullptr)
        m_hitLabel->m_owner = nullptr;
    if (FruitCamera* camera = g_globals.camera) {
        // Another control may have taken the slot since, and its handler must stay.
        if (camera->m_onTransitionDone == FocusHandler(this))
            camera->m_onTransitionDone.Clear();
        // Still in the collecting stage, where StartBurstSequence hasn't yet sent the camera back
        // out.
        if (m_timer <= kCollectEnd && camera->m_transition == CameraTransition::ZoomIn)
            camera->m_transition = CameraTransition::ZoomOut;
    }
    // Fruit and bombs are stopped on passing this mark, so before it there is nothing to release.
    if (m_timer > kCollectEnd)
        LetTheStoppedFall();
    // Cut short (the round ended under it): the game's speed, the waves and
    // the HUD come back as the sequence's own end would leave them.
    if (m_timer <= kEnd) {
        WaveManager& waves = WaveManager::GetInstance();
        waves.m_timeScale = 1.0f;
        waves.m_holdSpawning = false;
        ParticleManager::GetInstance().SetPush(Vector3{}, 0.0f);
        if (g_globals.controlList != nullptr)
            g_globals.controlList->m_hudPresence = 1.0f;
    }
}

void SuperFruitControl::ForgetFruit()
{
    // Reached both when the fruit is dropped and from the destructor, so the second call must do
    // nothing.
    if (m_fruit == nullptr)
        return;
    m_fruit->m_droppedListeners.Remove(
        Fruit::DroppedListener::Callee<SuperFruitControl>(this, &SuperFruitControl::OnFruitDropped).ToDelegate());
    s_controls.erase(m_fruit);
    m_fruit = nullptr;
}

// The fruit left play (its halves fell away, or the round cleared it): the
// sequence runs on where it last was.
void SuperFruitControl::OnFruitDropped(Fruit*, int, int)
{
    // After the score time the centre is fixed, and a late drop must not move the blast.
    if (m_fruit != nullptr && m_timer <= kScoreTime)
        m_blastCentre = m_fruit->m_position;
    ForgetFruit();
}

Vector3 SuperFruitControl::FruitPosition() const
{
    // Depth is dropped, as the result is used for placing things on the screen plane.
    return m_fruit != nullptr ? Vector3{m_fruit->m_position.x, m_fruit->m_position.y, 0.0f} : m_blastCentre;
}

// A point off the fruit along the tilt, at a share of half the screen height. With an angle of
// -20, a height of 320 and a share of 0.4, the reach is 64 and the offset about 21.9 across and
// 60.1 up.
Vector3 SuperFruitControl::OffFruit(float share) const
{
    const float tilt = Radians(-m_angle);
    const float reach = GetVirtualScreenHeight() * share * 0.5f;
    const Vector3 at = FruitPosition();
    return {at.x + std::sin(tilt) * reach, at.y + std::cos(tilt) * reach, 0.0f};
}

void SuperFruitControl::FocusCamera()
{
    FruitCamera* camera = g_globals.camera;
    if (camera == nullptr)
        return;
    const Vector3 at = FruitPosition();
    Vector3 point = OffFruit(0.15f);
    // For a third of a second after a hit the aim swings between the fruit and the offset point
    // instead of resting there.
    if (m_popIn < 1.0f) {
        const float wave = EaseDampedWave(m_popIn, 2.0f);
        point = {at.x + (point.x - at.x) * wave, at.y + (point.y - at.y) * wave, 0.0f};
    }
    // Repeated on each update of the collecting stage, so the camera follows a moving fruit and
    // the handler slot is claimed again.
    camera->m_panTarget = point;
    camera->m_zoomTarget = 0.5f;
    camera->m_rollTarget = m_angle;
    camera->m_onTransitionDone = FocusHandler(this);
    camera->m_transition = CameraTransition::ZoomIn;
}

void SuperFruitControl::RebuildHitText() { m_hitText = std::make_unique<HitCountText>(m_hits); }

void SuperFruitControl::StartFruitEffect(const Vector3& at) const
{
    const FruitInfo* info = m_fruit != nullptr ? m_fruit->Info() : nullptr;
    ParticleManager& particles = ParticleManager::GetInstance();
    // The effect goes by the fruit's own name hash, so a fruit without a matching template, or one
    // already gone, shows none.
    if (info == nullptr || !particles.HasEmitterTemplate(info->nameHash))
        return;
    ParticleEmitter* emitter = particles.CreateEmitter(info->nameHash);
    if (emitter == nullptr)
        return;
    emitter->position = at;
    emitter->rotationCos = CosAngle16(m_fruit->m_cutAngle);
    emitter->rotationSin = SinAngle16(m_fruit->m_cutAngle);
    const float timeScale = WaveManager::GetInstance().m_timeScale;
    // Makes up for slowed time: at a scale of 0.1 the speed becomes ten times as high. A scale of
    // zero is left out to avoid the division.
    if (timeScale > 0.0f)
        emitter->velocityScale /= timeScale;
}

void SuperFruitControl::OnHit(Brimsel::Entity* by)
{
    // Once the burst has begun, or the fruit has gone, a hit no longer counts.
    if (m_timer > kCollectEnd || m_fruit == nullptr)
        return;
    // A hit during the lead-in ends it at once. m_previousTimer is left negative, so the next
    // update still sees the start being passed.
    if (m_timer < 0.0f)
        m_timer = 0.0f;
    ++m_hits;
    WaveManager& waves = WaveManager::GetInstance();
    // Extends a loss that is already running, up to 1 second, but doesn't start one.
    if (waves.m_speedLossTime > 0.0f)
        waves.m_speedLossTime = std::min(waves.m_speedLossTime + 0.1f, 1.0f);
    // The cut has set the fruit's own short split timer: held again at once,
    // so it cannot split before this frame's update holds it.
    m_fruit->m_splitTimer = 1.0f;
    m_fruit->StopTrails();
    m_knock = {-3.0f * std::cos(Radians(m_angle)), -3.0f * std::sin(Radians(m_angle)), 0.0f};
    const Vector3& at = m_fruit->m_position;
    // About 182 angle units make a degree, so a cut angle of 16384 is a quarter turn and gives an
    // effect angle of about 0.
    SpawnSliceEffect(at.x, at.y, at.z, 90.0f - static_cast<float>(m_fruit->m_cutAngle) / 182.0f,
                     m_fruit->m_cutStrength * 0.4f, 0, m_fruit);
    // One label at a time belongs to this control. The old one is let go and moved on to age 0.8,
    // unless it is already older, to make way for the new count.
    if (m_hitLabel != nullptr) {
        m_hitLabel->m_owner = nullptr;
        m_hitLabel->m_age = std::max(m_hitLabel->m_age, 0.8f);
        m_hitLabel = nullptr;
    }
    // The blade's own position is used when a slash with a shape made the hit; anything else falls
    // back to the fruit.
    Vector3 cut = at;
    if (by != nullptr && by->m_type == kEntitySlash && by->m_shape)
        cut = by->m_shape->m_origin;
    m_hitLabel = new SuperFruitHitControl(cut, m_hits, this);
    if (g_globals.controlList != nullptr)
        g_globals.controlList->Add(m_hitLabel);
    StartFruitEffect(cut);
    RebuildHitText();
    // Restarts the bounce of the count and the swing of the camera; Update brings it back to 1.
    m_popIn = 0.0f;
}

void SuperFruitControl::OnSlashEnded(SlashEntity*)
{
    // Takes back the pending split. Update's hold acts on positive timers alone, so -1 stays until
    // another hit sets it to 1.
    if (m_timer < kCollectEnd && m_fruit != nullptr)
        m_fruit->m_splitTimer = -1.0f;
}

void SuperFruitControl::OnFocusDone()
{
    // The zoom back out is a transition too, so the direction is checked before the split is taken
    // back.
    if (g_globals.camera != nullptr && g_globals.camera->m_transition == CameraTransition::ZoomIn && m_fruit != nullptr)
        m_fruit->m_splitTimer = -1.0f;
}

void SuperFruitControl::StartBurstSequence()
{
    if (g_globals.camera != nullptr)
        g_globals.camera->m_transition = CameraTransition::ZoomOut;
    DropAllFruit(false);
    RemovePendingBombs();
    StopAllFruit();
    StopAllBombs();
    ReleaseHeldSliceEffects();
    if (m_hitLabel != nullptr) {
        // The label now finishes by itself, and no later step here touches it.
        m_hitLabel->m_owner = nullptr;
        m_hitLabel = nullptr;
    }
    const float w = GetVirtualScreenWidth();
    const float h = GetVirtualScreenHeight();
    const Vector3 at = FruitPosition();
    // Kept towards the middle, as Draw gathers the count around this point: on a screen 480 wide,
    // a fruit at x 200 gives a focus of 144.
    m_blastFocus = {std::clamp(at.x, -0.3f * w, 0.3f * w), std::clamp(at.y, -0.4f * h, 0.3f * h), 0.0f};
    StartFruitEffect(at);
}

void SuperFruitControl::Burst()
{
    // Practically at once. The burst time has passed, so Update no longer sets the timer back to
    // 1.
    if (m_fruit != nullptr)
        m_fruit->m_splitTimer = 0.0001f;
    const int colour = m_fruit != nullptr ? m_fruit->m_fruitType : 0;
    for (int i = 0; i < kBurstSplats; ++i) {
        // The supply of splats is limited, and a shorter burst is fine when it runs out.
        SplatEntity* splat = GetFreeSplat();
        if (splat == nullptr)
            break;
        const auto angle = static_cast<Angle16>(GlobalRandom.NextInt(0xfff0));
        // Later splats fly faster: the last factor grows from 5 for the first to 14.8 for the
        // last, which spreads them over the area instead of in a ring.
        const float speed = 6.0f * (1.0f + GlobalRandom.NextFloat(0.5f)) * (0.1f * static_cast<float>(i) + 5.0f);
        splat->Launch(false, colour, m_blastCentre, {SinAngle16(angle) * speed, CosAngle16(angle) * speed, 0.0f});
        // Depth speed falls from its full value for the first splat to 0.3 of it for the last.
        splat->m_velocity.z *= 1.0f - 0.7f * static_cast<float>(i) / static_cast<float>(kBurstSplats - 1);
    }
    g_gameState.bombFlashCentre = m_blastCentre;
    StartScreenFlash(m_blastCentre.x, m_blastCentre.y, m_blastCentre.z, Colour(0xFFFFFFFFu));
    if (g_globals.camera != nullptr)
        g_globals.camera->Shake(m_position.x, m_position.y, m_position.z, 1.6f, 2.0f);
}

void SuperFruitControl::Blast(float t, float dt)
{
    // Draw paints the rings in this extra layer's pass, so the layer is added once there is a
    // blast to show.
    m_layerMask |= LayerBit(HUDLayer::LAYER_OVER_TRANSITION);
    const float w = GetVirtualScreenWidth();
    const float h = GetVirtualScreenHeight();
    // Longer than the screen diagonal, so a ring covers the screen even from a corner: 480 by 320
    // gives about 692.
    const float reach = 1.2f * std::sqrt(w * w + h * h);
    // The inner ring is full a quarter of a second after the score time. The outer one opens over
    // 0.75 seconds from the burst time and brings the game speed from 0.1 back to 1 with it.
    m_innerRadius = std::clamp((t - kScoreTime) * 4.0f, 0.0f, 1.0f) * reach;
    const float opened = std::clamp((t - kBurstTime) / 0.75f, 0.0f, 1.0f);
    m_outerRadius = opened * reach;
    WaveManager::GetInstance().m_timeScale = 0.1f + 0.9f * opened;
    ParticleManager::GetInstance().SetPush(m_blastCentre, 1.6f * m_innerRadius);
    // The radii, the particle push and the speed above still need updating after this time, but
    // nothing more is thrown outwards.
    if (t >= 4.8f)
        return;
    auto away = [this](const Vector3& p, float& distance) {
        Vector3 d{p.x - m_blastCentre.x, p.y - m_blastCentre.y, 0.0f};
        distance = d.Normalize();
        // Something exactly at the centre has no direction of its own, so it is sent straight up.
        return distance > 0.0f ? d : Vector3{0.0f, 1.0f, 0.0f};
    };
    EntityManager& entities = EntityManager::GetInstance();
    const auto& fruit = entities.GetList(kEntityFruit);
    // Walks by index and reads the size on each pass, as the hit and the scoring inside the loop
    // run other code that may lengthen the list.
    for (std::size_t i = 0; i < fruit.size(); ++i) {
        auto* other = static_cast<Fruit*>(fruit[i]);
        if (other == m_fruit || other->HasFlags(kEntityDead) || other->m_throwDelay > 0.0f)
            continue;
        float distance = 0.0f;
        const Vector3 out = away(other->m_position, distance);
        const Vector3 push{out.x * kBlastPush, out.y * kBlastPush, 0.0f};
        if (distance < m_outerRadius) {
            // Hurries a split that is pending. A timer of -1 is already smaller, so a fruit that
            // hasn't been cut isn't split by this.
            other->m_splitTimer = std::min(other->m_splitTimer, 0.0001f);
            if (t > 3.5f)
                Vector3::Add(other->m_velocity, other->m_velocity, Vector3{push.x * dt, push.y * dt, 0.0f});
        }
        // A cut fruit's other half may lie far from the first, even on the
        // screen while the first is off it: it is pushed from where it is,
        // else it would stay there, stopped, for good.
        float distance2 = 0.0f;
        const Vector3 out2 = away(other->m_half2Position, distance2);
        if (t > 3.5f && distance2 < m_outerRadius)
            Vector3::Add(other->m_half2Velocity, other->m_half2Velocity,
                         Vector3{out2.x * kBlastPush * dt, out2.y * kBlastPush * dt, 0.0f});
        // Needs an uncut fruit with no split pending, so each one is hit and scored by the blast
        // once. The cut points away from the centre.
        if (distance < m_innerRadius && !other->m_sliced && other->m_splitTimer <= -1.0f) {
            Vector3 cut{push.x * 2.0f, push.y * 2.0f, 0.0f};
            other->OnHit(nullptr, 0, 0, &cut);
            AddScore(1, 0, false, true);
            // Early cuts are held together for a moment; the outer ring cuts the wait short when
            // it reaches them.
            if (t < 3.5f)
                other->m_splitTimer = 0.5f;
        }
    }
    // Bombs are pushed by the outer ring as soon as it reaches them, and aren't cut or scored.
    for (Brimsel::Entity* entity : entities.GetList(kEntityBomb)) {
        float distance = 0.0f;
        const Vector3 out = away(entity->m_position, distance);
        if (distance < m_outerRadius)
            Vector3::Add(entity->m_velocity, entity->m_velocity,
                         Vector3{out.x * kBlastPush * dt, out.y * kBlastPush * dt, 0.0f});
    }
}

void SuperFruitControl::Update(float dt)
{
    // Read from its own field because OnHit can change m_timer between two updates.
    const float previous = m_previousTimer;
    float t = m_timer;
    // In a pause the timer stands still and catches up with the previous one, so no mark is passed
    // a second time.
    if (!g_globals.paused) {
        t += dt;
        if (previous < 0.0f && t > 0.0f)
            RebuildHitText();
    }
    // Stored before the steps below, as the methods they call may read it.
    m_timer = t;
    // Held until the burst lets it split.
    if (m_fruit != nullptr && m_fruit->m_splitTimer > 0.0f && t < kBurstTime)
        m_fruit->m_splitTimer = 1.0f;
    WaveManager& waves = WaveManager::GetInstance();
    ControlList* list = g_globals.controlList;
    if (t < kScoreTime) {
        waves.m_timeScale = 0.1f;
        MissControl::HurryPopups();
    }
    if (t < 4.55f)
        MarkAllBombsHit();
    if (t <= kCollectEnd) {
        if (list != nullptr)
            list->m_hudPresence *= Decay(dt);
        FocusCamera();
        m_position = OffFruit(0.4f);
    } else {
        if (Crossed(previous, t, kCollectEnd))
            StartBurstSequence();
        // Follows the fruit up to the score time. From then on the blast keeps one centre, even
        // while the fruit splits and moves.
        if (t <= kScoreTime)
            m_blastCentre = FruitPosition();
        if (Crossed(previous, t, kScoreTime)) {
            // One point for each counted hit, added in one go.
            AddScore(m_hits, 0, false, true);
            if (g_globals.camera != nullptr)
                g_globals.camera->Shake(m_position.x, m_position.y, m_position.z, 1.0f, 2.0f);
        }
        if (t > kScoreTime) {
            Blast(t, dt);
            if (Crossed(previous, t, kBurstTime))
                Burst();
            // The gap to full presence shrinks at the rate at which the HUD faded out.
            if (list != nullptr)
                list->m_hudPresence = 1.0f + (list->m_hudPresence - 1.0f) * Decay(dt);
        }
        if (Crossed(previous, t, kWavesResume)) {
            waves.m_timeScale = 1.0f;
            waves.m_holdSpawning = false;
            waves.ChooseNextWave(0);
        }
        // From here the destructor treats the sequence as complete and skips its cut-short
        // restore, so the push, speed and HUD are settled now.
        if (t > kEnd) {
            ParticleManager::GetInstance().SetPush(Vector3{}, 0.0f);
            waves.m_timeScale = 1.0f;
            if (list != nullptr)
                list->m_hudPresence = 1.0f;
            m_removeRequested = true;
        }
    }
    if (t < kBurstTime && list != nullptr) {
        // Full brightness during the lead-in, half at the middle of the collecting stage, and
        // black from its end until the burst.
        const float dim = std::clamp(1.0f - t / kCollectEnd, 0.0f, 1.0f);
        list->m_worldTint = {list->m_worldTint.x * dim, list->m_worldTint.y * dim, list->m_worldTint.z * dim};
    }
    // Takes a third of a second from 0 to 1, and also runs in a pause, unlike the timer.
    m_popIn = std::min(m_popIn + 3.0f * dt, 1.0f);
    m_previousTimer = t;
}

float SuperFruitControl::RingAlpha(float t, bool inner) const
{
    // Both rings fade over their last quarter second, the inner gone at 3.5 and the outer at 4.55:
    // at 4.45 the outer has an alpha of 0.4.
    return inner ? std::clamp((t - 3.5f) * -4.0f, 0.0f, 1.0f) : std::clamp((t - 4.55f) * -4.0f, 0.0f, 1.0f);
}

void SuperFruitControl::Draw(const Vector3&, int layerBit)
{
    const float t = m_timer;
    FruitCamera* camera = g_globals.camera;
    if (layerBit == LayerBit(HUDLayer::LAYER_SCREEN) && m_hitText) {
        // Grows in over 0.15 seconds from a timer of -2 and shrinks away over the last 0.15 before
        // the end.
        const float grow = EaseSineRatio(std::clamp((t + 2.0f) / 0.15f, 0.0f, 1.0f), kPopShape) *
            EaseSineRatio(std::clamp((kEnd - t) / 0.15f, 0.0f, 1.0f), kPopShape);
        Vector3 at = camera != nullptr ? camera->TransformPoint(m_position, false, true) : m_position;
        if (t > kCollectEnd && camera != nullptr) {
            const float z = camera->m_zoom;
            // Scales the distance from the focus by the zoom: at 0.5 the text sits halfway to it,
            // and at 1 it is where the camera puts it.
            at = {m_blastFocus.x + (at.x - m_blastFocus.x) * z, m_blastFocus.y + (at.y - m_blastFocus.y) * z, at.z};
        }
        const float scale = m_size.x * (1.0f + 0.25f * EaseDampedWave(m_popIn, 3.0f)) * grow;
        m_hitText->Draw(at, kHitTextHeight * scale, m_angle * grow, m_colour);
    }
    if (layerBit == LayerBit(HUDLayer::LAYER_OVER_TRANSITION)) {
        const Vector3 centre = camera != nullptr ? camera->TransformPoint(m_blastCentre, false, true) : m_blastCentre;
        for (const bool inner : {true, false}) {
            const float radius = inner ? m_innerRadius : m_outerRadius;
            const float alpha = RingAlpha(t, inner);
            if (radius <= 0.0f || alpha <= 0.0f)
                continue;
            // The ring fills just part of the picture, so the quad is made larger to match: a
            // radius of 84.375 needs a side of 200.
            const float side = 2.0f * radius / kRingSpan;
            const auto a = static_cast<std::uint32_t>(alpha * 255.0f);
            DrawTexturedQuad(s_explosionTexture, {side, side, 1.0f}, 0.0f, centre, a << 24 | 0x00FFFFFFu);
        }
    }
}
