#include <gtest/gtest.h>

#include <vector>

#include "strip/ScreenEdges.h"

namespace {

// 1280 x 1024 pixels at 15 twips a pixel, with a 30-pixel panel at the bottom.
const SnapScreen kPrimary{0, 0, 19200, 15360, 14910};
// A second monitor to the right of it, 1920 x 1080, its top 150 pixels lower, with no panel.
const SnapScreen kRight{19200, 2250, 28800, 16200, 2250 + 16200};

constexpr float kWidth = 11280;
constexpr float kHeight = 780;

TEST(SnapToEdges, MovesAWindowNearAnEdgeOntoIt) {
    struct Case {
        const char* what;
        std::vector<SnapScreen> screens;
        WindowPlace from;
        WindowPlace to;
    };
    const std::vector<SnapScreen> one{kPrimary};
    const std::vector<SnapScreen> two{kPrimary, kRight};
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlace snapped = SnapToEdges(c.screens, c.from, kWidth, kHeight);
        EXPECT_FLOAT_EQ(snapped.left, c.to.left);
        EXPECT_FLOAT_EQ(snapped.top, c.to.top);
    }
}

TEST(SnapToEdges, AWindowLargerThanItsScreenKeepsItsTitleBarOnIt) {
    struct Case {
        const char* what;
        float width, height;
        WindowPlace from;
        WindowPlace to;
    };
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
        const WindowPlace snapped = SnapToEdges({kPrimary, kRight}, c.from, c.width, c.height);
        EXPECT_FLOAT_EQ(snapped.left, c.to.left);
        EXPECT_FLOAT_EQ(snapped.top, c.to.top);
    }
}

TEST(SnapToEdges, WithoutScreensLeavesThePlace) {
    const WindowPlace snapped = SnapToEdges({}, {-5000, 90000}, kWidth, kHeight);
    EXPECT_FLOAT_EQ(snapped.left, -5000);
    EXPECT_FLOAT_EQ(snapped.top, 90000);
}

TEST(ScreenOfWindow, TheOneHoldingTheCentreElseTheNearest) {
    const std::vector<SnapScreen> two{kPrimary, kRight};
    EXPECT_EQ(ScreenOfWindow(two, {3000, 3000}, kWidth, kHeight), 0);
    EXPECT_EQ(ScreenOfWindow(two, {19200 - kWidth / 2 + 1, 3000}, kWidth, kHeight), 1);
    EXPECT_EQ(ScreenOfWindow(two, {19200 - kWidth / 2 - 1, 3000}, kWidth, kHeight), 0);
    // In the primary's panel strip (below its work area, inside the screen) it still belongs to the primary.
    EXPECT_EQ(ScreenOfWindow(two, {3000, 15000 - kHeight / 2}, kWidth, kHeight), 0);
    EXPECT_EQ(ScreenOfWindow(two, {90000, 0}, kWidth, kHeight), 1);
    EXPECT_EQ(ScreenOfWindow({}, {0, 0}, kWidth, kHeight), -1);
}

}  // namespace
