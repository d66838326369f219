// The strip's opacity and click-through as the X server has them, with no compositor running (tests/x11/run.sh
// starts none): the opacity property on the strip's window, sent at once; the submenu's note, which follows a
// compositor that starts or stops; the input flag taken in place.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/windowing/WindowSystem.h"
#include "strip/frmMain.h"
#include "x11/X11Test.h"

namespace {

// The window's _NET_WM_WINDOW_OPACITY as a client of its own sees it: what the program has sent to the server, not
// what it still holds in its queue.
std::optional<uint32_t> opacityProperty(xcb_window_t window) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    std::optional<uint32_t> value;
    if (xcb_connection_has_error(other) == 0) {
        const char name[] = "_NET_WM_WINDOW_OPACITY";
        xcb_intern_atom_reply_t* property =
            xcb_intern_atom_reply(other, xcb_intern_atom(other, 1, sizeof name - 1, name), nullptr);
        if (property && property->atom != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                other, xcb_get_property(other, 0, window, property->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (reply && xcb_get_property_value_length(reply) == 4) {
                value = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
            }
            std::free(reply);
        }
        std::free(property);
    }
    xcb_disconnect(other);
    return value;
}

uint32_t opacityValue(int percent) { return static_cast<uint32_t>(0xffffffffULL * percent / 100); }

// A window that holds the screen's compositing-manager selection for as long as it lives, as a compositor does.
class FakeCompositor {
  public:
    FakeCompositor() {
        window.setGeometry(0, 0, 10, 10);
        xcb_set_selection_owner(connection(), static_cast<xcb_window_t>(window.winId()), atom("_NET_WM_CM_S0"),
                                XCB_CURRENT_TIME);
        xcb_flush(connection());
    }
    ~FakeCompositor() {
        xcb_set_selection_owner(connection(), XCB_NONE, atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        xcb_flush(connection());
    }
    QWidget window;
};

class StripOverWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(connection(), nullptr);
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
    }
    void writeSettings(const QByteArray& text) {
        QFile file(folder + "Horaweld.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Opens the submenu as the user does and closes it again; whether it showed the note.
    static bool noteShown(SeeThrough& see) {
        see.mnuPopupOpacity.popup(QPoint(0, 0));
        QApplication::processEvents();
        const bool shown = see.mnuPopupOpacityNote.Visible();
        see.mnuPopupOpacity.close();
        QApplication::processEvents();
        return shown;
    }

    QTemporaryDir dir;
    QString folder;
    const platform::FixedClock clock{2005, 10, 6, 52227.0};
};

TEST_F(StripOverWindows, OpacityShowsWhileACompositorHoldsItsSelection) {
    EXPECT_FALSE(platform::WindowOpacityShows());
    {
        FakeCompositor compositor;
        EXPECT_TRUE(platform::WindowOpacityShows());
    }
    EXPECT_FALSE(platform::WindowOpacityShows()) << "a compositor that has stopped";
}

TEST_F(StripOverWindows, OpacityIsSetOnTheWindowWithoutACompositorAndTheSubmenuSaysWhenItShows) {
    writeSettings("[View]\r\nOpacity=50\r\n");
    frmMain main(clock, folder, [] { return false; });
    ASSERT_TRUE(main.Form_Load());
    main.show();
    QApplication::processEvents();
    const auto window = static_cast<xcb_window_t>(main.winId());
    // The stored opacity, set before the window was first shown.
    const std::optional<uint32_t> atStart = opacityProperty(window);
    ASSERT_TRUE(atStart.has_value());
    EXPECT_NEAR(*atStart, opacityValue(50), 0x01000000);

    SeeThrough& see = main.seeThrough();
    EXPECT_TRUE(noteShown(see));
    see.mnuPopupOpacityItems[3].action()->trigger();  // 70 %
    // Read at once from another connection, without a pass of the event loop in between.
    const std::optional<uint32_t> chosen = opacityProperty(window);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_NEAR(*chosen, opacityValue(70), 0x01000000);
    {
        FakeCompositor compositor;
        EXPECT_FALSE(noteShown(see)) << "a compositor that started after the strip";
    }
    EXPECT_TRUE(noteShown(see)) << "and stopped again";
    main.close();
}

// The system's desktop with a notification area, so that a stored tray tick offers click-through.
class DesktopWithTray final : public platform::Desktop {
  public:
    bool HasTrayArea() const override { return true; }
};

TEST_F(StripOverWindows, ClickThroughKeepsTheStripMappedInItsPlace) {
    writeSettings("[View]\r\nTray=1\r\n");
    const DesktopWithTray desktop;
    frmMain main(clock, folder, [] { return false; }, desktop);
    ASSERT_TRUE(main.Form_Load());
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto window = static_cast<xcb_window_t>(main.winId());
    const QRect before = main.geometry();
    main.seeThrough().mnuPopupClickThrough.action()->trigger();
    ASSERT_TRUE(main.seeThrough().clickThrough());
    QApplication::processEvents();
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection(), xcb_get_window_attributes(connection(), window), nullptr);
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->map_state, XCB_MAP_STATE_VIEWABLE);
    std::free(attributes);
    EXPECT_EQ(static_cast<xcb_window_t>(main.winId()), window) << "the same window";
    EXPECT_EQ(main.geometry(), before);
    main.close();
}

}  // namespace
