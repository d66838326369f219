// A window brought back to the user: out of its iconic state and activated with a timestamp of now. The X server
// tells its time only in the events it sends, and the toolkit's own connection reads every event itself, so the
// time comes from a short connection of its own: a property changed on a window made for it comes back as an
// event that carries the server's time.
#include <poll.h>

#include <QByteArray>
#include <QElapsedTimer>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

namespace {

constexpr uint32_t kFromApplication = 1;
// How long the server may take to answer; a server that does not answer by then gets the time "now" (0).
constexpr int kTimeWaitMs = 500;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The X server's present time, or XCB_CURRENT_TIME when it cannot be learnt in time.
xcb_timestamp_t serverTime() {
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(xcb_connect(nullptr, nullptr));
    if (!connection || xcb_connection_has_error(connection.get()) != 0) return XCB_CURRENT_TIME;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = x11::RootWindow(c);
    if (root == 0) return XCB_CURRENT_TIME;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t name = x11::InternAtom(c, "_HORAWELD_TIME");
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, name, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    QElapsedTimer waited;
    waited.start();
    while (time == XCB_CURRENT_TIME && waited.elapsed() < kTimeWaitMs) {
        const x11::Reply<xcb_generic_event_t> event(xcb_poll_for_event(c));
        if (!event) {
            if (xcb_connection_has_error(c) != 0) break;
            pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(kTimeWaitMs - waited.elapsed()) + 1);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            time = reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
        }
    }
    xcb_destroy_window(c, window);
    return time;
}

// The window that has the focus now, as the window manager says; 0 when it says none.
xcb_window_t activeWindow(xcb_connection_t* connection) {
    const xcb_atom_t atom = x11::InternAtom(connection, "_NET_ACTIVE_WINDOW");
    const x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, x11::RootWindow(connection), atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

bool RequestActivation(QWidget& window) {
    window.activateWindow();
    xcb_connection_t* connection = x11::Connection();
    if (connection == nullptr || !window.isVisible()) return false;
    const xcb_window_t native = x11::NativeWindow(window);
    // A client ends its iconic state by mapping its window again; a window already in its normal state stays so.
    xcb_map_window(connection, native);
    const xcb_atom_t activate = x11::InternAtom(connection, "_NET_ACTIVE_WINDOW");
    const uint32_t data[5] = {kFromApplication, serverTime(), activeWindow(connection), 0, 0};
    x11::SendToWindowManager(connection, native, activate, data);
    return true;
}

}  // namespace platform
