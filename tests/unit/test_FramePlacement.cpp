/*
 * Feeds invented monitors and window frames to the placement functions, so no display is needed.
 * KeepOnWorkArea answers with a new origin for a frame whose size stays as it is, and
 * MonitorOfFrame with an index into the list of screens. Both take the screens as an argument,
 * which lets a test leave the list empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/windowing/FramePlacement.h"

namespace {

using platform::FrameOrigin;
using platform::RECT;
using platform::ScreenArea;

// 1600 x 900 with a 26-pixel panel at the bottom, and a 1920 x 1080 monitor to its right, 100 pixels higher, with
// a 30-pixel panel at its top.
const ScreenArea kPrimary{{0, 0, 1600, 900}, {0, 0, 1600, 874}, true};
const ScreenArea kRight{{1600, -100, 3520, 980}, {1600, -70, 3520, 980}, false};

// Right and bottom are the origin plus the size: a frame at x 3400, 400 wide, ends at 3800, which
// is 280 past the right monitor's 3520, so it has to move to 3120.
RECT frame(int32_t x, int32_t y, int32_t width, int32_t height) { return {x, y, x + width, y + height}; }

TEST(KeepOnWorkArea, PutsTheWholeFrameOnTheWorkAreaOfItsMonitor) {
    struct Case {
        const char* what;
        RECT frame;
        FrameOrigin to;
    };
    const Case cases[] = {
        {"inside: stays", frame(300, 200, 540, 430), {300, 200}},
        {"at the work area's edges: stays", frame(0, 0, 1600, 874), {0, 0}},
        {"title bar above the screen (a dialog centred on a strip in the corner)", frame(140, -24, 539, 434),
         {140, 0}},
        {"left of the screen", frame(-30, 300, 400, 300), {0, 300}},
        {"over the panel at the bottom", frame(300, 700, 400, 300), {300, 574}},
        {"beyond the right edge, on no monitor's work area", frame(3400, 300, 400, 300), {3120, 300}},
        {"mostly on the second monitor: its work area, below its panel", frame(1500, -90, 400, 300), {1600, -70}},
        {"taller than the work area: title bar at its top", frame(500, -42, 520, 1024), {500, 0}},
        {"wider than the work area: starts at its left", frame(-38, 300, 1638, 66), {0, 300}},
        {"on no screen at all: onto the nearest", frame(-5000, 200, 300, 200), {0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameOrigin origin = platform::KeepOnWorkArea({kPrimary, kRight}, c.frame);
        EXPECT_EQ(origin.x, c.to.x);
        EXPECT_EQ(origin.y, c.to.y);
    }
}

TEST(KeepOnWorkArea, AnUnreadableWorkAreaLeavesTheScreenAndNoScreenLeavesThePlace) {
    // The empty work area makes the whole screen the limit: 900 - 300 gives y 600, where a usable
    // area ending at 874 would give 574.
    const ScreenArea unreadable{{0, 0, 1600, 900}, {0, 0, 0, 0}, true};
    const FrameOrigin onScreen = platform::KeepOnWorkArea({unreadable}, frame(300, 800, 400, 300));
    EXPECT_EQ(onScreen.x, 300);
    EXPECT_EQ(onScreen.y, 600);
    const FrameOrigin nowhere = platform::KeepOnWorkArea({}, frame(-300, -800, 400, 300));
    EXPECT_EQ(nowhere.x, -300);
    EXPECT_EQ(nowhere.y, -800);
}

TEST(MonitorOfFrame, TheOneItOverlapsMostElseTheNearest) {
    // The order matters, as the expected numbers are positions in this list. At x 1300 the frame
    // has 300 of its 400 pixels on the first screen; at 1500 it has 300 on the second.
    const std::vector<ScreenArea> two{kPrimary, kRight};
    EXPECT_EQ(platform::MonitorOfFrame(two, frame(1300, 100, 400, 300)), 0);
    EXPECT_EQ(platform::MonitorOfFrame(two, frame(1500, 100, 400, 300)), 1);
    EXPECT_EQ(platform::MonitorOfFrame(two, frame(5000, 100, 400, 300)), 1);
    EXPECT_EQ(platform::MonitorOfFrame(two, frame(-900, 1000, 400, 300)), 0);
    // With no screens there is no valid index, so callers must check for -1 before using the
    // result.
    EXPECT_EQ(platform::MonitorOfFrame({}, frame(0, 0, 10, 10)), -1);
}

}  // namespace
