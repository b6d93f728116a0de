/*
 * Drives a real slash entity through its trail: points are offered, the trail is drawn and
 * updated, and the resulting strips, hit line, combo timer and fading copies are read back. The
 * fixture clears the shared game globals and blade style first, because the slash reads both. Time
 * passes only when a test calls an update, so the distances and widths below can be worked out by
 * hand. The second group covers the global blade style: its key colours, their count limits and
 * the phase that moves through them.
 */
#include "game/play/blade/SlashEntity.h"

#include "engine/core/GameRandom.h"
#include "engine/input/InputEvent.h"
#include "game/play/blade/BladeStyle.h"
#include "game/play/blade/FadingTrails.h"
#include "game/play/blade/SlashShared.h"
#include "game/shared/GameGlobals.h"

#include "tests/support/ScopedValue.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a slash that has had one update of zero seconds, so it already takes points but
// nothing has aged.
class SlashTrailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGameGlobals();
        ResetBladeStyle();
        SetBladeShape(false, false, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        m_slash = std::make_unique<SlashEntity>();
        m_slash->Init(0, 0, nullptr);
        m_slash->PostUpdate(0.0f);  // points are taken once a slash has been updated
    }
    // Runs while m_slash still exists; the members are destroyed only after this returns.
    void TearDown() override
    {
        ResetBladeStyle();
        UnloadSlashResources();
    }

    // Moves the slash and offers its position as a trail point; true when
    // the trail took it.
    bool PointAt(float x, float y)
    {
        // Index 0 is the newest recent point, so a change there means the trail took the offer.
        // Offering the newest position again would therefore always read as refused.
        const std::array<Vector3, 3> before = {m_slash->GetRecentPoint(0), m_slash->GetRecentPoint(1),
                                               m_slash->GetRecentPoint(2)};
        // Writing the position directly skips the pointer handlers, which lets a test check the
        // trail's own rules apart from theirs.
        m_slash->m_position = {x, y, 0.0f};
        m_slash->AddTrailPoint();
        return !m_slash->GetRecentPoint(0).Equals(before[0]);
    }
    // Each trail point owns two vertices in a strip: the even one lies on the centre line, the odd
    // one on the outer edge.
    float CentreX(int point) const { return m_slash->GetStrip(0)[point * 2].x; }

    // Declared before m_slash, so it is built before SetUp clears the globals and destroyed after
    // the slash.
    ScopedValue<GameGlobals> m_globals{g_globals};
    std::unique_ptr<SlashEntity> m_slash;
};

TEST_F(SlashTrailTest, PointsAreSpacedTwoAndAHalfUnitsWhileMovingAndTwentyFiveOnceStill)
{
    EXPECT_TRUE(PointAt(0, 0)) << "the first point is always taken";
    EXPECT_EQ(m_slash->GetVertexCount(), 0) << "it only starts the stroke";
    EXPECT_TRUE(PointAt(1, 0)) << "an empty trail takes any point";
    EXPECT_EQ(m_slash->GetVertexCount(), 2);
    // The newest point is at x = 1, so x = 2 and x = 3.4 are 1 and 2.4 units away and refused. At
    // 3.5 the distance is exactly 2.5, which is enough.
    EXPECT_FALSE(PointAt(2, 0));
    EXPECT_FALSE(PointAt(3.4f, 0));
    EXPECT_TRUE(PointAt(3.5f, 0)) << "2.5 units from the newest point";
    EXPECT_EQ(m_slash->GetVertexCount(), 4);

    // Two draws without a new point: the stroke has ended and the slash is
    // still; its trail has not shrunk away yet.
    m_slash->RenderTrail();
    m_slash->RenderTrail();
    ASSERT_FALSE(m_slash->IsMoving());
    // Distances still count from (3.5, 0), since a refused point does not become the newest: 10
    // and 24.9 units fail, 25 passes.
    EXPECT_FALSE(PointAt(13.5f, 0));
    EXPECT_FALSE(PointAt(3.5f, 24.9f));
    EXPECT_TRUE(PointAt(3.5f, 25.0f)) << "25 units while not moving";
    EXPECT_TRUE(m_slash->IsMoving());
    EXPECT_TRUE(PointAt(3.5f, 27.5f)) << "and 2.5 again once it moves";
}

TEST_F(SlashTrailTest, LongMovesAreFilledEverySixtyFourUnitsAndJumpsRestartTheTrail)
{
    PointAt(0, 0);
    PointAt(10, 0);
    // A move of 200 units from x = 10 is filled at 74, 138 and 202 before its end at 210. Together
    // with the point at 10 that makes five points, or ten vertices.
    PointAt(210, 0);
    ASSERT_EQ(m_slash->GetVertexCount(), 10);
    EXPECT_FLOAT_EQ(CentreX(1), 74.0f);
    EXPECT_FLOAT_EQ(CentreX(2), 138.0f);
    EXPECT_FLOAT_EQ(CentreX(3), 202.0f);
    EXPECT_FLOAT_EQ(CentreX(4), 210.0f);
    // The stroke vector spans the whole move of 200, not the last filled piece of 8.
    EXPECT_TRUE(m_slash->m_stroke.Equals({200, 0, 0}));

    EXPECT_TRUE(PointAt(210, 260.5f));
    EXPECT_EQ(m_slash->GetVertexCount(), 0) << "a jump of more than 250 units starts again";
    // A restart writes the new position into the oldest recent point too, so no direction from
    // before the jump survives.
    EXPECT_TRUE(m_slash->GetRecentPoint(2).Equals({210, 260.5f, 0}));
    // As at the start of a stroke, the restart point has no vertices; the next one brings the
    // first two.
    EXPECT_TRUE(PointAt(215, 260.5f));
    EXPECT_EQ(m_slash->GetVertexCount(), 2);
}

TEST_F(SlashTrailTest, TheTrailHoldsSeventyNinePointsAndDropsTheOldest)
{
    // This point only starts the stroke, so the 79 points that follow are the ones stored, from x
    // = 3 to x = 237. Steps of 3 stay above the 2.5 minimum.
    PointAt(0, 0);
    for (int i = 1; i <= 79; ++i)
        ASSERT_TRUE(PointAt(static_cast<float>(i) * 3.0f, 0));
    EXPECT_EQ(m_slash->GetVertexCount(), 158);
    EXPECT_FLOAT_EQ(CentreX(0), 3.0f);
    ASSERT_TRUE(PointAt(80 * 3.0f, 0));
    EXPECT_EQ(m_slash->GetVertexCount(), 158);
    EXPECT_FLOAT_EQ(CentreX(0), 6.0f) << "the 80th point pushed the first out";
    // Index 78 is the last slot; it now holds the 80th point, 80 * 3 = 240.
    EXPECT_FLOAT_EQ(CentreX(78), 240.0f);
}

TEST_F(SlashTrailTest, ASharpReversalClosesTheComboWindow)
{
    PointAt(0, 0);
    m_slash->m_comboTimer = 0.5f;
    for (float x : {3.0f, 6.0f, 9.0f, 12.0f})
        PointAt(x, 0);
    EXPECT_EQ(m_slash->m_comboTimer, 0.5f) << "a straight stroke keeps it open";
    // The stroke ran along x, so this step up is a turn of 90 degrees. The step back down to (12,
    // 0) is a turn of 180 degrees and cuts the timer to 0.095.
    PointAt(12.0f, 3.0f);
    EXPECT_EQ(m_slash->m_comboTimer, 0.5f) << "a right angle is not sharp enough";
    PointAt(12.0f, 0.0f);
    EXPECT_EQ(m_slash->m_comboTimer, 0.095f);
}

TEST_F(SlashTrailTest, TheTrailShrinksTaperedWithTextureAlongItAndCutsWithItsNewestPiece)
{
    PointAt(0, 0);
    for (float x : {10.0f, 20.0f, 30.0f})
        PointAt(x, 0);
    ASSERT_EQ(m_slash->GetVertexCount(), 6);
    // An update of zero seconds builds the strips without shrinking them, so the full half width
    // of 9 can be checked.
    m_slash->UpdateTrail(0.0f);
    // These pointers are read again after later updates, so the test relies on the strips being
    // rewritten in place.
    const ImmediateVertex* left = m_slash->GetStrip(0);
    const ImmediateVertex* right = m_slash->GetStrip(1);
    EXPECT_NEAR(left[0].u, -0.02f, 1e-6f);
    EXPECT_NEAR(left[4].u, 0.96f, 1e-6f);
    EXPECT_FLOAT_EQ(left[5].y, 9.0f) << "strip 0 lies left of a rightward stroke";
    EXPECT_FLOAT_EQ(right[5].y, -9.0f);
    // Index 6 lies past the six counted vertices: the tip is written after them and left out of
    // GetVertexCount. Its x is 30 + 22.5 = 52.5.
    EXPECT_FLOAT_EQ(left[6].x, 30.0f + 2.5f * 9.0f) << "the tip leads the newest point";
    EXPECT_EQ(left[6].u, 1.0f);
    EXPECT_FLOAT_EQ(m_slash->GetHitLength(), 25.0f) << "half of the newest move, squared";
    // The cast is unchecked and holds only while the slash uses a line as its shape. That line
    // covers the newer half of the last move, from 25 to 30, which is why the squared length is 5
    // * 5.
    const auto& line = static_cast<const ColLine&>(*m_slash->m_shape);
    EXPECT_TRUE(line.m_origin.Equals({25, 0, 0}));
    EXPECT_TRUE(line.m_end.Equals({30, 0, 0}));

    // 0.1 s takes 4.5 off the half width of 9. The second 0.1 s takes the rest, so all three
    // points go in the same update.
    m_slash->UpdateTrail(0.1f);
    EXPECT_EQ(m_slash->GetVertexCount(), 6);
    EXPECT_NEAR(left[1].y, 4.5f, 1e-4f) << "45 units of width a second at length 1";
    m_slash->UpdateTrail(0.1f);
    EXPECT_EQ(m_slash->GetVertexCount(), 0) << "points at no width are dropped";
}

TEST_F(SlashTrailTest, TheSlashKeepsStillDuringTheRoundEndCountdown)
{
    PointAt(0, 0);
    PointAt(10, 0);
    g_globals.bombCountdown = 1.0f;
    InputEvent event;
    event.value = 600.0f;
    EXPECT_FALSE(m_slash->OnPointerX(&event));
    EXPECT_FALSE(m_slash->OnPointerY(&event));
    EXPECT_TRUE(m_slash->m_position.Equals({10, 0, 0}));
    // 40 units from the newest point would be far enough at any other time, so the refusal comes
    // from the countdown.
    EXPECT_FALSE(PointAt(50, 0)) << "and takes no points";

    m_slash->m_bombMark = 1;
    m_slash->UpdateTrail(0.0f);
    EXPECT_EQ(m_slash->GetStrip(0)[0].diffuse, 0xFFFF0000u) << "the blade that cut the bomb turns red";
    // A squared length cannot be negative, so -1 marks a slash without a hit line.
    EXPECT_EQ(m_slash->GetHitLength(), -1.0f);
}

TEST_F(SlashTrailTest, AFinishedStrokeLeavesAFadingCopyThatIsGoneAfterTwoSeconds)
{
    LoadSlashResources();
    // The first flag, false in SetUp, is switched on so that an ended stroke leaves a copy.
    SetBladeShape(true, false, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    PointAt(0, 0);
    for (float x : {10.0f, 20.0f, 30.0f})
        PointAt(x, 0);
    FadingTrails& fading = FadingTrails::GetInstance();
    // The fading trails are a singleton that outlives a test, so the index is compared with its
    // earlier value and not with a fixed number.
    const int before = fading.GetIndex();
    // The second draw without a new point ends the stroke, and that is when the copy is stored.
    m_slash->RenderTrail();
    m_slash->RenderTrail();
    const int index = fading.GetIndex();
    ASSERT_NE(index, before);
    EXPECT_EQ(fading.GetAlpha(index), 1.0f);
    UpdateSlashShared(1.0f);
    const ImmediateVertex* copy = fading.GetStrip(index, 0);
    EXPECT_EQ(copy[0].diffuse >> 24, 0u) << "the old end is clear";
    EXPECT_GT(copy[5].diffuse >> 24, 0u) << "the head still glows";
    UpdateSlashShared(1.0f);
    // Runs to 6 so that the tip after the six strip vertices is checked as well.
    for (int j = 0; j <= 6; ++j)
        EXPECT_EQ(copy[j].diffuse >> 24, 0u) << j;
    m_slash->Release();
    m_slash->Release();
    EXPECT_EQ(m_slash->GetStrip(0), nullptr) << "releasing twice is harmless";
}

// The blade style is global, so each test here must leave it reset, with the colour speed back at
// 1, for the tests that follow.
class BladeStyleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ResetBladeStyle();
        GetBladeStyle().colourSpeed = 1.0f;
    }
};

TEST_F(BladeStyleTest, PerSlashStartsAtARandomKeyAndEveryStrokeTakesTheNext)
{
    const Colour keys[4] = {Colour(0xFFFF0000u), Colour(0xFF00FF00u), Colour(0xFF0000FFu), Colour(0xFFFFFF00u)};
    GlobalRandom.Seed(99);
    // A second generator with the same seed foretells the draw SetBladeStyle makes. Any other draw
    // from GlobalRandom in between would break the match.
    GameRandom replay(99);
    const std::uint32_t first = replay.NextInt(4);
    SetBladeStyle(4, keys, BladeColourMode::PER_SLASH, 1.0f, nullptr, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(GetBladeStyle().phase, static_cast<float>(first));

    const ScopedValue<GameGlobals> globals(g_globals);
    ClearGameGlobals();
    SlashEntity slash;
    slash.Init(0, 0, nullptr);
    slash.PostUpdate(0.0f);
    // Five strokes over four keys wrap whatever the start: from key 2 they take 3, 0, 1, 2, 3.
    for (std::uint32_t stroke = 1; stroke <= 5; ++stroke) {
        slash.StartStroke();
        EXPECT_EQ(slash.m_baseColour.argb, keys[(first + stroke) % 4].argb) << stroke;
        // Two draws end the stroke, so the next StartStroke begins a new one.
        slash.RenderTrail();
        slash.RenderTrail();
    }
}

TEST_F(BladeStyleTest, TheKeyCountIsHeldToOneToSixteen)
{
    Colour many[20];
    for (int i = 0; i < 20; ++i)
        many[i] = Colour(0xFF000000u | static_cast<std::uint32_t>(i));
    SetBladeStyle(20, many, BladeColourMode::LERP, 1.0f, nullptr, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(GetBladeStyle().keyCount, 16);
    EXPECT_EQ(GetBladeStyle().keys[15].argb, many[15].argb);

    SetBladeStyle(0, nullptr, BladeColourMode::LERP, 1000.0f, nullptr, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(GetBladeStyle().keyCount, 1);
    Colour out;
    AdvanceBladeColour(0.5f, &out);
    EXPECT_EQ(out.argb, 0xFFFFFFFFu) << "a style without colours is white and the phase never loops";
}

TEST_F(BladeStyleTest, LerpRunsBetweenTheKeysAndWrapsRound)
{
    const Colour keys[2] = {Colour(0xFF0000FFu), Colour(0x00FF0000u)};
    SetBladeStyle(2, keys, BladeColourMode::LERP, 1.0f, nullptr, nullptr, false, nullptr, nullptr);
    Colour out;
    // Halfway, each changing channel is 127.5 and is cut to 0x7F. Alpha is blended like the
    // colours.
    AdvanceBladeColour(0.5f, &out);
    EXPECT_EQ(out.argb, 0x7F7F007Fu);
    AdvanceBladeColour(0.5f, &out);
    EXPECT_EQ(out.argb, keys[1].argb);
    // The phase goes from 1 to 2.004 and wraps at the key count to 0.004, close enough to key 0 to
    // give its exact colour.
    AdvanceBladeColour(1.004f, &out);
    EXPECT_EQ(out.argb, keys[0].argb) << "within 0.01 of a key counts as the key";
    AdvanceBladeColour(-5.0f, &out);
    EXPECT_EQ(GetBladeStyle().phase, 0.0f) << "outside NONE a negative phase stops at 0";
    // Near 1e30 a float cannot register a step of 2, so wrapping by repeated subtraction would
    // never end.
    AdvanceBladeColour(1e30f, &out);
    EXPECT_GE(GetBladeStyle().phase, 0.0f);
    EXPECT_LE(GetBladeStyle().phase, 2.0f);
}

}  // namespace
