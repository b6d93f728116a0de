/*
 * Runs bombs from their delayed throw to the rays of light after a cut, and draws both. Init
 * resets a bomb, and Update counts down its delay, calls Throw and then flies it. OnHit sets
 * m_exploded and m_harmless, which steer the next Update: exploded alone stands still and creates
 * blasts, both together fly on. Models, textures, the depth counter and the blast vertices sit in
 * one shared BombResources, and a bomb stays undrawn until LoadBombResources has supplied its
 * model. The free functions near the end work on the manager's whole bomb list.
 */
#include "game/play/bombs/Bomb.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/core/NameHash.h"
#include "engine/models/Model.h"
#include "engine/models/ModelLoader.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/ImmediateVertex.h"
#include "engine/render/MatrixManager.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/entities/EntityManager.h"
#include "game/play/particles/ParticleManager.h"
#include "game/play/services/GameCues.h"
#include "game/play/services/PlayServices.h"
#include "game/play/slicing/Scoring.h"
#include "game/play/waves/WaveManager.h"
#include "game/shared/GameGlobals.h"
#include "game/shared/GameQueries.h"
#include "game/shared/LocalisedTexture.h"
#include "game/ui/buttons/MenuButton.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Index 1 of models and smokeNames serves bombs whose m_arcade is 1, index 0 all other bombs.
struct BombResources {
    std::array<Brimsel::SmartPtr<Brimsel::Model>, 2> models;
    std::array<std::uint32_t, 2> smokeNames = {0, 0};
    Brimsel::SmartPtr<Brimsel::Texture> explosion;
    Brimsel::SmartPtr<Brimsel::Texture> minusTen;
    float depthCounter = -10.0f;
    // Set by the first throw cue and cleared when a bomb is next rendered, so bombs thrown in the
    // same frame sound once.
    bool throwSoundPlayed = false;
    bool loaded = false;
    // Six vertices a blast: two triangles, drawn as a plain list without indices.
    std::array<ImmediateVertex, kBlastBatchCapacity * 6> batch{};
    int blasts = 0;
};

BombResources& Resources()
{
    static BombResources resources;
    return resources;
}

Vector3 Plus(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector3 Scaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// The rotation is passed as a member pointer because RotateX, RotateY and RotateZ share one
// signature, sine before cosine.
void RotateBy(Matrix44& m, void (Matrix44::*rotate)(float, float), float degrees)
{
    const Angle16 a = Angle16FromDegrees(degrees);
    (m.*rotate)(SinAngle16(a), CosAngle16(a));
}

}  // namespace

Bomb::~Bomb()
{
    // Release may have run already. It nulls the emitter and button pointers, so those parts do
    // nothing the second time.
    Bomb::Release();
    m_hitHandler.Clear();
}

void Bomb::Init(int, int, const float* scale)
{
    const float s = scale != nullptr ? *scale : 1.0f;
    // MarkAllBombsHit drops the shape, so a reused bomb may need a new one. The radius is written
    // every time because Update shrinks it to 0.01 after an explosion.
    if (!m_shape || m_shape->GetType() != kColSphere)
        m_shape = std::make_unique<ColSphere>();
    m_shape->m_origin = {m_position.x, m_position.y, 0.0f};
    static_cast<ColSphere&>(*m_shape).m_radius = g_globals.bombCollision * 0.5f * s;
    BombResources& resources = Resources();
    // The first bomb loads this texture, not LoadBombResources, and after an unload the next Init
    // brings it back the same way.
    if (!resources.explosion)
        resources.explosion = LoadLocalisedTexture("bomb_explode.tex");
    m_timeScale = 1.0f;
    m_arcade = 0;
    m_flags &= ~std::uint32_t{kEntityDead};
    m_blastTimer = 0.6f;
    m_scattered = false;
    m_flies = true;
    m_exploded = false;
    GameRandom& random = WaveManager::GetInstance().random;
    // The added 1 keeps a draw of 0 from leaving the bomb without spin.
    m_spinRate[0] = static_cast<std::uint16_t>(1 + random.NextInt(7));
    m_spinAngle[0] = static_cast<std::uint16_t>(random.NextInt(359));
    m_spinRate[1] = static_cast<std::uint16_t>(1 + random.NextInt(7));
    m_spinAngle[1] = static_cast<std::uint16_t>(random.NextInt(359));
    m_harmless = false;
    m_smokeEmitter = nullptr;
    m_menuButton = nullptr;
    const float size = g_globals.bombSize * 0.01f * s;
    m_scale = {size, size, size};
    m_baseScale = m_scale;
    m_throwDelay = 0.0f;
    m_acceleration = {0.0f, -12.0f, 0.0f};
    // Gives successive bombs different depths so that overlapping ones do not cut into each other.
    // The values run -60, -110 and so on to -360; the next step would be -410, which wraps to -10,
    // and the cycle of eight repeats.
    resources.depthCounter -= 50.0f;
    if (resources.depthCounter < -400.0f)
        resources.depthCounter = -10.0f;
    m_depthOffset = resources.depthCounter;
}

void Bomb::HitFromLeft()
{
    Vector3 cut{1.0f, 0.0f, 0.0f};
    OnHit(nullptr, 0, 0, &cut);
}

void Bomb::ForgetMenuButton()
{
    // The button is told before the pointer is cleared. With the pointer null, a Release that
    // follows Remove does not tell it twice.
    if (m_menuButton != nullptr)
        m_menuButton->OnEntityGone(this);
    m_menuButton = nullptr;
}

void Bomb::Release()
{
    if (m_smokeEmitter != nullptr)
        ParticleManager::GetInstance().ReleaseEmitter(m_smokeEmitter);
    m_smokeEmitter = nullptr;
    ForgetMenuButton();
    Entity::Release();
}

void Bomb::Remove()
{
    m_flags |= kEntityDead;
    ForgetMenuButton();
    if (m_smokeEmitter != nullptr)
        ParticleManager::GetInstance().ReleaseEmitter(m_smokeEmitter);
    m_smokeEmitter = nullptr;
}

// Call this after Init, which would undo the harmless flag, the button and the spin set here. The
// bomb then turns 2 degrees per update about y and stays tilted at 45 degrees about z.
void Bomb::SetMenuHitDelegate(Brimsel::Delegate0<void> handler, MenuButton* owner)
{
    m_harmless = true;
    m_hitHandler = handler;
    m_menuButton = owner;
    m_spinRate = {2, 0};
    m_spinAngle = {0, 45};
}

// Does not remove the bomb itself. It puts the bomb a full screen height below the centre, past
// the -0.75 limit, so the bounds test in the same Update removes it.
void Bomb::Cancel()
{
    m_throwDelay = 0.0f;
    m_position.y = -GetVirtualScreenHeight();
    m_velocity = {0.0f, -1.0f, 0.0f};
}

// Turns the bomb factor into a whole number of bombs, this one included, with the fraction as a
// chance of one more. A factor of 2.25 gives n = 2, and a draw below 25 out of 100 makes it 3, so
// two extra bombs are asked for. A factor of 0.3 keeps this bomb about 30 times in 100 and cancels
// it otherwise.
bool Bomb::Throw()
{
    const float m = GetWaveService().GetBombFactor();
    int n = static_cast<int>(m);
    // The 0.01 margin keeps rounding noise on a whole factor from causing a draw.
    if (static_cast<float>(n) + 0.01f < m) {
        const auto r = static_cast<float>(WaveManager::GetInstance().random.NextInt(100));
        if (r < (m - static_cast<float>(n)) * 100.0f)
            ++n;
    }
    if (n <= 0) {
        Cancel();
        return false;
    }
    // Every bomb a throw adds takes a throw of its own, so a factor above 2
    // would breed bombs without end: the listed bombs are kept to the limit.
    const int listed = static_cast<int>(EntityManager::GetInstance().CountOfType(kEntityBomb));
    // With n = 3 and 29 bombs listed this is min(2, 1) = 1. At or above the limit it is zero or
    // negative and nothing is spawned.
    const int extra = std::min(n - 1, kBombLimit - listed);
    if (extra > 0)
        GetWaveService().SpawnBombs(extra);
    return true;
}

// Velocity is in units per 1/60 s step while acceleration is per second, so velocity grows by
// dtScaled and position by steps. With m_flies off the bomb keeps its velocity but feels no
// acceleration.
void Bomb::Fly(float dtScaled, float steps)
{
    if (m_flies) {
        m_velocity = Plus(m_velocity, Scaled(m_acceleration, dtScaled));
        const bool alongY =
            (m_acceleration.y < 0.0f && m_velocity.y < 0.0f) || (m_acceleration.y > 0.0f && m_velocity.y > 0.0f);
        const bool alongX =
            (m_acceleration.x < 0.0f && m_velocity.x < 0.0f) || (m_acceleration.x > 0.0f && m_velocity.x > 0.0f);
        // Once the bomb moves the way it is being pulled, the pull itself grows by 0.4 per step,
        // 12 to 12.4 after the first, so it falls faster than it rose. Zero acceleration fails
        // both tests, so a zero vector is never normalised.
        if (alongY || alongX) {
            Vector3 unit = m_acceleration;
            const float length = unit.Normalize();
            m_acceleration = Scaled(unit, length + 2.0f * 0.2f * steps);
        }
    }
    m_position = Plus(m_position, Scaled(m_velocity, steps));
    // Spin advances by a fixed amount per call whatever the time step, so this test is what holds
    // it still when no time passes.
    if (dtScaled > 0.0f) {
        m_spinAngle[0] = static_cast<std::uint16_t>(m_spinAngle[0] + m_spinRate[0]);
        m_spinAngle[1] = static_cast<std::uint16_t>(m_spinAngle[1] + m_spinRate[1]);
    }
    if (m_shape)
        m_shape->m_origin = {m_position.x, m_position.y, 0.0f};
}

void Bomb::Update(float dt)
{
    const float dtScaled = dt * m_timeScale;
    const float steps = dtScaled / (1.0f / 60.0f);
    const float h = GetVirtualScreenHeight();
    const float w = GetVirtualScreenWidth();
    // An exploded bomb that is not harmless stays where it was hit. The first ray comes after the
    // 0.6 s set in Init and another about every 0.05 s, timed by the frame time and not by
    // m_timeScale.
    if (m_exploded && !m_harmless) {
        m_blastTimer -= g_globals.frameTime;
        if (m_blastTimer < 0.0f) {
            if (Brimsel::Entity* blast = EntityManager::GetInstance().Create(kEntityBlast)) {
                blast->m_position = m_position;
                blast->Init(0, 0, nullptr);
            }
            m_blastTimer = 0.05f;
        }
        if (m_shape) {
            // Moves the shape far away and makes it tiny, so a slash over the picture no longer
            // meets it. m_position is left alone, since the rays start there.
            m_shape->m_origin = {1000.0f, 1000.0f, 0.0f};
            static_cast<ColSphere&>(*m_shape).m_radius = 0.01f;
        }
    } else if (m_exploded) {
        Fly(dtScaled, steps);
    } else {
        if (m_throwDelay > 0.0f) {
            bool cancelled = false;
            // A bomb still waiting when the countdown runs or a menu opens is dropped. Cancel
            // zeroes the delay, so the code below falls through to the flight and the bounds test.
            if (g_globals.bombCountdown > 0.0f || g_globals.menuMode) {
                Cancel();
                cancelled = true;
            }
            const float old = m_throwDelay;
            if (!g_globals.paused)
                m_throwDelay -= g_globals.frameTime;
            BombResources& resources = Resources();
            // Fires on the one update that crosses 0.2 s, so the sound leads the throw. A bomb
            // given a delay of 0.2 s or less makes no throw sound.
            if (old > 0.2f && m_throwDelay <= 0.2f && !resources.throwSoundPlayed && !g_globals.menuMode) {
                PlayGameCue("Throw-bomb");
                resources.throwSoundPlayed = true;
            }
            // A waiting bomb stops here: it does not move, is not tested against the bounds and
            // gets no smoke.
            if (m_throwDelay > 0.0f)
                return;
            // A cancelled bomb leaves play; it throws no more bombs.
            if (!cancelled)
                Throw();
        }
        Fly(dtScaled, steps);
    }
    // The screen edge lies at 0.5 of each size from the centre, so a bomb may go a quarter screen
    // beyond it. On a width of 480 the edge is at 240 and removal at 360.
    if (m_position.y <= -0.75f * h || m_position.y >= 0.75f * h || m_position.x <= -0.75f * w ||
        m_position.x >= 0.75f * w) {
        Remove();
        return;
    }
    if (m_smokeEmitter == nullptr) {
        const std::uint32_t smoke = Resources().smokeNames[m_arcade == 1 ? 1 : 0];
        m_smokeEmitter = ParticleManager::GetInstance().CreateEmitter(smoke);
        if (m_smokeEmitter != nullptr) {
            // The emitter is given the address of this bomb's pointer, so it must be handed back
            // before the bomb is destroyed. Release and Remove both do that.
            m_smokeEmitter->owner = &m_smokeEmitter;
            m_smokeEmitter->position = m_position;
        }
    }
}

void Bomb::PostUpdate(float)
{
    if (m_smokeEmitter == nullptr)
        return;
    // Angle16 has about 182 units to a degree. At 90 degrees this is -16380, which puts the smoke
    // to the left of the bomb; at 0 it sits straight above. The radius of 90 times the scale keeps
    // it on the same spot of the model as that turns.
    const auto theta = static_cast<Angle16>(-182 * static_cast<int>(m_spinAngle[1]));
    const float r = m_scale.x * 0.9f * 100.0f;
    m_smokeEmitter->position = Plus(m_position, {r * SinAngle16(theta), r * CosAngle16(theta), 5.0f});
    m_smokeEmitter->rotationCos = CosAngle16(theta);
    m_smokeEmitter->rotationSin = -SinAngle16(theta);
}

void Bomb::Render()
{
    BombResources& resources = Resources();
    // Cleared before the early return, so a bomb that is still waiting also allows the next throw
    // cue.
    resources.throwSoundPlayed = false;
    const auto& model = resources.models[m_arcade == 1 ? 1 : 0];
    if (m_throwDelay > 0.0f || !model)
        return;
    Matrix44 world = Matrix44::FromScale(m_scale);
    // The fixed turn about x comes first, then the two spins. The position is written in after
    // them, so the bomb turns about its own centre.
    RotateBy(world, &Matrix44::RotateX, 270.0f);
    RotateBy(world, &Matrix44::RotateY, static_cast<float>(m_spinAngle[0]));
    RotateBy(world, &Matrix44::RotateZ, static_cast<float>(m_spinAngle[1]));
    world.m[3][0] += m_position.x;
    world.m[3][1] += m_position.y;
    world.m[3][2] += m_position.z + m_depthOffset;
    Brimsel::RenderDepthSorted(model, world);
}

bool Bomb::OnHit(Brimsel::Entity* by, int, int, Vector3*)
{
    if (m_scattered)
        return false;
    // Comes before the test for a null hitter, so HitFromLeft, which passes null, still runs a
    // menu bomb's handler. The handler runs before m_exploded is set.
    if (m_harmless) {
        if (m_menuButton == nullptr || m_menuButton->m_scatterOnSlice)
            GetRoundFlowService().ScatterFruitAndBombs();
        m_hitHandler.Invoke();
        m_exploded = true;
        return false;
    }
    // A hit without a hitter explodes the bomb but costs no points and does not report BombHit.
    if (by == nullptr) {
        m_exploded = true;
        return false;
    }
    if (g_globals.gameMode == GameMode::ARCADE) {
        static const std::uint32_t bombsHit = HashNameLower("bombs_hit");
        RaisePrimaryStat("bombs_hit", bombsHit, 1);
        GetWaveService().ResetBlitz();
        // Set along with m_exploded below, this makes Update fly the bomb on instead of creating
        // rays.
        m_harmless = true;
        GetRoundFlowService().StartBombFlash(m_position.x, m_position.y, m_position.z);
        if (g_globals.camera != nullptr)
            g_globals.camera->Shake(m_position.x, m_position.y, m_position.z, 2.0f, 3.0f);
        AddScore(-10, 0, false, false);
        GetPowerService().CancelTimedPowers();
        PopupService& popups = GetPopupService();
        // The popup is optional: if none can be had, the 10 points are still gone.
        if (MissControl* popup = popups.AcquirePopup()) {
            popups.ShowPopupAt(popup, m_position, 0, Resources().minusTen);
            popups.SetLayerMask(popup, 512);
        }
        m_exploded = true;
        return false;
    }
    // Leaves m_exploded unset, so an ordinary bomb cut in menu mode carries on as if untouched.
    if (g_globals.menuMode)
        return false;
    GetRoundFlowService().BombHit(m_position.x, m_position.y, m_position.z);
    m_exploded = true;
    return false;
}

void BombBlast::Init(int, int, const float*)
{
    m_time = 0.0f;
    // A whole number of degrees times 182. The 0x3FFC added below is 16380, or 90 times 182, so
    // the second unit vector stands at a right angle to the first.
    m_angle = static_cast<Angle16>(static_cast<int>(GlobalRandom.NextFloat(360.0f)) * 182);
    // Half length, because the quad reaches this far to both sides of its middle line. The full
    // width of the far end then equals m_scale.x.
    m_unitA = {CosAngle16(m_angle) * 0.5f, SinAngle16(m_angle) * 0.5f, 0.0f};
    const auto b = static_cast<Angle16>(m_angle + 0x3FFC);
    m_unitB = {CosAngle16(b), SinAngle16(b), 0.0f};
    m_flags &= ~std::uint32_t{kEntityReserve};
    m_axisA = m_unitA;
    m_axisB = m_unitB;
    m_scale = {5.0f, 50.0f, 1.0f};
}

void BombBlast::Update(float)
{
    const float f = g_globals.frameTime;
    m_time += f;
    // The ray widens by 100 units a second and lengthens by 2500. After 1 s the scale is 105 by
    // 2550, so the far end is 105 wide and the near end, at a quarter of that, about 26.
    m_scale.x += f * 100.0f;
    m_axisA = Scaled(m_unitA, m_scale.x);
    m_scale.y += f * 2500.0f;
    m_axisB = Scaled(m_unitB, m_scale.y);
    if (m_time > 3.0f)
        m_flags |= kEntityDead;
}

void BombBlast::DrawQuad()
{
    // Blasts past the 512th are left out of the frame, since the batch is a fixed array.
    BombResources& resources = Resources();
    if (resources.blasts >= kBlastBatchCapacity)
        return;
    auto at = [this](const Vector3& offset) {
        return ImmediateVertex{
            m_position.x + offset.x, m_position.y + offset.y, 0.0f, 0.0f, 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    };
    ImmediateVertex* v = &resources.batch[static_cast<std::size_t>(resources.blasts) * 6];
    // A wedge that is narrow at the bomb: v[0] and v[1] are the far corners, v[2] and v[5] the
    // near ones. The second triangle reuses v[2] and v[1], the shared diagonal.
    v[0] = at(Plus(m_axisB, m_axisA));
    v[0].u = 1.0f;
    v[1] = at(Plus(m_axisB, Scaled(m_axisA, -1.0f)));
    v[2] = at(Scaled(m_axisA, 0.25f));
    v[2].u = 1.0f;
    v[2].v = 1.0f;
    v[3] = v[2];
    v[4] = v[1];
    v[5] = at(Scaled(m_axisA, -0.25f));
    v[5].v = 1.0f;
    ++resources.blasts;
}

void RemovePendingBombs()
{
    const auto& bombs = EntityManager::GetInstance().GetList(kEntityBomb);
    // The size is read again on each pass because Remove calls out to a menu button.
    for (std::size_t i = 0; i < bombs.size(); ++i) {
        auto* bomb = static_cast<Bomb*>(bombs[i]);
        if (!bomb->m_exploded && bomb->m_throwDelay > 0.0f)
            bomb->Remove();
    }
}

void MarkAllBombsHit()
{
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBomb)) {
        auto* bomb = static_cast<Bomb*>(entity);
        // Both flags are needed: m_exploded alone would make Update stop the bomb and send out
        // rays. Fly and Update test m_shape before using it, so dropping it here is allowed.
        bomb->m_exploded = true;
        bomb->m_harmless = true;
        bomb->m_shape.reset();
    }
}

void StopAllBombs()
{
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBomb)) {
        auto* bomb = static_cast<Bomb*>(entity);
        bomb->m_velocity = Vector3{};
        bomb->m_acceleration = Vector3{};
    }
}

// With byKind false, kind is ignored and the bombs still waiting to be thrown are counted. With it
// true, -1 stands for m_arcade of 0 or below: for bombs of 0, 0 and 1, kind -1 gives 2 and kind 1
// gives 1.
int CountBombs(int kind, bool byKind)
{
    int count = 0;
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBomb)) {
        const auto* bomb = static_cast<const Bomb*>(entity);
        if (byKind)
            count += (kind == -1 ? bomb->m_arcade <= 0 : bomb->m_arcade == kind) ? 1 : 0;
        else
            count += (!bomb->m_exploded && bomb->m_throwDelay > 0.0f) ? 1 : 0;
    }
    return count;
}

// Measured up from the bottom edge: on a screen 320 high, a bomb at y = 60 gives 220. Harmless
// bombs are passed over, and -10000 means that no other was found.
float HighestBombHeight()
{
    float highest = -10000.0f;
    const float half = GetVirtualScreenHeight() / 2.0f;
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBomb)) {
        const auto* bomb = static_cast<const Bomb*>(entity);
        if (!bomb->m_harmless)
            highest = std::max(highest, bomb->m_position.y + half);
    }
    return highest;
}

void DrawBombBlasts()
{
    BombResources& resources = Resources();
    // Reset before the early return, so GetDrawnBlastCount gives 0 when the texture is not there.
    resources.blasts = 0;
    if (!resources.explosion)
        return;
    resources.explosion->Bind();
    for (Brimsel::Entity* entity : EntityManager::GetInstance().GetList(kEntityBlast))
        static_cast<BombBlast*>(entity)->DrawQuad();
    resources.explosion->Unbind();
    resources.explosion->Bind();
    // The batch already holds world positions, so a matrix left by earlier drawing would shift the
    // rays.
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::Apply(true);
    if (resources.blasts > 0)
        DrawTriangleList(resources.batch.data(), resources.blasts * 6, nullptr);
    resources.explosion->Unbind();
}

int GetDrawnBlastCount() { return Resources().blasts; }

void LoadBombResources()
{
    BombResources& resources = Resources();
    if (resources.loaded)
        return;
    // Set before loading, so a model that fails to load is not tried again until an unload; Render
    // skips a bomb without a model.
    resources.loaded = true;
    resources.models[0] = Brimsel::LoadModel("models/Fruit/Bomb.mmd");
    resources.smokeNames[0] = HashNameLower("bomb_smoke");
    resources.models[1] = Brimsel::LoadModel("models/Fruit/Bomb_purple.mmd");
    resources.minusTen = LoadLocalisedTexture("minus_10.tex");
    resources.smokeNames[1] = HashNameLower("purple_bomb_smoke");
}

void UnloadBombResources()
{
    BombResources& resources = Resources();
    for (auto& model : resources.models)
        model = Brimsel::SmartPtr<Brimsel::Model>();
    resources.explosion = Brimsel::SmartPtr<Brimsel::Texture>();
    resources.minusTen = Brimsel::SmartPtr<Brimsel::Texture>();
    resources.loaded = false;
}
