// The window manager's layers and the events the X server sends a window.
#include "platform/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

// A _NET_WM_STATE client message to the root window, which is how a mapped window asks the window manager.
bool SetAboveState(QWidget& window, bool above) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const xcb_window_t id = x11::NativeWindow(window);
    const xcb_atom_t state = x11::InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t aboveAtom = x11::InternAtom(connection, "_NET_WM_STATE_ABOVE");
    // The older name of the same layer, which Qt also sets when it maps a window with the stay-on-top flag.
    const xcb_atom_t staysOnTop = x11::InternAtom(connection, "_NET_WM_STATE_STAYS_ON_TOP");
    if (state == XCB_ATOM_NONE || aboveAtom == XCB_ATOM_NONE) return false;
    const x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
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

bool IgnorePropertyChanges(QWidget& window) {
    if (!window.isVisible()) return false;
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const xcb_window_t id = x11::NativeWindow(window);
    const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!attributes) return false;
    const uint32_t mask = attributes->your_event_mask & ~static_cast<uint32_t>(XCB_EVENT_MASK_PROPERTY_CHANGE);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    return true;
}

}  // namespace platform
