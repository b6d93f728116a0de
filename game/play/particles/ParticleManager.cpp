/*
 * Runs effects in two stages that share one particle pool. UpdateEmitters moves emitter time on
 * and has EmitParticle take slots from the free list, fill them with draws between the template's
 * limits and link them into that template's live list. Render walks those lists, lets StepParticle
 * age and move the particles, gives finished slots back and draws the rest as quads, so particles
 * age only when their pass is rendered. The lists are linked by slot index, with 0 as the end.
 * Emitters point into the definitions, so replacing these releases all emitters first.
 */
#include "game/play/particles/ParticleManager.h"

#include "engine/core/Angle16.h"
#include "engine/core/GameRandom.h"
#include "engine/core/ScalarMath.h"
#include "engine/render/BlendState.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "engine/resources/TextureCache.h"
#include "game/shared/DataProblemLog.h"
#include "game/shared/GameQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Comes to 65520, slightly short of the 65536 of a 16-bit wrap, in keeping with the 182 units per
// degree used for the other angles here.
constexpr float kTurn = 360.0f * 182.0f;  // Angle16 units per turn, as degrees x 182
constexpr std::size_t kVerticesPerParticle = 6;

float Draw(float min, float max) { return min + GlobalRandom.NextFloat(1.0f) * (max - min); }

// min + (max - min) x r / 4096 rounded down, r a 12-bit draw of rand().
// In 64 bits: a spread above 127 overflows 32.
std::int32_t DrawSize(std::int64_t min, std::int64_t max)
{
    // With min 10, max 20 and r 2048 the result is 15. As r stops at 4095, a max above min is
    // itself not reached: r 4095 gives 19 here.
    const std::int64_t r = std::rand() & 0xFFF;
    return static_cast<std::int32_t>((min * 4096 + (((max - min) * 4096 * r + 2048) >> 12)) >> 12);
}

std::uint16_t ScaledSize(std::int32_t size, float scale)
{
    // Clamped before the narrowing cast, which would otherwise wrap: -1 would turn into 65535.
    return static_cast<std::uint16_t>(
        std::clamp<std::int32_t>(TruncateToInt32(static_cast<float>(size) * scale), 0, 0xFFFF));
}

float Between(float a, float b, float f) { return a + f * (b - a); }

// Start, middle, end over the life: the first half runs start to middle,
// the second middle to end.
float ThreeStage(float start, float middle, float end, float f)
{
    // With stages 0, 10 and 4, f 0.25 gives 5 and f 0.75 gives 7.
    return f < 0.5f ? Between(start, middle, 2.0f * f) : Between(middle, end, 2.0f * f - 1.0f);
}

std::uint32_t Channel(float value) { return static_cast<std::uint32_t>(std::clamp(TruncateToInt32(value), 0, 255)); }

// A cell of the grid the template snaps its particles to.
float SnapToGrid(float value, float lock, float extent)
{
    if (!(lock > 0.0f))
        return value;
    // Cells are counted from -extent and the nearest one wins: value 5, lock 16 and extent 100
    // give 105 / 16 + 0.5 = 7.06, so cell 7, which lies at 12.
    return static_cast<float>(TruncateToInt32((value + extent) / lock + 0.5f)) * lock - extent;
}

bool EmitsForever(const EmitterTemplate& effect)
{
    return std::any_of(effect.sets.begin(), effect.sets.end(),
                       [](const ParticleSet& set) { return set.stop <= 0.0f && set.perSec > 0.0f; });
}

}  // namespace

ParticleManager& ParticleManager::GetInstance()
{
    static ParticleManager manager;
    return manager;
}

ParticleManager::ParticleManager() { BuildPools(); }

ParticleManager::~ParticleManager() { Shutdown(); }

void ParticleManager::BuildPools()
{
    // Slot 0 is left out because index 0 ends a list. The chain runs 1, 2 and so on to 1023, whose
    // next is 0.
    for (std::size_t i = 1; i < kParticleSlots; ++i) {
        m_particles[i] = Particle{};
        m_particles[i].next = static_cast<std::uint16_t>(i + 1 < kParticleSlots ? i + 1 : 0);
    }
    m_freeHead = 1;
    // The live heads would otherwise still name slots that are now on the free list.
    for (ParticleTemplate& t : m_definitions.templates)
        t.liveHead = 0;
    m_freeEmitterCount = 0;
    for (ParticleEmitter& emitter : m_emitters)
        m_freeEmitters[m_freeEmitterCount++] = &emitter;
    m_activeEmitters = nullptr;
    // Room for one template holding the whole pool. AppendQuad writes without a bounds check and
    // relies on this size.
    m_vertices.resize(kParticleSlots * kVerticesPerParticle);
}

void ParticleManager::LoadDefinitions()
{
    ParticleDefinitions definitions;
    definitions.Load();
    SetDefinitions(std::move(definitions));
}

void ParticleManager::SetDefinitions(ParticleDefinitions definitions)
{
    // Must come before the move: active emitters point at effects inside the old definitions.
    ReleaseAll();
    m_definitions = std::move(definitions);
    m_textures.assign(m_definitions.templates.size(), nullptr);
    for (std::size_t i = 0; i < m_definitions.templates.size(); ++i) {
        ParticleTemplate& t = m_definitions.templates[i];
        // ReleaseAll cleared the heads of the old templates only, so the new ones are cleared
        // here.
        t.liveHead = 0;
        if (t.textureFile.empty())
            continue;
        m_textures[i] = TextureCache::Instance().GetTexture(t.textureFile.c_str());
        if (!m_textures[i]) {
            LogDataProblem("particles/particles.xml", "template %zu: no texture \"%s\", drawn untextured", i,
                           t.textureFile.c_str());
            continue;
        }
        // A 128 x 64 texture gives 2, a quad twice as wide as it is high. A height of 0 would
        // divide by zero, so the template then keeps the aspect it came with.
        if (m_textures[i]->height > 0)
            t.aspect = static_cast<float>(m_textures[i]->width) / static_cast<float>(m_textures[i]->height);
    }
}

bool ParticleManager::HasEmitterTemplate(std::uint32_t nameHash) const
{
    return m_definitions.HasEmitterTemplate(nameHash);
}

ParticleEmitter* ParticleManager::CreateEmitter(std::uint32_t nameHash)
{
    // One slot is held back, so at most 119 of the 120 emitters are active at once.
    if (m_freeEmitterCount < 2)
        return nullptr;
    const EmitterTemplate* effect = m_definitions.FindEmitter(nameHash);
    if (effect == nullptr)
        return nullptr;
    // The slot is taken only after the effect was found, so an unknown name uses none up. The
    // reset below wipes what the previous user of the slot left.
    ParticleEmitter* emitter = m_freeEmitters[--m_freeEmitterCount];
    *emitter = ParticleEmitter{};
    emitter->effect = effect;
    emitter->next = m_activeEmitters;
    m_activeEmitters = emitter;
    return emitter;
}

void ParticleManager::ReturnEmitter(ParticleEmitter* emitter)
{
    // The owner may have pointed its variable at another emitter since, and that one must not be
    // cleared.
    if (emitter->owner != nullptr && *emitter->owner == emitter)
        *emitter->owner = nullptr;
    emitter->owner = nullptr;
    // Only the links are reset. Particles still in flight go on reading timeScale, runsWhilePaused
    // and, for local ones, position from this slot.
    emitter->next = nullptr;
    if (m_freeEmitterCount < kEmitterSlots)
        m_freeEmitters[m_freeEmitterCount++] = emitter;
}

int ParticleManager::ReleaseEmitter(ParticleEmitter* emitter)
{
    // Walking by the address of each link lets the head be unlinked like any other entry. A null
    // or inactive emitter matches nothing, so a slot already returned is not pushed onto the free
    // stack a second time.
    for (ParticleEmitter** link = &m_activeEmitters; *link != nullptr; link = &(*link)->next) {
        if (*link == emitter) {
            *link = emitter->next;
            ReturnEmitter(emitter);
            break;
        }
    }
    return 0;
}

void ParticleManager::ReleaseAll()
{
    while (m_activeEmitters != nullptr) {
        ParticleEmitter* emitter = m_activeEmitters;
        // The head moves on first, because ReturnEmitter clears next.
        m_activeEmitters = emitter->next;
        ReturnEmitter(emitter);
    }
    // Owners have been told by now. This puts all particles back on the free list at once, without
    // walking the live lists.
    BuildPools();
}

void ParticleManager::Shutdown()
{
    m_textures.clear();
    ReleaseAll();
    m_definitions = ParticleDefinitions();
    m_pushRadius = 0.0f;
    m_pushCentre = Vector3{};
}

void ParticleManager::SetPush(const Vector3& centre, float radius)
{
    // Stays in force until the next call or Shutdown; ReleaseAll leaves it alone.
    m_pushCentre = centre;
    m_pushRadius = radius;
}

void ParticleManager::UpdateEmitters(float dt, bool paused)
{
    for (ParticleEmitter** link = &m_activeEmitters; *link != nullptr;) {
        ParticleEmitter* emitter = *link;
        if (emitter->enabled != 0 && emitter->rate != 0.0f && (!paused || emitter->runsWhilePaused != 0))
            UpdateEmitter(*emitter, dt);
        const EmitterTemplate& effect = *emitter->effect;
        // A positive life ends the emitter once its time gets there. With a life of 0 it goes at
        // the end of its first update, unless a set emits without a stop; then it stays until
        // released. An emitter that is disabled or held by the pause gains no time, so a positive
        // life does not run out meanwhile.
        const bool over = emitter->time >= effect.life && (effect.life > 0.0f || !EmitsForever(effect));
        if (over) {
            *link = emitter->next;
            ReturnEmitter(emitter);
        } else {
            // Moves on only past an emitter that stays. After an unlink the same link already
            // names the next one.
            link = &emitter->next;
        }
    }
}

void ParticleManager::UpdateEmitter(ParticleEmitter& emitter, float dt)
{
    const float d = emitter.timeScale * dt;
    const float t0 = emitter.time;
    // timeScale slows the emitter and its particles alike, rate only the emitter: dt 0.1,
    // timeScale 0.5 and rate 2 add 0.1 here, while the particles age by 0.05.
    const float t1 = t0 + emitter.rate * d;
    for (const ParticleSet& set : emitter.effect->sets) {
        // The number due is the difference of two truncated running totals, so fractions carry
        // over between frames. At 10 per second, going from 0.25 to 0.35 gives 3 - 2 = 1 particle.
        // A stop of 0 leaves the set open-ended.
        if (set.start <= t0 && (set.stop == 0.0f || t0 <= set.stop)) {
            // In 64 bits: a hostile rate must not overflow the difference.
            const std::int64_t after = TruncateToInt32((t1 - set.start) * set.perSec);
            const std::int64_t before = TruncateToInt32((t0 - set.start) * set.perSec);
            EmitParticles(emitter, set, after - before);
        }
        // The opening burst. The interval includes t0 but not t1, so a start that falls on the
        // border of two steps fires in the second one only.
        if (t0 <= set.start && set.start < t1)
            EmitParticles(emitter, set, set.init);
    }
    // Stored after the loop so that all sets see the same interval. The move comes last too, so
    // this step's particles are born where the emitter stood before it.
    emitter.time = t1;
    Vector3::Add(emitter.position, emitter.position, emitter.velocity);
}

void ParticleManager::EmitParticles(ParticleEmitter& emitter, const ParticleSet& set, std::int64_t count)
{
    // More than the pool holds would only find it full.
    count = std::min<std::int64_t>(count, kParticleSlots);
    // A count of 0 or less emits nothing, and an empty pool drops the rest of the burst.
    for (std::int64_t i = 0; i < count && m_freeHead != 0; ++i)
        EmitParticle(emitter, set);
}

void ParticleManager::EmitParticle(ParticleEmitter& emitter, const ParticleSet& set)
{
    if (m_freeHead == 0)
        return;
    ParticleTemplate& t = m_definitions.templates[set.templateIndex];
    const std::uint16_t index = m_freeHead;
    Particle& p = m_particles[index];
    // The next free slot must be read before the reset below wipes the link.
    m_freeHead = p.next;
    p = Particle{};
    p.next = t.liveHead;
    t.liveHead = index;
    p.emitter = &emitter;
    p.sideways = emitter.sideways;

    p.life = t.life;
    p.remaining = t.life;
    // Life 2 with lifeScale 0.25 ends at 1.5 remaining, after 0.5 seconds. Colours and sizes are
    // still spread over the full life, so such a particle shows only their first quarter.
    p.remainingAtDeath = t.life * (1.0f - emitter.lifeScale);
    // A local particle's position is an offset from its emitter, which AppendQuad adds when
    // drawing. Others take the emitter's position once, here, and do not follow it.
    if (t.system != kParticleLocal)
        p.position = emitter.position;

    // One draw serves all three axes, so gravity lies on the line between the two limits. The
    // velocity below draws each axis on its own.
    const float g = GlobalRandom.NextFloat(1.0f);
    p.gravity = {Between(t.gravity.x, t.gravityMax.x, g), Between(t.gravity.y, t.gravityMax.y, g),
                 Between(t.gravity.z, t.gravityMax.z, g)};

    Vector3 v;
    v.x = Draw(set.velocityMin.x, set.velocityMax.x) * emitter.velocityScale;
    v.y = Draw(set.velocityMin.y, set.velocityMax.y) * emitter.velocityScale;
    v.z = Draw(set.velocityMin.z, set.velocityMax.z) * emitter.velocityScale;
    // Both results need the unturned x and y, hence the temporaries. With cos 0 and sin 1 a
    // velocity of (1, 0) becomes (0, -1).
    const float turnedX = v.x * emitter.rotationCos + v.y * emitter.rotationSin;
    const float turnedY = v.y * emitter.rotationCos - v.x * emitter.rotationSin;
    v.x = turnedX;
    v.y = turnedY;
    if (emitter.sideways != 0) {
        std::swap(v.x, v.y);
        std::swap(p.gravity.x, p.gravity.y);
        Vector3::Scale(p.gravity, p.gravity, emitter.velocityScale);
    }
    // Speeds are cut to whole numbers and then halved: 7.9 becomes 3.5, and anything below 1
    // becomes 0.
    p.velocity = {static_cast<float>(TruncateToInt32(v.x)) * 0.5f, static_cast<float>(TruncateToInt32(v.y)) * 0.5f,
                  static_cast<float>(TruncateToInt32(v.z)) * 0.5f};

    std::int32_t angle = TruncateToInt32(Draw(static_cast<float>(t.angleMin), static_cast<float>(t.angleMax)) * 182.0f);
    // 0x4000 is a quarter turn. The side is judged by the birth position, before the vortex case
    // below shifts it.
    if (emitter.sideways != 0)
        angle += p.position.x > 0.0f ? -0x4000 : 0x4000;
    // A vortex particle starts back along its path, so that at constant velocity it reaches its
    // birth point as its life ends: speed 3 and life 2 put it 6 units away. This needs the final
    // velocity.
    if (t.type == kParticleVortex)
        Vector3::Subtract(p.position, p.position,
                          Vector3{p.velocity.x * t.life, p.velocity.y * t.life, p.velocity.z * t.life});

    p.sizeStart = ScaledSize(DrawSize(t.sizeStartMin, t.sizeStartMax), emitter.sizeScale);
    p.sizeMiddle = ScaledSize(DrawSize(t.sizeMidMin, t.sizeMidMax), emitter.sizeScale);
    p.sizeEnd = ScaledSize(DrawSize(t.sizeEndMin, t.sizeEndMax), emitter.sizeScale);
    // Turns the sprite along its velocity at birth; later changes of direction do not alter the
    // angle. x is passed first because angle 0 points up, as in AppendQuad.
    if (t.type == kParticleDirection)
        angle += Atan2ToAngle16(p.velocity.x, p.velocity.y);
    p.angle = static_cast<std::uint16_t>(angle & 0xFFFF);

    // The order red, green, blue, alpha must match kShift in AppendQuad.
    const std::array<std::uint8_t ParticleColour::*, 4> channels = {&ParticleColour::red, &ParticleColour::green,
                                                                    &ParticleColour::blue, &ParticleColour::alpha};
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const auto channel = channels[c];
        const float start = Draw(t.colourStartMin.*channel, t.colourStartMax.*channel);
        const float middle = Draw(t.colourMidMin.*channel, t.colourMidMax.*channel);
        const float end = Draw(t.colourEndMin.*channel, t.colourEndMax.*channel);
        const auto startByte = static_cast<std::int16_t>(Channel(start));
        const auto middleByte = static_cast<std::int16_t>(Channel(middle));
        p.colourStart[c] = static_cast<std::uint8_t>(startByte);
        // Steps are signed and wider than a byte: from 255 to 55 is -200. AppendQuad adds them
        // back onto the start value.
        p.colourToMiddle[c] = static_cast<std::int16_t>(middleByte - startByte);
        p.colourToEnd[c] = static_cast<std::int16_t>(static_cast<std::int16_t>(Channel(end)) - middleByte);
    }

    // A single draw sets both ends, so a particle near the low limit at the start is equally near
    // it at the end.
    const float spin = GlobalRandom.NextFloat(1.0f);
    p.spinStart = Between(t.spin.startMin, t.spin.startMax, spin);
    p.spinEnd = Between(t.spin.endMin, t.spin.endMax, spin);
    const auto drawCycle = [&](const ParticleRange16& range, std::uint16_t& phase, float& start, float& end) {
        const float r = GlobalRandom.NextFloat(1.0f);
        start = Between(range.startMin, range.startMax, r);
        end = Between(range.endMin, range.endMax, r);
        if (start != 0.0f || end != 0.0f)
            phase = static_cast<std::uint16_t>(GlobalRandom.NextInt(0x10000));
    };
    drawCycle(t.cycleX, p.cycleXPhase, p.cycleXStart, p.cycleXEnd);
    drawCycle(t.cycleY, p.cycleYPhase, p.cycleYStart, p.cycleYEnd);
    p.wobbleStart = Draw(t.rotateStartMin, t.rotateStartMax);
    p.wobbleEnd = Draw(t.rotateEndMin, t.rotateEndMax);
    p.wobbleSpeed = Draw(t.rotateSpeedStartMin, t.rotateSpeedStartMax);
    const float speedEnd = Draw(t.rotateSpeedEndMin, t.rotateSpeedEndMax);
    // Change per second, so the speed runs evenly from start to end: 2 to 6 over a life of 4 gives
    // 1. A life of 0 would divide by zero.
    p.wobbleSpeedChange = t.life > 0.0f ? (speedEnd - p.wobbleSpeed) / t.life : 0.0f;
    p.wobbleOffset = Draw(t.rotateOffsetMin, t.rotateOffsetMax);
}

bool ParticleManager::StepParticle(Particle& p, const ParticleTemplate& t, float dt, bool paused, float& drawnAngle)
{
    // A life of 0 or less has no age to measure: it is over at once.
    if (!(p.life > 0.0f))
        return false;
    const float f = (p.life - p.remaining) / p.life;
    // Set before the pause check, so a paused particle, which is kept and drawn, has an angle too.
    drawnAngle = p.angle;
    const ParticleEmitter& emitter = *p.emitter;
    if (paused && emitter.runsWhilePaused == 0)
        return true;

    const float spin = Between(p.spinStart, p.spinEnd, f);
    // Spin is in turns per second: 0.5 over 0.5 seconds adds 16380 units, a quarter turn. The mask
    // wraps negative and large sums alike.
    p.angle = static_cast<std::uint16_t>(TruncateToInt32(static_cast<float>(p.angle) + dt * spin * kTurn) & 0xFFFF);
    const float elapsed = p.life - p.remaining;
    // The speed summed over the elapsed time, in turns. Speed 1 with change 0.5 gives 2 x (1 +
    // 0.5) = 3 turns after 2 seconds.
    const float phase = elapsed * (p.wobbleSpeed + elapsed * p.wobbleSpeedChange * 0.5f) + p.wobbleOffset;
    const auto phaseAngle = static_cast<Angle16>(TruncateToInt32(phase * 65536.0f) & 0xFFFF);
    // The wobble goes into the drawn angle only. Added to p.angle it would pile up from frame to
    // frame.
    drawnAngle = static_cast<float>(p.angle) + SinAngle16(phaseAngle) * Between(p.wobbleStart, p.wobbleEnd, f) * 182.0f;

    const float h = dt * emitter.timeScale;
    p.remaining -= h;
    const Vector3 friction = {Between(t.frictionStart.x, t.frictionEnd.x, f),
                              Between(t.frictionStart.y, t.frictionEnd.y, f),
                              Between(t.frictionStart.z, t.frictionEnd.z, f)};
    // Friction is a factor per step, not per second, so a long frame takes two steps to slow a
    // particle more like two short frames would: 0.9 leaves 0.81 at h 0.04. There are no more than
    // two steps, however long the frame.
    const int steps = h > 0.025f ? 2 : 1;
    const float step = h / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        p.velocity.x = (p.velocity.x + step * p.gravity.x) * friction.x;
        p.velocity.y = (p.velocity.y + step * p.gravity.y) * friction.y;
        p.velocity.z = (p.velocity.z + step * p.gravity.z) * friction.z;
        // Local particles are skipped because their offsets cannot be compared with the centre.
        // The push scales with the distance as well as with the depth inside the radius, so it is
        // zero at the centre and at the rim and strongest halfway.
        if (i == steps - 1 && m_pushRadius > 0.0f && t.system != kParticleLocal) {
            Vector3 away;
            Vector3::Subtract(away, p.position, m_pushCentre);
            const float distance = away.Length();
            if (distance < m_pushRadius)
                Vector3::Add(p.velocity, p.velocity,
                             Vector3{away.x * (m_pushRadius - distance) * step * 10.0f,
                                     away.y * (m_pushRadius - distance) * step * 10.0f,
                                     away.z * (m_pushRadius - distance) * step * 10.0f});
        }
        p.position.x += p.velocity.x * step;
        p.position.y += p.velocity.y * step;
        p.position.z += p.velocity.z * step;
    }
    return p.remaining > p.remainingAtDeath;
}

void ParticleManager::AppendQuad(const Particle& p, const ParticleTemplate& t, float drawnAngle)
{
    // The division relies on StepParticle having turned away particles whose life is not above 0.
    const float f = (p.life - p.remaining) / p.life;
    std::uint32_t argb = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        const float start = p.colourStart[c];
        const float middle = start + static_cast<float>(p.colourToMiddle[c]);
        const float end = middle + static_cast<float>(p.colourToEnd[c]);
        const std::uint32_t value = Channel(ThreeStage(start, middle, end, f));
        static constexpr int kShift[4] = {16, 8, 0, 24};  // red, green, blue, alpha
        argb |= value << kShift[c];
    }
    const float size = ThreeStage(p.sizeStart, p.sizeMiddle, p.sizeEnd, f);
    const float aspect = t.aspect > 0.0f ? t.aspect : 1.0f;
    // Size is the height; the aspect widens it.
    const float halfWidth = size * aspect * 0.5f;
    const float halfHeight = size * 0.5f;

    Vector3 centre = p.position;
    if (t.system == kParticleLocal)
        Vector3::Add(centre, centre, p.emitter->position);
    // Only the drawn centre snaps, after the emitter's position is added. The stored position
    // keeps moving smoothly.
    if (t.gridLockX > 0.0f)
        centre.x = SnapToGrid(centre.x, t.gridLockX, GetVirtualScreenWidth());
    if (t.gridLockY > 0.0f)
        centre.y = SnapToGrid(centre.y, t.gridLockY, GetVirtualScreenHeight());

    // An angle a turns the texture's up towards (sin a, cos a).
    const auto angle = static_cast<Angle16>(TruncateToInt32(drawnAngle) & 0xFFFF);
    const float s = SinAngle16(angle);
    const float c = CosAngle16(angle);
    ImmediateVertex* out = m_vertices.data() + m_vertexCount;
    m_vertexCount += kVerticesPerParticle;
    const auto corner = [&](float cx, float cy, float u, float v) {
        ImmediateVertex& vertex = *out++;
        vertex.x = centre.x + cx * c + cy * s;
        // At a quarter turn s is 1 and c is 0, so the top edge points to the right.
        vertex.y = centre.y - cx * s + cy * c;
        vertex.z = centre.z;
        vertex.nx = 0.0f;
        vertex.ny = 0.0f;
        vertex.nz = 1.0f;
        vertex.diffuse = argb;
        vertex.u = u;
        vertex.v = v;
    };
    // Two triangles that share the diagonal from top right to bottom left, both wound the same
    // way. v is 0 at the top.
    corner(-halfWidth, halfHeight, 0.0f, 0.0f);
    corner(halfWidth, halfHeight, 1.0f, 0.0f);
    corner(-halfWidth, -halfHeight, 0.0f, 1.0f);
    corner(halfWidth, halfHeight, 1.0f, 0.0f);
    corner(halfWidth, -halfHeight, 1.0f, 1.0f);
    corner(-halfWidth, -halfHeight, 0.0f, 1.0f);
}

void ParticleManager::Render(float dt, bool paused, int pass)
{
    // The count covers this call only, so it is that of the last pass rendered.
    m_drawnCount = 0;
    bool matricesSet = false;
    for (std::size_t i = 0; i < m_definitions.templates.size(); ++i) {
        ParticleTemplate& t = m_definitions.templates[i];
        if (t.useDepth != pass || t.liveHead == 0)
            continue;
        m_vertexCount = 0;
        int drawn = 0;
        for (std::uint16_t* link = &t.liveHead; *link != 0;) {
            const std::uint16_t index = *link;
            Particle& p = m_particles[index];
            float drawnAngle = 0.0f;
            // A finished particle is unlinked before its next is reused for the free list. The
            // link stays put, since it now names the following particle.
            if (!StepParticle(p, t, dt, paused, drawnAngle)) {
                *link = p.next;
                p.next = m_freeHead;
                m_freeHead = index;
                continue;
            }
            AppendQuad(p, t, drawnAngle);
            ++drawn;
            link = &p.next;
        }
        if (drawn == 0)
            continue;
        // Done once, and only when there is something to draw, so a pass without live particles
        // leaves the world stack untouched.
        if (!matricesSet) {
            MatrixManager::ResetStack(kWorldStack);
            MatrixManager::Apply(true);
            matricesSet = true;
        }
        const std::uint32_t source = t.srcBlend != kBlendNotGiven ? t.srcBlend : std::uint32_t{kBlendFactorSourceAlpha};
        const std::uint32_t destination =
            t.dstBlend != kBlendNotGiven ? t.dstBlend : std::uint32_t{kBlendFactorInverseSourceAlpha};
        SetAlphaBlending(source, destination);
        DrawTriangleListWithTexture(m_vertices.data(), static_cast<int>(m_vertexCount), m_textures[i].Get());
        m_drawnCount += drawn;
    }
    // What is drawn next, the HUD and the banners among it, blends as usual
    // and not as the last template asked.
    if (m_drawnCount > 0)
        SetAlphaBlending(kBlendFactorSourceAlpha, kBlendFactorInverseSourceAlpha);
}

int ParticleManager::CountLiveParticles() const
{
    int free = 0;
    for (std::uint16_t i = m_freeHead; i != 0; i = m_particles[i].next)
        ++free;
    // Usable slots are either free or live, so the live ones are what the free list lacks of 1023.
    return static_cast<int>(kParticleSlots - 1) - free;
}

int ParticleManager::CountLiveEmitters() const
{
    int live = 0;
    for (const ParticleEmitter* e = m_activeEmitters; e != nullptr; e = e->next)
        ++live;
    return live;
}

std::vector<const Particle*> ParticleManager::LiveParticles(std::size_t templateIndex) const
{
    std::vector<const Particle*> live;
    if (templateIndex >= m_definitions.templates.size())
        return live;
    // The pointers lead into the pool, and Render changes or frees those slots, so they are good
    // only until then.
    for (std::uint16_t i = m_definitions.templates[templateIndex].liveHead; i != 0; i = m_particles[i].next)
        live.push_back(&m_particles[i]);
    return live;
}
