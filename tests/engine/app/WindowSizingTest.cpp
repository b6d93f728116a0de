/*
 * Checks how a window rectangle or client size is corrected to a fixed aspect ratio. The table
 * cases feed KeepAspectWhileSizing the dragged edge, the proposed rectangle and the frame, and
 * compare the full rectangle, so the anchored sides are checked along with the corrected one. The
 * last test covers KeepAspectAfterResize, which has just two sizes and must infer the edge from
 * what changed.
 */
#include "engine/app/WindowSizing.h"

#include <gtest/gtest.h>

namespace {

using Brimsel::ClientSize;
using Brimsel::SizingEdge;
using Brimsel::SizingRect;

constexpr float kFourThree = 4.0f / 3.0f;

// frame holds border thicknesses in its four fields, not a position; an empty one makes window and
// client area the same.
struct SizingCase {
    const char* name;
    SizingEdge edge;
    SizingRect proposed;
    SizingRect frame;
    float ratio;
    SizingRect expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const SizingCase& c, std::ostream* out) { *out << c.name; }

class KeepAspect : public ::testing::TestWithParam<SizingCase> {};

TEST_P(KeepAspect, GivesTheClientAreaTheRatioAndKeepsTheOppositeCorner)
{
    const SizingCase& c = GetParam();
    const SizingRect result = Brimsel::KeepAspectWhileSizing(c.edge, c.proposed, c.frame, c.ratio);
    EXPECT_EQ(result, c.expected) << "got " << result.left << ", " << result.top << ", " << result.right << ", "
                                  << result.bottom;
}

// A frame of 4 pixels with a 26-pixel title bar; client areas are the rectangles less it.
constexpr SizingRect kFrame{4, 26, 4, 4};

// In RightEdgeFramed the client width is 908 - 100 - 8 = 800, which needs 600 in height; adding 30
// for the frame puts the bottom at 50 + 630 = 680. In TopRightKeepsBottomLeft the width 1000 asks
// for 750, and with the bottom fixed at 700 the top lands at -50. A ratio of 0 or an edge of None
// returns the proposal as it came.
INSTANTIATE_TEST_SUITE_P(
    WindowSizing, KeepAspect,
    ::testing::Values(
        // Client 800 wide by the right edge: 600 high.
        SizingCase{"RightEdge", SizingEdge::Right, {0, 0, 800, 123}, {}, kFourThree, {0, 0, 800, 600}},
        SizingCase{"RightEdgeFramed", SizingEdge::Right, {100, 50, 908, 80}, kFrame, kFourThree, {100, 50, 908, 680}},
        SizingCase{"LeftEdge", SizingEdge::Left, {200, 0, 1000, 10}, {}, kFourThree, {200, 0, 1000, 600}},
        SizingCase{"BottomEdge", SizingEdge::Bottom, {0, 0, 5, 600}, {}, kFourThree, {0, 0, 800, 600}},
        SizingCase{"TopEdgeWide", SizingEdge::Top, {10, 20, 11, 520}, {}, 1.6f, {10, 20, 810, 520}},
        // Corners: 1000 x 600 is wider than 4:3, the width wins; 700 x 600 is taller, the height wins.
        SizingCase{"BottomRightWide", SizingEdge::BottomRight, {0, 0, 1000, 600}, {}, kFourThree, {0, 0, 1000, 750}},
        SizingCase{"BottomRightTall", SizingEdge::BottomRight, {0, 0, 700, 600}, {}, kFourThree, {0, 0, 800, 600}},
        SizingCase{
            "BottomRightFramed", SizingEdge::BottomRight, {0, 0, 1008, 630}, kFrame, kFourThree, {0, 0, 1008, 780}},
        SizingCase{"TopLeftKeepsBottomRight",
                   SizingEdge::TopLeft,
                   {300, 200, 1000, 800},
                   {},
                   kFourThree,
                   {200, 200, 1000, 800}},
        SizingCase{
            "TopRightKeepsBottomLeft", SizingEdge::TopRight, {0, 100, 1000, 700}, {}, kFourThree, {0, -50, 1000, 700}},
        SizingCase{"BottomLeftKeepsTopRight",
                   SizingEdge::BottomLeft,
                   {300, 0, 1000, 600},
                   {},
                   kFourThree,
                   {200, 0, 1000, 600}},
        SizingCase{"OtherEdgeUnchanged", SizingEdge::None, {1, 2, 3, 4}, {}, kFourThree, {1, 2, 3, 4}},
        SizingCase{"NoUsableRatioUnchanged", SizingEdge::Right, {0, 0, 800, 10}, {}, 0.0f, {0, 0, 800, 10}}),
    [](const ::testing::TestParamInfo<SizingCase>& param) { return param.param.name; });

TEST(WindowSizing, AResizeIsReadAsTheEdgeThatChanged)
{
    struct Case {
        ClientSize before;
        ClientSize after;
        ClientSize kept;
    };
    const Case cases[] = {
        {{640, 480}, {800, 480}, {800, 600}},  // width only: the right edge
        {{640, 480}, {640, 300}, {400, 300}},  // height only: the bottom edge
        {{640, 480}, {1000, 600}, {1000, 750}},  // both: the bottom-right corner
        {{640, 480}, {700, 600}, {800, 600}},   {{640, 480}, {640, 480}, {640, 480}},  // no change
    };
    for (const Case& c : cases) {
        // Going from 640 x 480 to 700 x 600 changes both sides, so it follows the corner rule: 700
        // / 600 is below 4:3, the height wins and the width becomes 800.
        const ClientSize kept = Brimsel::KeepAspectAfterResize(c.before, c.after, kFourThree);
        EXPECT_EQ(kept, c.kept) << c.after.width << " x " << c.after.height;
    }
}

}  // namespace
