/*
 * Wraps the raw xcb calls that the X11 code shares, on the connection Qt has already opened.
 * Connection() gives null when Qt runs on another platform, and FlushWindowSystem() then does
 * nothing, while the other functions use the connection they are given without a check. The root
 * window is found through the screen number in DISPLAY, and client messages to the window manager
 * go to that root.
 */
#include "platform/x11/Connection.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include "platform/windowing/WindowSystem.h"

namespace platform::x11 {

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !qGuiApp) return nullptr;
    const auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return native ? native->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const QByteArray& name, AtomLookup lookup) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, lookup == AtomLookup::OnlyIfExists ? 1 : 0,
                                                            static_cast<uint16_t>(name.size()), name.constData());
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

int DefaultScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    // The last dot counts only after the last colon: ":0.1" gives 1, while in "a.b:0" the dot
    // belongs to the host and the result is 0.
    return dot > colon && colon >= 0 ? display.mid(dot + 1).toInt() : 0;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int number = DefaultScreenNumber(); number > 0 && screens.rem > 0; --number) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data->root : 0;
}

void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const uint32_t (&data)[5]) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (size_t i = 0; i < 5; ++i) event.data.data32[i] = data[i];
    // The window manager selects these substructure events on the root, so the mask brings the
    // message to it rather than to the window named inside.
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

}  // namespace platform::x11

namespace platform {

void FlushWindowSystem() {
    if (xcb_connection_t* connection = x11::Connection()) xcb_flush(connection);
}

}  // namespace platform
