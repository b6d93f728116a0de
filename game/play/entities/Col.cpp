/*
 * Tests spheres and line segments against each other and draws them for debugging. Intersects
 * picks the test from the other shape's kind, supplies a spare contact when the caller passes
 * null, and marks both shapes on a hit. The tests themselves change neither shape. The marks are
 * only ever set here and choose the debug colour.
 */
#include "game/play/entities/Col.h"

#include "engine/core/Colour.h"
#include "engine/render/ImmediateDrawing.h"
#include "engine/render/MatrixManager.h"

#include <cmath>

namespace {

constexpr std::uint32_t kHitColour = 0x64FF0000u;
constexpr std::uint32_t kClearColour = 0x64007D7Du;

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 Times(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

void MarkHit(Col& a, Col& b)
{
    a.m_hit = 1;
    b.m_hit = 1;
}

Colour DebugColour(const Col& shape) { return Colour(shape.m_hit != 0 ? kHitColour : kClearColour); }

}  // namespace

bool TestSphereSphere(const ColSphere& a, const ColSphere& b, Vector3& contact)
{
    contact = Vector3{};
    Vector3 d = Minus(a.m_origin, b.m_origin);
    const float s = Dot(d, d);
    const float reach = a.m_radius + b.m_radius;
    // Spheres that just touch do not count, and a NaN distance is a miss.
    if (!(s < reach * reach))
        return false;
    const float dist = std::sqrt(s);
    const float overlap = dist - reach;
    if (dist > 0.0f)
        d = Times(d, 1.0f / dist);
    // d runs from b to a and overlap is negative, which turns the contact towards b. Radii 2 and 1
    // with centres at x = 0 and x = 2 give (-1, 0, 0) x -1 = (1, 0, 0). Equal centres still hit,
    // but with a zero contact.
    contact = Times(d, overlap);
    return true;
}

bool TestSphereLine(const ColSphere& sphere, const ColLine& line, Vector3& contact)
{
    const Vector3& q = sphere.m_origin;
    const Vector3& p1 = line.m_origin;
    const Vector3& p2 = line.m_end;
    Vector3 foot;
    // Level and upright lines are handled apart, because the slopes below would divide by zero.
    if (p1.y == p2.y) {
        foot = {q.x, p1.y, 0.0f};
    } else if (p1.x == p2.x) {
        foot = {p1.x, q.y, 0.0f};
    } else {
        const float m = (p2.y - p1.y) / (p2.x - p1.x);
        const float n = -1.0f / m;
        // Where the line meets its perpendicular through the centre. For a line from (0, 0) to (2,
        // 2) and a centre at (2, 0), m = 1 and n = -1 give x = 1 and the foot (1, 1).
        const float x = (-n * q.x + q.y - p1.y + m * p1.x) / (m - n);
        foot = {x, m * (x - p1.x) + p1.y, 0.0f};
    }
    Vector3 d = Minus(foot, q);
    const float s = Dot(d, d);
    if (!(s < sphere.m_radius * sphere.m_radius))
        return false;
    const float dist = std::sqrt(s);
    d.Normalize();
    contact = Times(d, std::fabs(sphere.m_radius - dist));
    return true;
}

bool TestLineLine(const ColLine& a, const ColLine& b, Vector3& contact)
{
    const Vector3 u = Minus(a.m_end, a.m_origin);
    const Vector3 v = Minus(b.m_end, b.m_origin);
    const Vector3 w = Minus(a.m_origin, b.m_origin);
    const float uu = Dot(u, u);
    const float uv = Dot(u, v);
    const float vv = Dot(v, v);
    const float uw = Dot(u, w);
    const float vw = Dot(v, w);
    const float denominator = uu * vv - uv * uv;
    float s = 0.0f;
    float t = 0.0f;
    if (denominator < 0.000001f) {
        // Nearly parallel segments have no single closest pair, so a's start (s = 0) is used and t
        // is its place along b. A b without length makes t 0 / 0, and the NaN fails the check
        // below.
        t = vv < uv ? uw / uv : vw / vv;
    } else {
        s = (uv * vw - vv * uw) / denominator;
        t = (uu * vw - uv * uw) / denominator;
    }
    const Vector3 gap = Minus(Vector3{w.x + s * u.x, w.y + s * u.y, w.z + s * u.z}, Times(v, t));
    if (!(Dot(gap, gap) < 0.00001f && s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f))
        return false;
    // With a from x = 0 to x = 4 and a crossing at x = 3, s is 0.75 and the contact is (-1, 0, 0),
    // measured back from a's end.
    contact = s < 0.5f ? Times(u, s) : Times(u, -(1.0f - s));
    return true;
}

bool ColSphere::Intersects(Col* other, Vector3* contact)
{
    Vector3 ignored;
    Vector3& out = contact != nullptr ? *contact : ignored;
    bool hit = false;
    switch (other->GetType()) {
    case kColSphere: hit = TestSphereSphere(*this, static_cast<const ColSphere&>(*other), out); break;
    case kColLine: hit = TestSphereLine(*this, static_cast<const ColLine&>(*other), out); break;
    // A new kind must handle spheres and lines itself; if it also passed them on, the two calls
    // would never end.
    default: return other->Intersects(this, contact);
    }
    if (hit)
        MarkHit(*this, *other);
    return hit;
}

bool ColLine::Intersects(Col* other, Vector3* contact)
{
    Vector3 ignored;
    Vector3& out = contact != nullptr ? *contact : ignored;
    bool hit = false;
    switch (other->GetType()) {
    // The sphere goes first here too, so the contact starts at its centre whichever shape was
    // asked.
    case kColSphere: hit = TestSphereLine(static_cast<const ColSphere&>(*other), *this, out); break;
    case kColLine: hit = TestLineLine(*this, static_cast<const ColLine&>(*other), out); break;
    default: return other->Intersects(this, contact);
    }
    if (hit)
        MarkHit(*this, *other);
    return hit;
}

void ColSphere::DebugDraw()
{
    MatrixManager::ResetStack(kWorldStack);
    MatrixManager::ScaleWorld({m_radius, m_radius, m_radius});
    MatrixManager::TranslateWorld(m_origin);
    MatrixManager::Apply(false);
    DrawSphere(1.0f, DebugColour(*this));
}

void ColLine::DebugDraw()
{
    MatrixManager::ResetStack(kWorldStack);
    // The end points are already world positions, so the line is drawn without a transform of its
    // own.
    MatrixManager::Apply(false);
    const Colour colour = DebugColour(*this);
    DrawLine({0.0f, 0.0f, 1.0f}, m_origin, m_end, &colour);
}
