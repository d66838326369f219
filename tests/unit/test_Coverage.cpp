/*
 * Checks the geometry that decides whether a window is completely hidden by those stacked above
 * it. SubtractRect is tested on pairs of rectangles, by the number, area and disjointness of the
 * pieces left over. WhollyCovered is tested on lists of windows ordered from lowest to highest,
 * with a list of monitors that limits which part of the window matters. The windows are plain
 * values built by small helpers, so no display is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/windowing/Coverage.h"

namespace {

using platform::RECT;
using platform::StackedWindow;
using platform::SubtractRect;
using platform::WhollyCovered;

// Turns a position and a size into edges, with right and bottom exclusive: the strip's 746 x 27 at
// (3, 22) becomes {3, 22, 749, 49}.
RECT frame(int32_t x, int32_t y, int32_t width, int32_t height) { return {x, y, x + width, y + height}; }

// WhollyCovered finds the window in question by this id, so the other windows in the tables use
// different ones.
constexpr uint32_t kStrip = 7;
// The strip: 746 x 27 at (3, 22), as a frameless strip stands on the primary monitor.
const RECT kStripFrame = frame(3, 22, 746, 27);
// The first flag says that the window is shown, the second that it is opaque; a window must have
// both to cover anything.
StackedWindow strip() { return {kStrip, kStripFrame, true, true}; }
StackedWindow opaque(uint32_t id, RECT r) { return {id, r, true, true}; }

// The area of a list of rectangles, which SubtractRect keeps disjoint.
int64_t area(const std::vector<RECT>& pieces) {
    int64_t sum = 0;
    // The width is widened before the multiplication, so the product is computed in 64 bits.
    // Adding up is only right for disjoint pieces, as a shared part would count twice.
    for (const RECT& r : pieces) sum += int64_t{r.right - r.left} * (r.bottom - r.top);
    return sum;
}

// The areas can be checked by hand: the ring is 100 - 16 = 84, the corner 100 - 25 = 75. An empty
// rectangle must give no piece at all, not one empty piece.
TEST(SubtractRect, LeavesWhatLiesOutsideInDisjointPieces) {
    struct Case {
        const char* what;
        RECT a;
        RECT b;
        // The count is fixed as well because the area alone would not notice needless cuts.
        size_t pieces;
        int64_t area;
    };
    const Case cases[] = {
        {"apart: all of it", frame(0, 0, 10, 10), frame(20, 20, 5, 5), 1, 100},
        {"touching edges share nothing (right and bottom exclusive)", frame(0, 0, 10, 10), frame(10, 0, 5, 10), 1,
         100},
        {"wholly inside b: nothing", frame(2, 2, 4, 4), frame(0, 0, 10, 10), 0, 0},
        {"b in the middle: a ring of four", frame(0, 0, 10, 10), frame(3, 3, 4, 4), 4, 84},
        {"b over the left half", frame(0, 0, 10, 10), frame(-5, -5, 10, 20), 1, 50},
        {"b over a corner", frame(0, 0, 10, 10), frame(5, 5, 10, 10), 2, 75},
        {"empty a", frame(0, 0, 0, 10), frame(0, 0, 5, 5), 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<RECT> rest = SubtractRect(c.a, c.b);
        EXPECT_EQ(rest.size(), c.pieces) << c.what;
        EXPECT_EQ(area(rest), c.area) << c.what;
        // A correct total could still hide an overlap made up for by a gap, so the pieces are also
        // compared with each other.
        for (size_t i = 0; i < rest.size(); ++i) {
            EXPECT_TRUE(SubtractRect(rest[i], c.b).size() == 1) << c.what << ": a piece overlaps b";
            for (size_t j = i + 1; j < rest.size(); ++j) {
                // If the two pieces shared even one pixel, taking one from the other would leave
                // less area.
                EXPECT_EQ(area(SubtractRect(rest[i], rest[j])), area({rest[i]})) << c.what << ": pieces overlap";
            }
        }
    }
}

TEST(WhollyCovered, CountsOnlyShownOpaqueWindowsAboveTheWindow) {
    const RECT over = frame(0, 0, 1280, 560);
    struct Case {
        const char* what;
        std::vector<StackedWindow> stack;  // lowest first
        bool covered;
    };
    // The near misses each leave a single line of pixels free: a width of 745 ends at x = 748 and
    // leaves that column, a height of 48 leaves row 48. The two halves meet at x = 400, and moving
    // the second to 401 uncovers column 400. The three stripes meet at y = 30 and y = 40, both
    // within the strip's rows 22 to 48.
    const Case cases[] = {
        {"nothing above", {opaque(1, over), strip()}, false},
        {"one window over all of it", {strip(), opaque(1, over)}, true},
        {"the same window below it", {opaque(1, over), strip()}, false},
        {"exactly its frame", {strip(), opaque(1, kStripFrame)}, true},
        {"one pixel short on the right", {strip(), opaque(1, frame(3, 22, 745, 27))}, false},
        {"one pixel short at the bottom", {strip(), opaque(1, frame(0, 0, 800, 48))}, false},
        {"two halves side by side", {strip(), opaque(1, frame(0, 0, 400, 100)), opaque(2, frame(400, 0, 400, 100))},
         true},
        {"two halves with a pixel's gap",
         {strip(), opaque(1, frame(0, 0, 400, 100)), opaque(2, frame(401, 0, 400, 100))},
         false},
        {"two overlapping windows, one below the strip",
         {opaque(1, frame(0, 0, 400, 100)), strip(), opaque(2, frame(400, 0, 400, 100))},
         false},
        {"three stripes across it",
         {strip(), opaque(1, frame(0, 0, 800, 30)), opaque(2, frame(0, 30, 800, 10)), opaque(3, frame(0, 40, 800, 20))},
         true},
        {"minimised (or unmapped) over it", {strip(), {1, over, false, true}}, false},
        {"translucent or shaped over it", {strip(), {1, over, true, false}}, false},
        {"translucent over an opaque one that covers it", {strip(), opaque(1, over), {2, over, true, false}}, true},
        {"translucent beside an opaque half",
         {strip(), opaque(1, frame(0, 0, 400, 100)), {2, frame(400, 0, 400, 100), true, false}},
         false},
        {"a full-screen window", {opaque(1, frame(0, 0, 200, 200)), strip(), opaque(2, frame(0, 0, 1280, 1024))},
         true},
        {"not in the stack at all", {opaque(1, over), opaque(2, over)}, false},
    };
    // The empty monitor list means that nothing is clipped: the whole frame has to be covered.
    for (const Case& c : cases) EXPECT_EQ(WhollyCovered(c.stack, kStrip, {}), c.covered) << c.what;
}

TEST(WhollyCovered, TheWindowsOwnStateMakesItNoCover) {
    // A translucent strip (its own opacity) or one listed twice is not covered by itself.
    const StackedWindow translucentStrip{kStrip, kStripFrame, true, false};
    EXPECT_FALSE(WhollyCovered({translucentStrip}, kStrip, {}));
    // The second entry lies above the first, is opaque and has the same frame, so only its id
    // keeps it from counting as a cover.
    EXPECT_FALSE(WhollyCovered({strip(), strip()}, kStrip, {}));
    // Being translucent itself does not keep the strip from being covered by an opaque window
    // above it.
    EXPECT_TRUE(WhollyCovered({translucentStrip, opaque(1, kStripFrame)}, kStrip, {}));
}

TEST(WhollyCovered, OnlyThePartOnAMonitorNeedsCovering) {
    // 1600 x 900 and a 1920 x 1080 monitor to its right, 100 pixels higher: the strip straddles both.
    const std::vector<RECT> twoMonitors{frame(0, 0, 1600, 900), frame(1600, -100, 1920, 1080)};
    // It spans x 1400 to 1800 and y 880 to 907. The left monitor shows 200 x 20 of it, the right
    // one 200 x 27; the seven rows below y = 900 on the left are on no monitor.
    const StackedWindow straddling{kStrip, frame(1400, 880, 400, 27), true, true};
    struct Case {
        const char* what;
        StackedWindow self;
        std::vector<StackedWindow> above;
        std::vector<RECT> monitors;
        bool covered;
    };
    // In the first row the strip reaches x = 1500 but the monitor ends at 1280, where the cover
    // ends too; without monitors the part from 1280 on counts as uncovered. The corner row covers
    // exactly the 200 x 20 that the left monitor shows. A strip off every monitor has no part to
    // cover, and the answer is then false, even with a window right over it.
    const Case cases[] = {
        {"half off the screen's right edge, the half on it covered", {kStrip, frame(1100, 10, 400, 27), true, true},
         {opaque(1, frame(1000, 0, 280, 100))}, {frame(0, 0, 1280, 1024)}, true},
        {"the same with no monitors known: the whole frame counts", {kStrip, frame(1100, 10, 400, 27), true, true},
         {opaque(1, frame(1000, 0, 280, 100))}, {}, false},
        {"over two monitors, a full-screen window on each", straddling,
         {opaque(1, twoMonitors[0]), opaque(2, twoMonitors[1])}, twoMonitors, true},
        {"over two monitors, a full-screen window on one only", straddling, {opaque(1, twoMonitors[0])}, twoMonitors,
         false},
        {"the corner below the right monitor's top but off the left one", straddling,
         {opaque(1, frame(1400, 880, 200, 20)), opaque(2, twoMonitors[1])}, twoMonitors, true},
        {"mirrored monitors (the same area twice)", strip(), {opaque(1, frame(0, 0, 1280, 560))},
         {frame(0, 0, 1280, 1024), frame(0, 0, 1280, 1024)}, true},
        {"wholly off every monitor: not known to be covered", {kStrip, frame(5000, 5000, 100, 20), true, true},
         {opaque(1, frame(4000, 4000, 2000, 2000))}, twoMonitors, false},
    };
    for (const Case& c : cases) {
        // The window itself goes in first because the stack is read from the lowest up, which puts
        // all the others above it.
        std::vector<StackedWindow> stack{c.self};
        stack.insert(stack.end(), c.above.begin(), c.above.end());
        EXPECT_EQ(WhollyCovered(stack, kStrip, c.monitors), c.covered) << c.what;
    }
}

}  // namespace
