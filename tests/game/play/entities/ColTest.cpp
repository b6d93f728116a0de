/*
 * Checks the collision shapes in pairs, then an entity that collides through the shape it owns.
 * The shape table runs Intersects on fresh shapes and compares three results: the return value,
 * the contact vector and the hit mark left on both shapes. The contact is a push whose length is
 * the overlap when a sphere is involved, not a point in the world. The entity test places a shape
 * by the entity's position, then sends pause and resume messages and releases the shape twice.
 */
#include "game/play/entities/Col.h"
#include "game/play/entities/Entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<Col> Sphere(float x, float y, float z, float radius)
{
    auto sphere = std::make_unique<ColSphere>();
    sphere->m_origin = {x, y, z};
    sphere->m_radius = radius;
    return sphere;
}

std::unique_ptr<Col> Line(float x1, float y1, float x2, float y2, float z = 0.0f)
{
    auto line = std::make_unique<ColLine>();
    line->m_origin = {x1, y1, z};
    line->m_end = {x2, y2, z};
    return line;
}

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected)
{
    // The slanted case expects rounded square roots, so the components are compared with a small
    // tolerance.
    const float e = 1e-4f;
    if (std::abs(actual.x - expected.x) < e && std::abs(actual.y - expected.y) < e &&
        std::abs(actual.z - expected.z) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") expected ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct Case {
    std::string name;
    std::unique_ptr<Col> a;
    std::unique_ptr<Col> b;
    bool hit;
    Vector3 contact;  // expected when hit (and after a sphere-sphere miss)
};

TEST(Col, ShapePairsTouchWhereExpected)
{
    const Vector3 untouched = {123.0f, 456.0f, 789.0f};
    std::vector<Case> cases;
    // Touching is not a hit: the distance 5 equals 2 + 3. The contact is still written, as an
    // overlap of zero. In the next case the distance is 4, so the overlap of 1 points from the
    // first sphere to the second.
    cases.push_back({"spheres apart by exactly their radii", Sphere(0, 0, 0, 2), Sphere(5, 0, 0, 3), false, {}});
    cases.push_back({"spheres overlapping by 1", Sphere(0, 0, 0, 2), Sphere(4, 0, 0, 3), true, {1, 0, 0}});
    cases.push_back({"spheres at one centre", Sphere(1, 1, 1, 1), Sphere(1, 1, 1, 1), true, {}});
    // A sphere meets the endless line through the segment, not the segment alone: at x = 100 it is
    // far past the end at 10, yet its distance of 1 against radius 2 gives a push of 1 towards the
    // line.
    cases.push_back(
        {"sphere beyond the segment's end, on its line", Sphere(100, 1, 0, 2), Line(0, 0, 10, 0), true, {0, -1, 0}});
    cases.push_back({"sphere beside a vertical segment", Sphere(3, 50, 0, 4), Line(0, 0, 0, 10), true, {-1, 0, 0}});
    // The distance from (0, 2) to the line y = x is 1.414, so the depth is 2 - 1.414 = 0.586,
    // along the direction (0.707, -0.707).
    cases.push_back({"sphere beside a slanted line",
                     Sphere(0, 2, 0, 2),
                     Line(-1, -1, 1, 1),
                     true,
                     {0.7071068f * (2 - 1.4142135f), -0.7071068f * (2 - 1.4142135f), 0}});
    cases.push_back(
        {"sphere off the plane by more than its radius", Sphere(0, 0.5f, 3, 2), Line(-5, 0, 5, 0), false, untouched});
    cases.push_back({"line against sphere, either way round", Line(0, 0, 10, 0), Sphere(5, 1, 0, 2), true, {0, -1, 0}});
    // Between two segments the expected vector equals the crossing minus one end of A: 0 - 1 = -1
    // here, and 1 - 0 = 1 in the next case.
    cases.push_back({"segments crossing at their middles", Line(-1, 0, 1, 0), Line(0, -1, 0, 1), true, {-1, 0, 0}});
    cases.push_back({"crossing at a quarter of A", Line(0, 0, 4, 0), Line(1, -1, 1, 1), true, {1, 0, 0}});
    cases.push_back(
        {"segments that would cross beyond B's end", Line(-1, 0, 1, 0), Line(0, 1, 0, 2), false, untouched});
    cases.push_back({"parallel segments on one line", Line(0, 0, 2, 0), Line(-1, 0, 5, 0), true, {}});
    cases.push_back({"parallel segments apart", Line(0, 0, 2, 0), Line(0, 1, 2, 1), false, untouched});
    for (Case& c : cases) {
        // Starting from an unlikely value shows whether a miss left the contact alone or wrote
        // zeros to it.
        Vector3 contact = untouched;
        EXPECT_EQ(c.a->Intersects(c.b.get(), &contact), c.hit) << c.name;
        EXPECT_TRUE(Near(contact, c.contact)) << c.name;
        EXPECT_EQ(c.a->m_hit, c.hit ? 1 : 0) << c.name;
        EXPECT_EQ(c.b->m_hit, c.hit ? 1 : 0) << c.name;
    }
}

TEST(Col, AHitMarkStaysAfterALaterMiss)
{
    auto a = Sphere(0, 0, 0, 1);
    auto near = Sphere(1, 0, 0, 1);
    auto far = Sphere(9, 0, 0, 1);
    // The contact pointer may be null when the caller wants only the answer.
    ASSERT_TRUE(a->Intersects(near.get(), nullptr));
    EXPECT_FALSE(a->Intersects(far.get(), nullptr));
    EXPECT_EQ(a->m_hit, 1);
    EXPECT_EQ(far->m_hit, 0);
}

// The empty overrides add no behaviour, so the test sees just what the base class does.
class StillEntity : public Brimsel::Entity {
public:
    void Update(float) override {}
    void Render() override {}
    void PostUpdate(float) override {}
};

TEST(Entity, CollidesFromItsPositionAndMessagesPauseAndResume)
{
    StillEntity entity;
    auto line = Line(-10, 0, 10, 0);
    EXPECT_FALSE(entity.Collides(line.get())) << "no shape, no collision";
    EXPECT_EQ(entity.TestCollision(0, line.get(), 0, nullptr), 0);

    entity.m_shape = Sphere(0, 0, 0, 3);
    entity.m_position = {0, 50, 0};
    EXPECT_FALSE(entity.Collides(line.get()));
    // The shape's own origin stays at zero, so the entity's position places it: 2 above the line
    // with radius 3 gives a push of 1 downwards.
    entity.m_position = {4, 2, 0};
    EXPECT_TRUE(entity.Collides(line.get()));
    Vector3 contact;
    EXPECT_EQ(entity.TestCollision(0, line.get(), 0, &contact), 1);
    EXPECT_TRUE(Near(contact, {0, -1, 0}));

    const EntityMessage pause{0, kEntityPause};
    const EntityMessage resume{0, kEntityResume};
    const EntityMessage other{0, 2};
    entity.HandleMessage(0, &pause);
    EXPECT_EQ(entity.m_flags, kEntityInactive);
    entity.HandleMessage(0, &other);
    EXPECT_EQ(entity.m_flags, kEntityInactive) << "other messages change nothing";
    entity.HandleMessage(0, &resume);
    EXPECT_EQ(entity.m_flags, 0u);

    entity.Release();
    entity.Release();
    EXPECT_EQ(entity.m_shape, nullptr) << "a second release is harmless";
}

}  // namespace
