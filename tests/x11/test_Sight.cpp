// Whether a window can be seen, as the X server tells it: covered by another window, marked hidden by a window
// manager, or on another workspace. Run on a private virtual X server without a window manager, where the test
// sets the window manager's properties itself (tests/x11/run.sh).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "clock/RealDate.h"
#include "platform/windowing/Visibility.h"
#include "strip/frmMain.h"
#include "support/PaintCounter.h"
#include "x11/X11Test.h"

namespace {

// Sets a property of 32-bit values as a window manager would, or removes it (no value).
void setProperty(xcb_window_t window, const char* name, xcb_atom_t type, std::optional<std::vector<uint32_t>> values) {
    if (values) {
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom(name), type, 32,
                            static_cast<uint32_t>(values->size()), values->data());
    } else {
        xcb_delete_property(connection(), window, atom(name));
    }
    xcb_flush(connection());
}

TEST(Sight, ACoveredStripSleepsAndItsFirstFrameUncoveredIsPresent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::FixedClock clock{2005, 7, 21, 43200.2};
    frmMain strip(clock, dir.path() + QLatin1Char('/'), [] { return false; });
    ASSERT_TRUE(strip.Form_Load());
    strip.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.sight().Seen(); }, 3000));
    strip.tmrTimer.fireNow();
    const QRect place = strip.frameGeometry();

    // Half of it covered, it is still seen.
    QWidget cover;
    cover.setWindowFlag(Qt::X11BypassWindowManagerHint);
    cover.setGeometry(place.x(), place.y(), place.width() / 2, place.height());
    cover.show();
    QTest::qWait(300);
    EXPECT_TRUE(strip.sight().Seen());

    // Wholly covered, it is not, and it wakes next for the title.
    cover.setGeometry(place.adjusted(-10, -10, 10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip.sight().Seen(); }, 3000));
    EXPECT_GT(strip.tmrTimer.RemainingTime(), 60000);
    clock.set(2005, 7, 21, 43800.2);
    const QString before = strip.lblReal.Caption();

    PaintRecorder recorder(strip.lblReal);
    cover.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip.sight().Seen(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }, 3000));
    EXPECT_NE(before, formatRealDate(clock.now()));
    EXPECT_EQ(recorder.painted.front(), formatRealDate(clock.now()));
    EXPECT_LE(strip.tmrTimer.RemainingTime(), 1000);
}

TEST(Sight, WindowManagerStatesAndWorkspacesHideAWindow) {
    const uint32_t all = 0xFFFFFFFFU;
    struct Case {
        const char* what;
        bool hidden;                    // _NET_WM_STATE holds _NET_WM_STATE_HIDDEN
        std::optional<uint32_t> onDesktop;  // _NET_WM_DESKTOP of the window
        std::optional<uint32_t> shown;      // _NET_CURRENT_DESKTOP of the root window
        bool seen;
    };
    const Case cases[] = {
        {"marked hidden (minimised, still mapped)", true, std::nullopt, std::nullopt, false},
        {"no longer hidden", false, std::nullopt, std::nullopt, true},
        {"on the workspace shown", false, 0, 0, true},
        {"on another workspace", false, 1, 0, false},
        {"that workspace is shown now", false, 1, 1, true},
        {"another one again", false, 1, 2, false},
        {"on every workspace", false, all, 2, true},
        {"a desktop the window manager does not name", false, 1, std::nullopt, true},
        {"hidden on the workspace shown", true, 2, 2, false},
    };
    QWidget window;
    window.setGeometry(100, 100, 200, 40);
    const std::unique_ptr<platform::VisibilityWatch> sight = platform::WatchVisibility(window);
    EXPECT_FALSE(sight->Seen()) << "not shown yet";
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sight->Seen(); }, 3000));
    const auto id = static_cast<xcb_window_t>(window.winId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setProperty(id, "_NET_WM_STATE", XCB_ATOM_ATOM,
                    std::vector<uint32_t>(c.hidden ? 1 : 0, atom("_NET_WM_STATE_HIDDEN")));
        setProperty(id, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL,
                    c.onDesktop ? std::optional(std::vector<uint32_t>{*c.onDesktop}) : std::nullopt);
        setProperty(root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL,
                    c.shown ? std::optional(std::vector<uint32_t>{*c.shown}) : std::nullopt);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sight->Seen() == c.seen; }, 3000));
        // And it stays so: no later event of the same changes turns it back.
        QTest::qWait(100);
        EXPECT_EQ(sight->Seen(), c.seen);
    }
    setProperty(root(), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, std::nullopt);
}

}  // namespace
