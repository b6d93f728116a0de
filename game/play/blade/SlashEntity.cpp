/*
 * Turns pointer movement into a tapering ribbon and a cutting segment. The pointer handlers only
 * move the position; StartStroke and AddTrailPoint turn it into vertex pairs, centre then edge, in
 * two strips that share one vertex count. UpdateTrail sets the cutting line from the two newest
 * positions, thins and compacts the ribbon, and puts an uncounted tip after the last pair.
 * RenderTrail draws pairs and tip and moves the state bits on, which is how the end of a stroke is
 * noticed, so it belongs after the update, once a frame.
 */
#include "game/play/blade/SlashEntity.h"

#include "engine/core/NameHash.h"
#include "engine/input/InputEvent.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/FadingTrails.h"
#include "game/play/blade/SlashShared.h"
#include "game/play/camera/FruitCamera.h"
#include "game/play/input/PointerUnits.h"
#include "game/play/particles/ParticleManager.h"
#include "game/shared/GameGlobals.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kOpaqueRed = 0xFFFF0000u;
// A point's widest half width, per unit of start thickness.
constexpr float kHalfWidth = 9.0f;
// Squared distances a new point needs: while the blade moves, and to start.
constexpr float kMovingSpacing2 = 2.5f * 2.5f;
constexpr float kStartSpacing2 = 25.0f * 25.0f;
// A longer jump begins a new trail instead of stretching the ribbon across the gap.
constexpr float kRestartDistance = 250.0f;
// Longer steps get extra points at this spacing, so the ribbon widens gradually.
constexpr float kFillStep = 64.0f;

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

float DistanceXY(const ImmediateVertex& a, const ImmediateVertex& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

void Place(ImmediateVertex& vertex, const Vector3& p, std::uint32_t colour, float u, float v)
{
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.z = p.z;
    vertex.nx = 0.0f;
    vertex.ny = 0.0f;
    vertex.nz = 1.0f;
    vertex.diffuse = colour;
    vertex.u = u;
    vertex.v = v;
}

Vector3 PositionOf(const ImmediateVertex& vertex) { return {vertex.x, vertex.y, vertex.z}; }

Vector3 ToWorld(const Vector3& screen)
{
    const FruitCamera* camera = g_globals.camera;
    return camera != nullptr ? camera->TransformPoint(screen, true, false) : screen;
}

// The emitter of an effect that follows its owner's pointer.
void CreateOwnedEmitter(ParticleEmitter*& slot, std::uint32_t effect)
{
    slot = ParticleManager::GetInstance().CreateEmitter(effect);
    // The emitter holds the address of the slot itself, so the slot must stay where it is while
    // the emitter lives.
    if (slot != nullptr)
        slot->owner = &slot;
}

void ReleaseOwnedEmitter(ParticleEmitter*& slot)
{
    if (slot != nullptr)
        ParticleManager::GetInstance().ReleaseEmitter(slot);
    slot = nullptr;
}

}  // namespace

SlashEntity::~SlashEntity() { SlashEntity::Release(); }

void SlashEntity::AllocateTrail()
{
    for (auto& strip : m_strips) {
        if (!strip)
            strip = std::make_unique<ImmediateVertex[]>(kStripSlots);
    }
    m_capacity = kTrailCapacity;
    m_vertexCount = 0;
    ResetVertices();
    for (Vector3& point : m_recent)
        point = {kNoPoint, kNoPoint, kNoPoint};
    m_stroke = Vector3{};
}

void SlashEntity::ResetVertices()
{
    for (auto& strip : m_strips) {
        if (!strip)
            continue;
        for (int i = 0; i < kStripSlots; ++i)
            Place(strip[static_cast<std::size_t>(i)], Vector3{}, kWhite, 0.0f, 0.0f);
    }
}

// Can run again on a used blade: an existing shape and existing strips are reused, and an emitter
// left from before is released.
void SlashEntity::Init(int, int, const float*)
{
    if (!m_shape)
        m_shape = std::make_unique<ColLine>();
    AllocateTrail();
    m_hitLength = -1.0f;
    m_headMarker = 0.0f;
    m_glow = 0.0f;
    m_splatBudget = -1;
    ReleaseOwnedEmitter(m_trailEmitter);
    m_colour = Colour(kWhite);
    m_baseColour = Colour(kWhite);
    m_comboTimer = 0.1f;
    m_comboCount = 0;
    m_comboGroup = 0;
    m_comboKinds.fill(-1);
    m_directionIndex = 0;
    m_directionCount = 0;
    m_swipeSoundTimer = 0.0f;
    m_bombMark = 0;
    m_segmentStart = -1;
    m_segmentEnd = -1;
    m_state = 0;
}

void SlashEntity::Release()
{
    // UpdateTrail, AppendTrailPoint and RenderTrail test the first strip, so after this they
    // neither touch vertices nor draw.
    for (auto& strip : m_strips)
        strip.reset();
    m_vertexCount = 0;
    ReleaseOwnedEmitter(m_trailEmitter);
    Entity::Release();
}

void SlashEntity::PostUpdate(float) { AllowTrailPoints(); }

void SlashEntity::Update(float dt)
{
    // The argument dt only tells whether time runs; the shrinking goes by the global frame time.
    // m_colour is refreshed afterwards, so the tip is built with the colour of the update before.
    UpdateTrail(dt != 0.0f ? g_globals.frameTime : 0.0f);
    const BladeStyle& style = GetBladeStyle();
    // PER_SLASH is left out because StartStroke and RestyleTrail pick its base colour, which then
    // holds for the stroke.
    if (style.mode == BladeColourMode::NONE || style.mode == BladeColourMode::LERP)
        m_baseColour = style.currentColour;
    m_colour = Glowing(m_baseColour);
}

Colour SlashEntity::Glowing(Colour base) const
{
    if (!(m_glow > 0.0f))
        return base;
    return LerpColour(GetSlashHooks().criticalColour.Invoke(), base, std::min(m_glow, 1.0f));
}

bool SlashEntity::OnPointerX(const InputEvent* event)
{
    if (g_globals.bombCountdown > 0.0f || event == nullptr)
        return false;
    // The axes arrive separately and no trail point is made here, so both should be in before
    // AddTrailPoint reads the position.
    m_position.x = LogicalPointerX(event->value);
    return true;
}

bool SlashEntity::OnPointerY(const InputEvent* event)
{
    if (g_globals.bombCountdown > 0.0f || event == nullptr)
        return false;
    m_position.y = LogicalPointerY(event->value);
    return true;
}

// Forgets the path but keeps the strips' memory, the emitter and the state bits, so a moving blade
// still counts as moving.
void SlashEntity::ResetTrail()
{
    for (Vector3& point : m_recent)
        point = {kNoPoint, kNoPoint, kNoPoint};
    m_vertexCount = 0;
    m_bombMark = 0;
    m_stroke = Vector3{};
    m_directionIndex = 0;
    m_directionCount = 0;
    ResetVertices();
    m_comboKinds.fill(-1);
}

void SlashEntity::StartStroke()
{
    // A touch-down while the last stroke is still live continues that stroke, and a blade with the
    // bomb mark keeps its trail.
    if (!IsMoving() && m_bombMark == 0) {
        ResetTrail();
        if (GetBladeStyle().mode == BladeColourMode::PER_SLASH)
            AdvanceBladeColour(1.0f, &m_baseColour);
    }
    AddTrailPoint();
}

// Makes the emitter fit the current glow and style. During the critical glow an emitter that
// already exists is kept and moved, and the star effect is created only when there is none.
void SlashEntity::UpdateTrailEmitter(const Vector3& point)
{
    const BladeStyle& style = GetBladeStyle();
    if (GetSlashHooks().criticalGlow.Invoke()) {
        static const std::uint32_t critStars = HashNameLower("crit_hit_stars");
        if (m_trailEmitter == nullptr)
            CreateOwnedEmitter(m_trailEmitter, critStars);
        if (m_trailEmitter != nullptr)
            m_trailEmitter->position = point;
    } else if (style.directionalMode == 0) {
        ReleaseOwnedEmitter(m_trailEmitter);
    } else if (m_trailEmitter == nullptr) {
        CreateOwnedEmitter(m_trailEmitter, style.trailParticles);
    }
}

void SlashEntity::AddTrailPoint()
{
    const Vector3 point = m_position;
    // Comes before the refusals below, so the emitter is created or released even when no point is
    // taken.
    UpdateTrailEmitter(point);
    if (g_globals.bombCountdown > 0.0f || !AreTrailPointsAllowed())
        return;
    // The emitter follows the pointer between trail points too, since this precedes the spacing
    // test.
    if (m_trailEmitter != nullptr)
        m_trailEmitter->position = point;

    Vector3 d = Minus(point, m_recent[0]);
    const bool noRecent = m_recent[0].x == kNoPoint;
    const float spacing2 = d.x * d.x + d.y * d.y;
    // An empty trail takes any position, even an unchanged one. Otherwise the blade must have gone
    // 2.5 units while moving, or 25 from rest, which keeps small jitters from starting a stroke.
    const bool taken = m_vertexCount == 0 || noRecent || spacing2 >= (IsMoving() ? kMovingSpacing2 : kStartSpacing2);
    if (!taken)
        return;

    bool restart = false;
    // After a reset the recent point lies at -65535, so a first touch normally lands here too. The
    // step then becomes zero and AppendTrailPoint adds nothing: the first touch only records a
    // position, and the ribbon begins with the second.
    if (d.Length() > kRestartDistance) {
        ResetTrail();
        restart = true;
    }
    if (restart || noRecent) {
        m_recent.fill(point);
        d = Vector3{};
    }
    // Index of the pair that is newest before any filling. It is -2 for an empty trail, which
    // UpdateTrail takes as no segment.
    m_segmentStart = m_vertexCount - 2;
    const float length = d.Length();
    if (!restart && length > kFillStep) {
        const float headFraction = HeadWidthFraction();
        Vector3 step = d;
        Vector3::Scale(step, step, kFillStep / length);
        // A step of 150 gets points at 64 and 128. From a head width fraction of 0.25 their scales
        // are 0.25 + 0.75 x 64 / 150 = 0.57 and 0.89, and the real point follows at 1. The recent
        // points stay as they are meanwhile, because each fill is measured from the same start.
        for (float along = kFillStep; along < length; along += kFillStep) {
            Vector3 fill = m_recent[0];
            Vector3::Add(fill, fill, Vector3{d.x * along / length, d.y * along / length, d.z * along / length});
            AppendTrailPoint(fill, step, headFraction + (1.0f - headFraction) * along / length);
        }
    }
    if (GetBladeStyle().directionalMode == 2 && m_trailEmitter != nullptr && !IsZero(d)) {
        const Angle16 direction = Atan2ToAngle16(d.x, d.y);
        m_trailEmitter->rotationCos = CosAngle16(direction);
        m_trailEmitter->rotationSin = SinAngle16(direction);
    }
    // Added last with the whole step, so m_stroke ends as the full movement and not as a 64-unit
    // piece.
    AppendTrailPoint(point, d, 1.0f);
    m_recent[2] = m_recent[1];
    m_recent[1] = m_recent[0];
    m_recent[0] = point;
    m_segmentEnd = m_vertexCount - 2;
    m_state |= kPointAdded;
}

void SlashEntity::AppendTrailPoint(const Vector3& point, Vector3 stroke, float scale)
{
    if (!m_strips[0])
        return;
    const bool noStroke = IsZero(stroke);
    // A repeated position borrows the direction of the last stroke. With no stroke yet there is no
    // side to widen towards, so nothing is added.
    if (noStroke) {
        if (IsZero(m_stroke))
            return;
        stroke = m_stroke;
    }
    Vector3 unit;
    if (!noStroke && m_directionCount > 0) {
        unit = stroke;
        unit.Normalize();
    }
    m_directionRing[static_cast<std::size_t>(m_directionIndex)] = unit;
    m_stroke = stroke;
    // The normal points a quarter turn to the right of the stroke: a stroke of (0, 1) gives (1,
    // 0). Strip 0 takes the minus side and strip 1 the plus side.
    const Angle16 a = Atan2ToAngle16(-stroke.x, stroke.y);
    m_strokeAngle = a;
    m_angle = a;
    const Vector3 normal = {CosAngle16(a), SinAngle16(a), 0.0f};

    if (m_directionCount >= 2) {
        // The entries before the newest, going back round the ring.
        const int earlier = std::min(m_directionCount, kDirectionRingSize - 1);
        Vector3 sum;
        for (int k = 1; k <= earlier; ++k) {
            const int slot = (m_directionIndex - k + kDirectionRingSize) % kDirectionRingSize;
            Vector3::Add(sum, sum, m_directionRing[static_cast<std::size_t>(slot)]);
        }
        Vector3::Scale(m_averageDirection, sum, 1.0f / static_cast<float>(earlier));
        // For an average of length 1 the limit is passed at a turn of about 81 degrees: a right
        // angle gives 2 and a full reversal 4. Averaging up to five earlier directions keeps one
        // shaky step from counting for much.
        const Vector3 turn = Minus(m_averageDirection, unit);
        if (turn.LengthSquared() > 1.69f)
            m_comboTimer = 0.095f;  // a sharp turn closes the combo window
    }
    m_directionCount = std::min(m_directionCount + 1, kDirectionRingSize);
    m_directionIndex = (m_directionIndex + 1) % kDirectionRingSize;

    // At 158 vertices the oldest pair is dropped: 156 move down by two and the new pair makes 158
    // again. The segment start moves with them, and room for the tip remains.
    if (m_vertexCount >= m_capacity - 2) {
        for (auto& strip : m_strips)
            std::copy(strip.get() + 2, strip.get() + m_vertexCount, strip.get());
        m_segmentStart -= 2;
        m_vertexCount = m_capacity - 4;
    }
    m_headMarker = 1.0f;
    const BladeShape& shape = GetBladeShape();
    const float w = scale * kHalfWidth * shape.startThickness;
    // The sine is above 0 for strokes heading left. Swapping v between the strips there keeps the
    // same texture edge on the upper side.
    const bool flip = shape.flipUpsideDown && SinAngle16(a) > 0.0f;
    for (int side = 0; side < 2; ++side) {
        ImmediateVertex* strip = m_strips[static_cast<std::size_t>(side)].get();
        const float sign = side == 0 ? -1.0f : 1.0f;
        const Vector3 edge = {point.x + sign * normal.x * w, point.y + sign * normal.y * w, point.z};
        const float v = (side == 0) != flip ? 0.0f : 1.0f;
        // Both strips get the same centre vertex, so the halves of the ribbon meet along the path.
        Place(strip[m_vertexCount], point, m_colour.argb, 0.5f, 0.5f);
        Place(strip[m_vertexCount + 1], edge, m_colour.argb, 0.5f, v);
    }
    m_vertexCount += 2;
}

// The newest edges lie a full width apart, hence the half: with a start thickness of 1, edges 9
// apart give 4.5 / 9 = 0.5. An empty trail or a nearly closed head gives 0.
float SlashEntity::HeadWidthFraction() const
{
    if (m_vertexCount == 0 || !m_strips[0])
        return 0.0f;
    const ImmediateVertex& left = m_strips[0][static_cast<std::size_t>(m_vertexCount - 1)];
    const ImmediateVertex& right = m_strips[1][static_cast<std::size_t>(m_vertexCount - 1)];
    const float dx = left.x - right.x;
    const float dy = left.y - right.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 <= 0.01f)
        return 0.0f;
    const float widest = kHalfWidth * GetBladeShape().startThickness;
    if (!(widest > 0.0f))
        return 1.0f;
    return std::min(std::sqrt(d2) * 0.5f / widest, 1.0f);
}

void SlashEntity::UpdateTrail(float dt)
{
    if (!m_strips[0])
        return;
    // With time stopped during the countdown the ribbon is frozen, neither shrunk nor able to cut.
    // A blade with the bomb mark turns red, including the tip at index m_vertexCount.
    if (dt == 0.0f && g_globals.bombCountdown > 0.0f) {
        if (m_bombMark != 0) {
            for (auto& strip : m_strips)
                for (int i = 0; i <= m_vertexCount; ++i)
                    strip[static_cast<std::size_t>(i)].diffuse = kOpaqueRed;
        }
        m_hitLength = -1.0f;
        return;
    }
    m_angle = m_strokeAngle;

    // The moving state outlasts the newest point by one render, so its segment can still cut in
    // the following update. The cast below relies on the shape being the ColLine that Init makes.
    if (m_vertexCount >= 4 && IsMoving() && m_segmentStart >= 0 && m_segmentEnd >= 0 && m_shape) {
        const Vector3 a = ToWorld(m_recent[1]);
        const Vector3 b = ToWorld(m_recent[0]);
        auto& line = static_cast<ColLine&>(*m_shape);
        // The line runs from the middle of the segment to its newest end, so the stored length is
        // half the segment's, squared: points 20 apart give 10 x 10 = 100.
        line.m_origin = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
        line.m_end = b;
        const Vector3 half = Minus(b, line.m_origin);
        m_hitLength = half.x * half.x + half.y * half.y;
    } else {
        m_hitLength = -1.0f;
        m_segmentStart = -1;
        m_segmentEnd = -1;
    }
    if (m_vertexCount < 4)
        m_stroke = Vector3{};
    // The phase is shared by every blade and ShrinkTrail moves it along the ribbon, so it restarts
    // here to give each trail the same gradient.
    if (GetBladeStyle().mode == BladeColourMode::NONE)
        GetBladeStyle().phase = 0.0f;
    // A lone pair is left unshrunk while the blade moves, so it is still there when the second
    // point comes.
    if (IsMoving() && m_vertexCount <= 2)
        return;

    // The order matters: u is measured over the points that survive shrinking, and the tip is
    // built on the last of them.
    ShrinkTrail(dt);
    SetTrailU();
    if (m_vertexCount > 2) {
        ++TrailsUpdatedThisFrame();
        PlaceTip();
    }
}

// Walks the points from oldest to newest, changes each half width, drops those past the limit and
// closes the gaps in place. The edges are then rebuilt around the centres, which do not move.
void SlashEntity::ShrinkTrail(float dt)
{
    const BladeShape& shape = GetBladeShape();
    const BladeStyle& style = GetBladeStyle();
    ImmediateVertex* left = m_strips[0].get();
    ImmediateVertex* right = m_strips[1].get();
    // With length 1, start thickness 1 and end thickness 0 a half width loses 45 units a second,
    // so a point of 9 lasts 0.2 seconds. An end thicker than the start makes this negative and the
    // points grow; a length of 0 stops the change.
    const float shrink =
        shape.length != 0.0f ? dt * 45.0f * (shape.startThickness - shape.endThickness) / shape.length : 0.0f;
    const float thinnest = m_headMarker * kHalfWidth * shape.endThickness;
    const float widest = kHalfWidth * shape.endThickness;
    const int points = m_vertexCount / 2;
    // Each kept point moves the phase back by one over the number of points: 10 vertices give
    // steps of -0.2, together -1 times the colour speed if all five are kept.
    const float colourStep = m_vertexCount > 0 ? -2.0f / static_cast<float>(m_vertexCount) : 0.0f;
    int kept = 0;
    for (int i = 0; i < points; ++i) {
        const int from = i * 2;
        const float width = DistanceXY(left[from], left[from + 1]) - shrink;
        if ((shape.startThickness > shape.endThickness && width <= thinnest) ||
            (shape.endThickness > shape.startThickness && width >= widest))
            continue;
        const int to = kept * 2;
        // Writing never runs ahead of reading, so the next point read below still has its old
        // place and values.
        for (ImmediateVertex* strip : {left, right}) {
            strip[to] = strip[from];
            strip[to + 1] = strip[from + 1];
        }
        const Vector3 centre = PositionOf(left[to]);
        Vector3 normal;
        if (i == points - 1) {
            // The newest point has no next one to aim at, so it uses the direction of the last
            // stroke.
            normal = {CosAngle16(m_strokeAngle), SinAngle16(m_strokeAngle), 0.0f};
        } else {
            // Perpendicular to the way on to the next point, to its right.
            const ImmediateVertex& next = left[from + 2];
            const float dx = next.x - centre.x;
            const float dy = next.y - centre.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            normal = length > 0.0f ? Vector3{dy / length, -dx / length, 0.0f} : Vector3{};
        }
        Colour colour = m_colour;
        if (style.mode == BladeColourMode::NONE) {
            AdvanceBladeColour(colourStep, &colour);
            colour = Glowing(colour);
        }
        for (int side = 0; side < 2; ++side) {
            ImmediateVertex* strip = side == 0 ? left : right;
            const float sign = side == 0 ? -1.0f : 1.0f;
            const Vector3 edge = {centre.x + sign * normal.x * width, centre.y + sign * normal.y * width, centre.z};
            // Passing the old u and v back in keeps the v chosen when the point was made, flip
            // included.
            Place(strip[to + 1], edge, colour.argb, strip[to + 1].u, strip[to + 1].v);
            strip[to].diffuse = colour.argb;
        }
        ++kept;
    }
    m_vertexCount = kept * 2;
}

void SlashEntity::SetTrailU()
{
    const int points = m_vertexCount / 2;
    if (points == 0)
        return;
    ImmediateVertex* left = m_strips[0].get();
    ImmediateVertex* right = m_strips[1].get();
    float total = 0.0f;
    for (int i = 1; i < points; ++i)
        total += DistanceXY(left[i * 2], left[(i - 1) * 2]);
    const float uvLength = GetBladeShape().uvLength;
    const float s = uvLength > 0.0f ? total / uvLength : 1.0f;
    float running = 0.0f;
    for (int i = 0; i < points; ++i) {
        if (i > 0)
            running += DistanceXY(left[i * 2], left[(i - 1) * 2]);
        // A trail whose points all lie at one place counts as all head.
        const float along = total > 0.0f ? running / total : 1.0f;
        // The head stays near the right end of the texture while the tail reaches back s repeats.
        // Stretched once, u runs from -0.02 to 0.96; a trail of 200 with a repeat length of 100
        // runs from -1.02 to 0.94.
        const float u = 0.98f - (1.0f - 0.98f * along) * s;
        for (ImmediateVertex* strip : {left, right}) {
            strip[i * 2].u = u;
            strip[i * 2 + 1].u = u;
        }
    }
}

// Extends the ribbon to a point along the last stroke: a half width of 9 at point scale 1 reaches
// 22.5 units. The slot lies past the counted vertices, so the next appended pair overwrites it.
// UpdateTrail calls this only with two or more points, when m_stroke still has a direction to
// normalize.
void SlashEntity::PlaceTip()
{
    const ImmediateVertex& centre = m_strips[0][static_cast<std::size_t>(m_vertexCount - 2)];
    const float halfWidth = DistanceXY(centre, m_strips[0][static_cast<std::size_t>(m_vertexCount - 1)]);
    Vector3 forward = m_stroke;
    forward.Normalize();
    const float reach = 2.5f * GetBladeShape().pointScale * halfWidth;
    const Vector3 tip = {centre.x + forward.x * reach, centre.y + forward.y * reach, centre.z};
    for (auto& strip : m_strips)
        Place(strip[static_cast<std::size_t>(m_vertexCount)], tip, m_colour.argb, 1.0f, 0.5f);
}

void SlashEntity::StartFadingTrail()
{
    if (m_strips[0])
        FadingTrails::GetInstance().Start(m_strips[0].get(), m_strips[1].get(), m_vertexCount);
}

void SlashEntity::RenderTrail()
{
    if (m_state != 0) {
        const bool wasMoving = (m_state & kWasMoving) != 0;
        // The added bit becomes the was-moving bit and the old one drops out. A point turns 1 into
        // 2 at this render; with no new point the next render turns 2 into 0, and the stroke ends.
        // This precedes the early return, so strokes too short to draw end as well.
        m_state = static_cast<std::uint8_t>((m_state & kPointAdded) << 1);
        if (wasMoving && m_state == 0) {
            // No point since the last render: the stroke is over.
            if (GetBladeShape().slashFlash)
                StartFadingTrail();
            const std::uint32_t release = GetBladeStyle().releaseParticles;
            if (release != 0) {
                // This burst is not tied to a slot of the blade, so it is placed once and does not
                // follow the pointer.
                if (ParticleEmitter* burst = ParticleManager::GetInstance().CreateEmitter(release))
                    burst->position = m_position;
            }
        }
    }
    TrailsUpdatedThisFrame() = 0;
    if (m_vertexCount < 4 || !m_strips[0])
        return;
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::TranslateWorld({0.0f, 0.0f, 1.0f});
    MatrixManager::Apply(true);
    Brimsel::Texture* texture = GetBladeStyle().customTexture.Get();
    if (texture == nullptr)
        texture = GetDefaultBladeTexture();
    if (texture != nullptr)
        texture->Bind();
    // The extra vertex is the tip that the last update placed.
    for (auto& strip : m_strips)
        DrawTriangleStrip(m_vertexCount + 1, strip.get());
    if (texture != nullptr)
        texture->Unbind();
}

// The old emitter goes even for a resting blade, whose next one is then made by AddTrailPoint from
// the new style.
void SlashEntity::RestyleTrail()
{
    ReleaseOwnedEmitter(m_trailEmitter);
    if (!IsMoving())
        return;
    // Only the vertices are dropped. The recent points stay, so the new ribbon carries on from
    // where the blade is.
    m_vertexCount = 0;
    if (GetBladeStyle().mode == BladeColourMode::PER_SLASH)
        AdvanceBladeColour(1.0f, &m_baseColour);
    if (GetBladeStyle().directionalMode != 0)
        CreateOwnedEmitter(m_trailEmitter, GetBladeStyle().trailParticles);
}

void SlashEntity::AddSlashListener(const Listener& listener) { GetSlashListeners().Add(listener); }

void SlashEntity::RemoveSlashListener(const Listener& listener) { GetSlashListeners().Remove(listener); }

Brimsel::DelegateList<SlashEntity::Listener>& SlashEntity::GetSlashListeners()
{
    // One list serves all blades, and it is built on first use, so listeners can be added before
    // any blade exists.
    static Brimsel::DelegateList<Listener> listeners;
    return listeners;
}
