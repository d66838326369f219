#include "platform/Form.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>

#include "platform/Accessibility.h"
#include "platform/Screen.h"

#ifdef HORAWELD_X11
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#endif

namespace platform {

namespace {

#ifdef HORAWELD_X11
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Asks the window manager to put a mapped window into or out of the "above" layer: a _NET_WM_STATE client
// message to the root window. The window stays as it is, with no new native window, no move and no blink.
// False when the program does not run on X11.
bool setAboveState(QWidget& window, bool above) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t aboveAtom = internAtom(connection, "_NET_WM_STATE_ABOVE");
    // The older name of the same layer, which Qt also sets when it maps a window with the stay-on-top flag.
    const xcb_atom_t staysOnTop = internAtom(connection, "_NET_WM_STATE_STAYS_ON_TOP");
    if (state == XCB_ATOM_NONE || aboveAtom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr), &std::free);
    if (!geometry) return false;

    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = state;
    event.data.data32[0] = above ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
    event.data.data32[1] = aboveAtom;
    event.data.data32[2] = staysOnTop;
    event.data.data32[3] = 1;  // the request comes from an application
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}
#else
bool setAboveState(QWidget&, bool) { return false; }
#endif

}  // namespace

#ifdef HORAWELD_X11
bool IgnorePropertyChanges(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isVisible()) return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr), &std::free);
    if (!attributes) return false;
    const uint32_t mask = attributes->your_event_mask & ~static_cast<uint32_t>(XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return true;
}
#else
bool IgnorePropertyChanges(QWidget&) { return false; }
#endif

bool SetWindowPos(QWidget& window, InsertAfter where) {
    const bool topmost = where == InsertAfter::HWND_TOPMOST;
    if (window.isVisible() && setAboveState(window, topmost)) {
        // The window manager holds the state now; the flag only records it, without touching the native window.
        window.overrideWindowFlags(window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost));
        return true;
    }
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return true;
    // A window not yet shown takes the flag with it when it is mapped. Elsewhere than on X11, changing the flag
    // of a shown window re-creates its native window, which comes back hidden: put it back where it was.
    const bool visible = window.isVisible();
    const QPoint place = window.pos();
    // Changing a window flag re-creates the native window and hides it; put it back where it was.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        window.move(place);
        window.show();
    }
    return true;
}

QIcon ProgramIcon() {
    // One icon for the whole run: the toolkit caches the pictures it makes of an icon under that icon's identity,
    // so a fresh icon for every window opened would leave one more cached picture behind each time.
    if (QGuiApplication::windowIcon().isNull()) {
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/horaweld.png")));
    }
    return QGuiApplication::windowIcon();
}

Form::Form()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    InstallAccessibility();
    setWindowIcon(ProgramIcon());
}

void Form::setCaption(const QString& caption) {
    const bool renamed = caption != windowTitle();
    setWindowTitle(caption);
    // The toolkit tells no screen reader of a new window title; with none listening this costs nothing.
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Until a window manager has framed the window, the frame is taken to be a caption of the style's height and no
// side borders, so an outer height set before the window is shown gives the client height it was meant to.
int32_t Form::frameExtraWidth() const {
    const int32_t extra = frameGeometry().width() - geometry().width();
    return extra > 0 ? extra : 0;
}

int32_t Form::frameExtraHeight() const {
    const int32_t extra = frameGeometry().height() - geometry().height();
    if (extra > 0) return extra;
    int32_t caption = 0;
    return QueryCaptionHeight(caption) ? caption : 0;
}

void Form::fixClientSize(int32_t width, int32_t height) {
    setFixedSize(width > 1 ? width : 1, height > 1 ? height : 1);
}

float Form::Left() const { return PixelsToTwipsX(frameGeometry().x()); }
float Form::Top() const { return PixelsToTwipsY(frameGeometry().y()); }
float Form::Width() const { return PixelsToTwipsX(width() + frameExtraWidth()); }
float Form::Height() const { return PixelsToTwipsY(height() + frameExtraHeight()); }

void Form::setLeft(float twips) { move(TwipsToPixelsX(twips), frameGeometry().y()); }
void Form::setTop(float twips) { move(frameGeometry().x(), TwipsToPixelsY(twips)); }
void Form::setWidth(float twips) { fixClientSize(TwipsToPixelsX(twips) - frameExtraWidth(), height()); }
void Form::setHeight(float twips) { fixClientSize(width(), TwipsToPixelsY(twips) - frameExtraHeight()); }

void Form::mouseReleaseEvent(QMouseEvent* event) {
    Form_MouseUp(event->button());
    event->accept();
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) Form_Move();
}

void Form::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    event->accept();
}

}  // namespace platform
