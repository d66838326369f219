// The desktop pieces that only a real X display can show: the notification-area lookup and the animated
// rectangle. Run on a private virtual X server (tests/x11/run.sh).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>

#include "arbeit/clsArbeit.h"
#include "arbeit/clsConfirmDialog.h"
#include "arbeit/frmArbeit.h"
#include "strip/frmMain.h"
#include "platform/windowing/Animation.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/WindowSystem.h"
#include "x11/X11Test.h"

namespace {

xcb_atom_t trayAtom() { return atom("_NET_SYSTEM_TRAY_S0"); }

// What a window manager sends when the user asks to close a window (a close box, Alt+F4).
void askWindowManagerClose(QWidget& window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The window is both the event's subject and its destination. With an empty event mask the X
    // server delivers to the client that created the window, here this process, so no window
    // manager has to run.
    event.window = static_cast<xcb_window_t>(window.winId());
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection(), 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection());
    // The wait runs its full 300 ms rather than stopping on a condition, because one caller
    // expects that nothing happens.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A window that holds the system-tray selection for as long as it lives, as a panel's tray does.
class FakeTray {
  public:
    FakeTray() {
        window.setGeometry(900, 990, 120, 24);
        window.show();
        QCoreApplication::processEvents();
        // Ownership is tied to the native window, so the window is shown first. The flush then
        // sends the request, which xcb would otherwise keep in its buffer.
        xcb_set_selection_owner(connection(), static_cast<xcb_window_t>(window.winId()), trayAtom(), XCB_CURRENT_TIME);
        xcb_flush(connection());
    }
    ~FakeTray() {
        // Setting the owner to none gives the selection up while the window still exists, as
        // members are destroyed after this body. Later tests then start without a tray.
        xcb_set_selection_owner(connection(), XCB_NONE, trayAtom(), XCB_CURRENT_TIME);
        xcb_flush(connection());
    }
    QWidget window;
};

// Counts outlines by object name among the visible top-level widgets; one that is hidden and only
// awaits deletion is not counted.
int animatedRects() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("AnimatedRect") && w->isVisible()) ++count;
    }
    return count;
}

// Gives up after three seconds without reporting a failure, so a caller that depends on the
// outline being gone checks the count itself.
void waitUntilNoAnimatedRect() {
    QElapsedTimer waited;
    waited.start();
    while (animatedRects() > 0 && waited.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(Desktop, NoTrayWithoutASelectionOwner) {
    ASSERT_NE(connection(), nullptr);
    platform::RECT area{};
    EXPECT_FALSE(platform::FindNotificationArea(area));
}

TEST(Desktop, TrayFoundWhereItsWindowStands) {
    FakeTray tray;
    platform::RECT area{};
    ASSERT_TRUE(platform::FindNotificationArea(area));
    const QRect placed = tray.window.geometry();
    EXPECT_EQ(area.left, placed.left());
    EXPECT_EQ(area.top, placed.top());
    // Right and bottom lie one past the last pixel: a tray at 900, 990 sized 120 by 24 gives right
    // 1020 and bottom 1014, where QRect::right() would say 1019.
    EXPECT_EQ(area.right - area.left, placed.width());
    EXPECT_EQ(area.bottom - area.top, placed.height());
}

TEST(Desktop, AnimatedRectIsAShortOutlineThatRemovesItself) {
    QWidget window;
    EXPECT_TRUE(platform::DrawAnimatedRects(window, platform::IDANI_CAPTION, {0, 0, 0, 0}, {100, 100, 400, 300}));
    // The count is taken with no event processing in between: the call must return while the
    // outline is still on screen.
    EXPECT_EQ(animatedRects(), 1);
    // Only the outline covers the desktop.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QStringLiteral("AnimatedRect")) continue;
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowTransparentForInput));
        // An empty mask would mean an unshaped window, covering the whole rectangle.
        EXPECT_FALSE(w->mask().isEmpty());
    }
    waitUntilNoAnimatedRect();
    // Qt leaves deferred deletions pending when processEvents() is called outside a running event
    // loop, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(animatedRects(), 0);
    // Other animation types are not drawn.
    EXPECT_FALSE(platform::DrawAnimatedRects(window, 1, {0, 0, 0, 0}, {100, 100, 400, 300}));
}

TEST(Desktop, JobWindowAnimatesOpeningAndClosingTowardsTheTray) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const platform::FixedClock clock{2005, 10, 6, 52227.0};
    frmMain main(clock, dir.path() + QLatin1Char('/'), [] { return false; });
    ASSERT_TRUE(main.Form_Load());
    main.mnuPopupArbeitSetting_Click();
    ASSERT_NE(main.arbeitWindow(), nullptr);
    EXPECT_EQ(animatedRects(), 1);
    // The opening outline has to be gone before the window closes, or it would be counted as a
    // closing one.
    waitUntilNoAnimatedRect();

    // Without a tray the closing animation is skipped.
    main.arbeitWindow()->close();
    EXPECT_EQ(animatedRects(), 0);

    // Declared after main, the tray is destroyed before it and stays in place for the second
    // opening and closing.
    FakeTray tray;
    main.mnuPopupArbeitSetting_Click();
    waitUntilNoAnimatedRect();
    main.arbeitWindow()->close();
    EXPECT_EQ(animatedRects(), 1);
    waitUntilNoAnimatedRect();
    // Deletions still pending are carried out while main and the temporary folder exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Desktop, ConfirmationDialogIgnoresTheWindowManagersCloseRequest) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::Form owner;
    owner.show();
    // An ordinary window closes on the request, so the request does arrive.
    platform::Form other;
    // This window is the control: without it, a request that never arrived would look the same as
    // one the dialog ignored.
    other.show();
    QCoreApplication::processEvents();
    askWindowManagerClose(other);
    EXPECT_FALSE(other.isVisible());

    clsConfirmDialog confirm(dir.path() + QLatin1Char('/'));
    confirm.Show(owner, QStringLiteral("?"), 1, QString());
    QCoreApplication::processEvents();
    askWindowManagerClose(confirm.dialog());
    EXPECT_TRUE(confirm.dialog().isVisible());
    // KeyCode() at -1 and an owner still disabled show that the request neither answered the
    // dialog nor released the window behind it.
    EXPECT_EQ(confirm.KeyCode(), -1);
    EXPECT_FALSE(owner.isEnabled());
}

}  // namespace

namespace {

// Reads the events this connection selected on the window, not those of other clients such as a
// window manager. Waiting for the reply also means that requests sent earlier on the connection
// have been handled. A failed request gives 0, which the test's first check of the mask would
// catch.
uint32_t eventMask(QWidget& window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), static_cast<xcb_window_t>(window.winId())), nullptr);
    const uint32_t mask = reply ? reply->your_event_mask : 0;
    std::free(reply);
    return mask;
}

TEST(WindowEvents, ShownWindowStopsHearingOfItsOwnPropertyChanges) {
    QWidget window;
    EXPECT_FALSE(platform::IgnorePropertyChanges(window)) << "a window not shown is left alone";
    window.show();
    QCoreApplication::processEvents();
    // Qt must have selected property changes to begin with, or their absence later would prove
    // nothing.
    ASSERT_NE(eventMask(window) & XCB_EVENT_MASK_PROPERTY_CHANGE, 0U);
    // Setting an event mask in X replaces the whole of it, so the remaining bits are kept for
    // comparison: losing one would cut the window off from other events.
    const uint32_t others = eventMask(window) & ~static_cast<uint32_t>(XCB_EVENT_MASK_PROPERTY_CHANGE);
    EXPECT_TRUE(platform::IgnorePropertyChanges(window));
    EXPECT_EQ(eventMask(window), others);
    // The title still reaches the X server (and the window manager) as before.
    const QString title = QStringLiteral("ムーンゲートリスト - 07/21 12:00:01");
    window.setWindowTitle(title);
    QCoreApplication::processEvents();
    // The length counts 32-bit units, so 1024 allows up to 4096 bytes of title.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection(),
                               xcb_get_property(connection(), 0, static_cast<xcb_window_t>(window.winId()),
                                                atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
                               nullptr);
    ASSERT_NE(reply, nullptr);
    // The property's bytes carry no terminating zero, hence the explicit length. The text is
    // copied into the QString before the reply that holds it is freed.
    const QString stored = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                             xcb_get_property_value_length(reply));
    std::free(reply);
    EXPECT_EQ(stored, title);
}

}  // namespace
