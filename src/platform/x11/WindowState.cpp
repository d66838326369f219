// The window manager's layers and states of a window, its owner, and the events the X server sends a window.
#include <QVector>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

namespace {

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kFromApplication = 1;

bool isMapped(xcb_connection_t* connection, xcb_window_t window) {
    const x11::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Asks the window manager to add or remove up to two states of a mapped window: a _NET_WM_STATE client message to
// the root window.
void askStates(xcb_connection_t* connection, xcb_window_t window, bool add, xcb_atom_t first, xcb_atom_t second) {
    const xcb_atom_t state = x11::InternAtom(connection, "_NET_WM_STATE");
    x11::SendToWindowManager(connection, window, state,
                             {add ? kStateAdd : kStateRemove, first, second, kFromApplication, 0});
}

// Adds states to the _NET_WM_STATE of a window that is not mapped, keeping the ones already written there (Qt
// writes its own, and keeps ours, when it maps the window).
void writeStates(xcb_connection_t* connection, xcb_window_t window, const QVector<xcb_atom_t>& added) {
    const xcb_atom_t state = x11::InternAtom(connection, "_NET_WM_STATE");
    QVector<xcb_atom_t> atoms;
    const x11::Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        const int count = xcb_get_property_value_length(current.get()) / 4;
        for (int i = 0; i < count; ++i) atoms.push_back(values[i]);
    }
    for (const xcb_atom_t atom : added) {
        if (!atoms.contains(atom)) atoms.push_back(atom);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.constData());
    xcb_flush(connection);
}

}  // namespace

bool SetAboveState(QWidget& window, bool above) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const xcb_window_t id = x11::NativeWindow(window);
    const xcb_atom_t aboveAtom = x11::InternAtom(connection, "_NET_WM_STATE_ABOVE");
    // The older name of the same layer, which Qt also sets when it maps a window with the stay-on-top flag.
    const xcb_atom_t staysOnTop = x11::InternAtom(connection, "_NET_WM_STATE_STAYS_ON_TOP");
    if (aboveAtom == XCB_ATOM_NONE) return false;
    askStates(connection, id, above, aboveAtom, staysOnTop);
    return true;
}

bool InAboveState(const QWidget& window) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || !window.windowHandle()) return false;
    const xcb_atom_t state = x11::InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t aboveAtom = x11::InternAtom(connection, "_NET_WM_STATE_ABOVE");
    const x11::Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, x11::NativeWindow(window), state, XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!current || current->type != XCB_ATOM_ATOM || current->format != 32) return false;
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
    const int count = xcb_get_property_value_length(current.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (values[i] == aboveAtom) return true;
    }
    return false;
}

bool SetSkipStates(QWidget& window, bool skipTaskbar, bool skipPager) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const xcb_window_t id = x11::NativeWindow(window);
    const xcb_atom_t taskbar = skipTaskbar ? x11::InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR") : 0;
    const xcb_atom_t pager = skipPager ? x11::InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER") : 0;
    if (taskbar == 0 && pager == 0) return false;
    // A window not yet mapped says its states itself; once mapped, the window manager owns them and is asked.
    if (isMapped(connection, id)) {
        askStates(connection, id, true, taskbar, pager);
    } else {
        QVector<xcb_atom_t> atoms;
        for (const xcb_atom_t atom : {taskbar, pager}) {
            if (atom != 0) atoms.push_back(atom);
        }
        writeStates(connection, id, atoms);
    }
    return true;
}

bool SetOwnerWindow(QWidget& window, const QWidget& owner) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const xcb_window_t ownerId = x11::NativeWindow(owner);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, x11::NativeWindow(window), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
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
