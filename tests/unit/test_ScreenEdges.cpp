/*
 * Checks how a window's top-left place is moved onto nearby screen edges, kept on an edge when the
 * window changes size, and matched to one of several screens. Each test passes plain numbers in
 * twips (a list of screens, a place and a size) to one of three functions and compares the place
 * or the screen index that comes back. The tables put many cases just inside and just outside a
 * limit, so a limit moved by a single twip fails. The tests share nothing but constants and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "strip/ScreenEdges.h"

namespace {

// 1280 x 1024 pixels at 15 twips a pixel, with a 30-pixel panel at the bottom.
const SnapScreen kPrimary{{0, 0, 19200, 15360}, {0, 0, 19200, 14910}};
// A second monitor to the right of it, 1920 x 1080, its top 150 pixels lower, with no panel.
const SnapScreen kRight{{19200, 2250, 48000, 18450}, {19200, 2250, 48000, 18450}};
// The primary with a 27-pixel panel at the top instead, and with a 32-pixel one at the top and a 48-pixel one on
// the left.
const SnapScreen kTopPanel{{0, 0, 19200, 15360}, {0, 405, 19200, 15360}};
const SnapScreen kTopAndLeftPanels{{0, 0, 19200, 15360}, {720, 480, 19200, 15360}};

// 752 by 52 pixels at 15 twips a pixel. The centre of such a window lies 5640 right of and 390
// below its place, which matters wherever the centre picks the screen.
constexpr float kWidth = 11280;
constexpr float kHeight = 780;

// The zone is 1500 twips deep and its end is outside it: a left of 1499 goes to 0, 1500 stays. On
// the right and bottom the window's own size counts too, so a left of 6421 (19200 - 1500 - 11280 +
// 1) snaps to 7920, while 6420 stays. The two axes are settled separately, which is how a corner
// takes both edges.
TEST(SnapToEdges, MovesAWindowNearAnEdgeOntoIt) {
    struct Case {
        const char* what;
        std::vector<SnapScreen> screens;
        SnapPlace from;
        SnapPlace to;
    };
    const std::vector<SnapScreen> one{kPrimary};
    const std::vector<SnapScreen> two{kPrimary, kRight};
    // The window's centre picks the screen whose edges count. A left of 12200 puts the centre at
    // 17840, still on the primary, so the window returns to 7920 although it reached 23480 on the
    // second monitor. With the centre on no screen, the nearest one takes the window: a left of
    // 60000 becomes 48000 - 11280 = 36720.
    const Case cases[] = {
        {"in the middle: stays", one, {3000, 6000}, {3000, 6000}},
        {"left just inside the zone", one, {1499, 6000}, {0, 6000}},
        {"left at the zone's end", one, {1500, 6000}, {1500, 6000}},
        {"top just inside the zone", one, {3000, 1499}, {3000, 0}},
        {"top at the zone's end", one, {3000, 1500}, {3000, 1500}},
        {"right edge just inside the zone", one, {19200 - 1500 - kWidth + 1, 6000}, {19200 - kWidth, 6000}},
        {"right edge at the zone's end", one, {19200 - 1500 - kWidth, 6000}, {19200 - 1500 - kWidth, 6000}},
        {"bottom just inside the zone of the work area",
         one,
         {3000, 14910 - 1500 - kHeight + 1},
         {3000, 14910 - kHeight}},
        {"bottom at the zone's end", one, {3000, 14910 - 1500 - kHeight}, {3000, 14910 - 1500 - kHeight}},
        {"a corner takes both edges", one, {100, 100}, {0, 0}},
        {"above and left of the screen", one, {-30000, -9000}, {0, 0}},
        {"far below and right: pulled back into the corner", one, {90000, 90000}, {19200 - kWidth, 14910 - kHeight}},
        {"on the second monitor, near its left edge", two, {19200 + 900, 6000}, {19200, 6000}},
        {"on the second monitor, near its top", two, {24000, 2250 + 600}, {24000, 2250}},
        {"on the second monitor, near its right edge", two, {48000 - kWidth - 600, 6000}, {48000 - kWidth, 6000}},
        {"on the second monitor, near its bottom", two, {24000, 18450 - kHeight - 600}, {24000, 18450 - kHeight}},
        {"on the second monitor, in its middle: stays", two, {24000, 9000}, {24000, 9000}},
        {"centre on the primary, though overlapping the second", two, {19200 - 7000, 6000}, {19200 - kWidth, 6000}},
        {"on no screen, nearest the second: onto it", two, {60000, 9000}, {48000 - kWidth, 9000}},
        {"on no screen, below the primary: onto it", two, {3000, 20000}, {3000, 14910 - kHeight}},
        {"on no screen, above the second's top: onto it", two, {30000, 0}, {30000, 2250}},
        // A panel at the top leaves the bottom edge at the screen's bottom and moves the top edge below itself.
        {"top panel: 43 px above the bottom", {kTopPanel}, {3000, 15360 - 645 - kHeight}, {3000, 15360 - kHeight}},
        {"top panel: bottom at the zone's end", {kTopPanel}, {3000, 15360 - 1500 - kHeight},
         {3000, 15360 - 1500 - kHeight}},
        {"top panel: just below it", {kTopPanel}, {3000, 405 + 600}, {3000, 405}},
        {"top panel: under it", {kTopPanel}, {3000, 150}, {3000, 405}},
        {"top panel: top at the zone's end", {kTopPanel}, {3000, 405 + 1500}, {3000, 405 + 1500}},
        {"top and left panels: a corner", {kTopAndLeftPanels}, {900, 900}, {720, 480}},
        {"top and left panels: left at the zone's end", {kTopAndLeftPanels}, {720 + 1500, 6000}, {720 + 1500, 6000}},
        {"top and left panels: far below and right", {kTopAndLeftPanels}, {90000, 90000},
         {19200 - kWidth, 15360 - kHeight}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SnapPlace snapped = SnapToEdges(c.screens, c.from, kWidth, kHeight);
        // The macro allows four units in the last place, well under a hundredth of a twip at
        // 19200, so being off by one twip still fails.
        EXPECT_FLOAT_EQ(snapped.left, c.to.left);
        EXPECT_FLOAT_EQ(snapped.top, c.to.top);
    }
}

// When the window does not fit, the left and top edges win over the right and bottom ones, even if
// the place lies outside the left or top zone, as 2000 does.
TEST(SnapToEdges, AWindowLargerThanItsScreenKeepsItsTitleBarOnIt) {
    struct Case {
        const char* what;
        float width, height;
        SnapPlace from;
        SnapPlace to;
    };
    // Heights are measured against the work area: 15360 fits the primary's full height but not its
    // 14910, and the bottom rule alone would give a top of -450. On the second monitor, 17000
    // exceeds 16200, and that rule would give 1450, above the monitor's top at 2250.
    const Case cases[] = {
        // Right-edge rule alone would put the left edge at 19200 - 24540, off the screen.
        {"wider, near the left", 24540, kHeight, {600, 6000}, {0, 6000}},
        {"wider, its right part in the right-edge zone", 24540, kHeight, {2000, 6000}, {0, 6000}},
        {"as wide as the screen: fits", 19200, kHeight, {600, 6000}, {0, 6000}},
        {"taller than the work area", kWidth, 15360, {3000, 4000}, {3000, 0}},
        {"both", 24540, 15360, {3000, 4000}, {0, 0}},
        {"taller, on the second monitor", kWidth, 17000, {24000, 6000}, {24000, 2250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SnapPlace snapped = SnapToEdges({kPrimary, kRight}, c.from, c.width, c.height);
        EXPECT_FLOAT_EQ(snapped.left, c.to.left);
        EXPECT_FLOAT_EQ(snapped.top, c.to.top);
    }
}

// An all-zero work area is taken as not known, and the full screen rectangle stands in for it. The
// bottom edge starts 600 above 15360, so the top goes from 13980 to 14580.
TEST(SnapToEdges, AnEmptyWorkAreaLeavesTheWholeScreen) {
    const SnapScreen unread{{0, 0, 19200, 15360}, {0, 0, 0, 0}};
    const SnapPlace snapped = SnapToEdges({unread}, {3000, 15360 - 600 - kHeight}, kWidth, kHeight);
    EXPECT_FLOAT_EQ(snapped.left, 3000);
    EXPECT_FLOAT_EQ(snapped.top, 15360 - kHeight);
}

// Changing the size keeps the touched right or bottom side in place by moving the left or top.
// Going from 11280 to 8790 wide on the right edge moves the left from 7920 to 10410.
TEST(ResizedOnEdges, ASideOnTheRightOrBottomEdgeStaysThere) {
    struct Case {
        const char* what;
        SnapScreen primary;
        SnapPlace from;
        float width, height, newWidth, newHeight;
        SnapPlace to;
    };
    constexpr float N = 8790;  // the strip without the real date
    constexpr float W = kWidth;
    constexpr float H = kHeight;
    // Only a side on the edge counts, with no snap zone: 15 twips away already keeps the left. A
    // window touching both sides keeps its left as well.
    const Case cases[] = {
        {"on the right edge, narrower", kPrimary, {19200 - W, 6000}, W, H, N, H, {19200 - N, 6000}},
        {"on the right edge, wider", kPrimary, {19200 - N, 6000}, N, H, W, H, {19200 - W, 6000}},
        {"a pixel off the right edge: keeps its left", kPrimary, {19200 - W - 15, 6000}, W, H, N, H,
         {19200 - W - 15, 6000}},
        {"in the middle: keeps its left", kPrimary, {3000, 6000}, W, H, N, H, {3000, 6000}},
        {"on the left edge: keeps it", kPrimary, {0, 6000}, W, H, N, H, {0, 6000}},
        {"as wide as the work area: keeps its left", kPrimary, {0, 6000}, 19200, H, N, H, {0, 6000}},
        {"on the work area's bottom, taller", kPrimary, {3000, 14910 - H}, W, H, W, 900, {3000, 14910 - 900}},
        {"in the bottom-right corner", kPrimary, {19200 - W, 14910 - H}, W, H, N, 900, {19200 - N, 14910 - 900}},
        {"under a top panel, on the screen's bottom", kTopPanel, {3000, 15360 - H}, W, H, W, 900,
         {3000, 15360 - 900}},
        {"on the right edge of the second monitor", kPrimary, {48000 - W, 6000}, W, H, N, H, {48000 - N, 6000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SnapPlace placed =
            ResizedOnEdges({c.primary, kRight}, c.from, c.width, c.height, c.newWidth, c.newHeight);
        EXPECT_FLOAT_EQ(placed.left, c.to.left);
        EXPECT_FLOAT_EQ(placed.top, c.to.top);
    }
}

TEST(SnapToEdges, WithoutScreensLeavesThePlace) {
    const SnapPlace snapped = SnapToEdges({}, {-5000, 90000}, kWidth, kHeight);
    EXPECT_FLOAT_EQ(snapped.left, -5000);
    EXPECT_FLOAT_EQ(snapped.top, 90000);
}

TEST(ScreenOfWindow, TheOneHoldingTheCentreElseTheNearest) {
    const std::vector<SnapScreen> two{kPrimary, kRight};
    EXPECT_EQ(ScreenOfWindow(two, {3000, 3000}, kWidth, kHeight), 0);
    // The centre is at 19201 here and at 19199 in the next line, either side of the shared border,
    // while the window overlaps both screens.
    EXPECT_EQ(ScreenOfWindow(two, {19200 - kWidth / 2 + 1, 3000}, kWidth, kHeight), 1);
    EXPECT_EQ(ScreenOfWindow(two, {19200 - kWidth / 2 - 1, 3000}, kWidth, kHeight), 0);
    // In the primary's panel strip (below its work area, inside the screen) it still belongs to the primary.
    EXPECT_EQ(ScreenOfWindow(two, {3000, 15000 - kHeight / 2}, kWidth, kHeight), 0);
    EXPECT_EQ(ScreenOfWindow(two, {90000, 0}, kWidth, kHeight), 1);
    // With no screens there is no index to give, so callers must expect -1.
    EXPECT_EQ(ScreenOfWindow({}, {0, 0}, kWidth, kHeight), -1);
}

}  // namespace
