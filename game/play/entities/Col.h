#pragma once

#include "engine/core/Vector.h"

#include <cstdint>

// Kinds of collision shape, as Col::GetType reports them.
enum ColKind : int {
    kColSphere = 1,
    kColLine = 2,
};

// A collision shape owned by an entity. Shapes answer one question: whether
// two of them touch, and where.
class Col {
public:
    Col() = default;
    Col(const Col&) = delete;
    Col& operator=(const Col&) = delete;
    virtual ~Col() = default;

    virtual int GetType() const = 0;
    // On a hit both shapes are marked and the contact is written; a miss
    // leaves the marks as they were.
    virtual bool Intersects(Col* other, Vector3* contact) = 0;
    // Translucent red once hit, teal otherwise, in the current 3-D view.
    virtual void DebugDraw() = 0;

    Vector3 m_origin;
    std::uint8_t m_hit = 0;
};

class ColSphere final : public Col {
public:
    int GetType() const override { return kColSphere; }
    bool Intersects(Col* other, Vector3* contact) override;
    void DebugDraw() override;

    float m_radius = 1.0f;
};

// The segment from m_origin to m_end.
class ColLine final : public Col {
public:
    int GetType() const override { return kColLine; }
    bool Intersects(Col* other, Vector3* contact) override;
    void DebugDraw() override;

    Vector3 m_end{1.0f, 0.0f, 0.0f};
};

// The tests behind Intersects. The contact of a sphere-sphere miss is the
// zero vector; the other tests leave it untouched on a miss.
// contact: from a's centre towards b's, as long as the overlap.
bool TestSphereSphere(const ColSphere& a, const ColSphere& b, Vector3& contact);
// The infinite line through the segment counts, measured in the XY plane;
// contact: from the sphere's centre towards the line.
bool TestSphereLine(const ColSphere& sphere, const ColLine& line, Vector3& contact);
// contact: from a's nearer end point to the crossing point.
bool TestLineLine(const ColLine& a, const ColLine& b, Vector3& contact);
