// Where the strip stands under a real window manager (openbox on a private 1600x900 virtual X server, started by
// tests/x11/run_wm.sh): a stored place restored against the frame the window manager gives it, and kept once it
// is framed; snapping to the work area a panel at the top leaves; a strip on the right edge that stays there when
// its width changes and comes back as wide at the next start.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/modCommon.h"
#include "strip/frmMain.h"
#include "support/FileBytes.h"
#include "x11/X11Test.h"

namespace {

constexpr int kScreenW = 1600;
constexpr int kScreenH = 900;
constexpr int kTwips = 15;

void pump(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.w << "x" << r.h << " at (" << r.x << " " << r.y << ")";
}

// The window's frame as the X server has it: the client's place on the root window widened by the extents the
// window manager wrote. False until the window manager has framed it.
bool frameOf(const QWidget& window, Rect& frame) {
    xcb_connection_t* c = connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    const bool framed = extents && xcb_get_property_value_length(extents) == 16;
    uint32_t e[4] = {0, 0, 0, 0};  // left, right, top, bottom
    if (framed) std::memcpy(e, xcb_get_property_value(extents), sizeof e);
    std::free(extents);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    xcb_translate_coordinates_reply_t* origin =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root(), 0, 0), nullptr);
    const bool known = framed && geometry && origin;
    if (known) {
        frame = {origin->dst_x - static_cast<int>(e[0]), origin->dst_y - static_cast<int>(e[2]),
                 geometry->width + static_cast<int>(e[0] + e[1]), geometry->height + static_cast<int>(e[2] + e[3])};
    }
    std::free(geometry);
    std::free(origin);
    return known;
}

// Every place the frame stood in for ms milliseconds, sampled every 10 ms (repeats left out).
std::vector<Rect> framesFor(const QWidget& window, int ms) {
    std::vector<Rect> seen;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Rect frame;
        if (frameOf(window, frame) && (seen.empty() || !(seen.back() == frame))) seen.push_back(frame);
    }
    return seen;
}

// A panel as desktops draw one: a dock window along the top of the screen that reserves its height.
class TopPanel {
  public:
    explicit TopPanel(int height) : m_id(xcb_generate_id(connection())) {
        xcb_connection_t* c = connection();
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_id, screen->root, 0, 0, kScreenW, static_cast<uint16_t>(height),
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_id, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
        // left, right, top, bottom, then the start and end of each: the top strut spans the whole width.
        const uint32_t strut[12] = {0, 0, static_cast<uint32_t>(height), 0, 0, 0, 0, 0, 0, kScreenW - 1, 0, 0};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_id, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                            strut);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_id, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
        xcb_map_window(c, m_id);
        xcb_flush(c);
        // Until the window manager has published the smaller work area and the toolkit has read it.
        QElapsedTimer waited;
        waited.start();
        while (QGuiApplication::primaryScreen()->availableGeometry().top() != height && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    ~TopPanel() {
        xcb_destroy_window(connection(), m_id);
        xcb_flush(connection());
        QElapsedTimer waited;
        waited.start();
        while (QGuiApplication::primaryScreen()->availableGeometry().top() != 0 && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    TopPanel(const TopPanel&) = delete;
    TopPanel& operator=(const TopPanel&) = delete;

  private:
    xcb_window_t m_id;
};

class Placement : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
    }

    // Writes the settings, starts the strip and waits until it is framed.
    frmMain& start(const QByteArray& settings) {
        if (!settings.isEmpty()) writeFileBytes(settingsFilePath(folder), settings + moonGate());
        return restart();
    }
    // Starts the strip on the settings the last one left.
    frmMain& restart() {
        window = std::make_unique<frmMain>(clock, folder, [] { return false; });
        EXPECT_TRUE(window->Form_Load());
        window->show();
        Rect frame;
        QElapsedTimer waited;
        waited.start();
        while (!frameOf(*window, frame) && waited.elapsed() < 5000) pump(10);
        return *window;
    }
    void quit() {
        window->close();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pump(100);
    }
    static QByteArray moonGate() {
        QByteArray section = "[MoonGate]\r\n";
        for (int i = 1; i <= 21; ++i) section += QByteArray::number(100 + i) + "=P" + QByteArray::number(i) + "\r\n";
        return section;
    }
    static QByteArray place(int left, int top) {
        return "[Setting]\r\nLeft=" + QByteArray::number(left * kTwips) + "\r\nTop=" + QByteArray::number(top * kTwips) +
               "\r\n";
    }

    QTemporaryDir dir;
    QString folder;
    platform::FixedClock clock{2005, 7, 21, 1080.0};
    std::unique_ptr<frmMain> window;
};

// Where a stored place ends up, as a function of the frame's size: the frame must get there and, once there, stay
// for the time in which the program still puts right what a window manager does to a new window.
struct StoredCase {
    const char* what;
    int left, top;                       // stored, in pixels
    int (*wantLeft)(int w), (*wantTop)(int h);
};

TEST_F(Placement, AStoredPlaceIsRestoredAgainstTheFrameAndKept) {
    const StoredCase cases[] = {
        {"past the bottom-right corner", 1300, 800, [](int w) { return kScreenW - w; },
         [](int h) { return kScreenH - h; }},
        {"the frame ending 40 px above the bottom", 600, 0, [](int) { return 600; }, [](int h) { return kScreenH - h; }},
        {"in the middle: stays", 600, 400, [](int) { return 600; }, [](int) { return 400; }},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.what);
        int top = c.top;
        if (top == 0) {
            // The frame's height is known only once a strip has been framed.
            start(place(c.left, 300));
            Rect frame;
            ASSERT_TRUE(frameOf(*window, frame));
            quit();
            top = kScreenH - 40 - frame.h;
        }
        frmMain& w = start(place(c.left, top));
        const std::vector<Rect> seen = framesFor(w, 4000);
        ASSERT_FALSE(seen.empty());
        const Rect last = seen.back();
        const Rect want{c.wantLeft(last.w), c.wantTop(last.h), last.w, last.h};
        EXPECT_EQ(last, want);
        // Once where it belongs, it never left.
        bool arrived = false;
        for (const Rect& frame : seen) {
            if (frame == want) arrived = true;
            EXPECT_TRUE(!arrived || frame == want) << "after standing at " << want << " it went to " << frame;
        }
        quit();
    }
}

TEST_F(Placement, UnderAPanelAtTheTopTheStripSnapsToTheWorkAreasEdges) {
    constexpr int kPanel = 27;
    const TopPanel panel(kPanel);
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().top(), kPanel) << "the panel took no room";
    frmMain& w = start(place(600, 300));
    pump(500);
    Rect frame;
    ASSERT_TRUE(frameOf(w, frame));
    struct Case {
        const char* what;
        int y;      // where a program moves the frame, 600 px from the left
        int wantY;  // where the frame's top must end
    };
    const Case cases[] = {
        {"43 px above the bottom", kScreenH - 43 - frame.h, kScreenH - frame.h},
        {"40 px below the panel", kPanel + 40, kPanel},
        {"into the panel", 10, kPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // As a program such as xdotool moves another's window: a request on the client window for the frame's
        // place, which the window manager turns into a move of its frame.
        const uint32_t values[2] = {600, static_cast<uint32_t>(c.y)};
        xcb_configure_window(connection(), static_cast<xcb_window_t>(w.winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        xcb_flush(connection());
        const std::vector<Rect> seen = framesFor(w, 1500);
        ASSERT_FALSE(seen.empty());
        // The window manager may put the frame a border off the left asked for; away from the side edges, the
        // snap leaves that.
        EXPECT_NEAR(seen.back().x, 600, 2);
        EXPECT_EQ(seen.back().y, c.wantY);
    }
    quit();
    // Stored near the bottom, the next start opens on the work area's bottom edge too.
    writeFileBytes(settingsFilePath(folder), place(600, kScreenH - 43 - frame.h) + moonGate());
    frmMain& again = restart();
    const std::vector<Rect> seen = framesFor(again, 1500);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().y, kScreenH - frame.h);
    quit();
}

TEST_F(Placement, AStripOnTheRightEdgeStaysThereWhenItsWidthChangesAndRestartsAsWide) {
    frmMain& w = start(place(kScreenW - 700, 300));
    const std::vector<Rect> first = framesFor(w, 1000);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.back().x + first.back().w, kScreenW) << "the start did not snap it to the right edge";
    const int wide = first.back().w;
    w.mnuPopupHideRealDatetime_Click();
    const std::vector<Rect> hidden = framesFor(w, 1000);
    ASSERT_FALSE(hidden.empty());
    const Rect narrow = hidden.back();
    EXPECT_LT(narrow.w, wide);
    EXPECT_EQ(narrow.x + narrow.w, kScreenW) << "hiding the real date left it at " << narrow;
    EXPECT_EQ(narrow.y, 300);
    quit();

    frmMain& again = restart();
    const std::vector<Rect> reopened = framesFor(again, 1500);
    ASSERT_FALSE(reopened.empty());
    EXPECT_EQ(reopened.back(), narrow);

    again.mnuPopupHideRealDatetime_Click();
    const std::vector<Rect> shown = framesFor(again, 1000);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().w, wide);
    EXPECT_EQ(shown.back().x + shown.back().w, kScreenW);
    quit();
}

}  // namespace
