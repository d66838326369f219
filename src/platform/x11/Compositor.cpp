#include "platform/x11/Compositor.h"

#include <xcb/xfixes.h>

#include <QByteArray>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

namespace x11 {

bool CompositorRuns(xcb_connection_t* connection) {
    // A compositor interns the name when it takes the selection, so a server that does not know it has none.
    const xcb_atom_t selection =
        InternAtom(connection, "_NET_WM_CM_S" + QByteArray::number(DefaultScreenNumber()), AtomLookup::OnlyIfExists);
    if (selection == XCB_ATOM_NONE) return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

CompositorWatch::CompositorWatch(xcb_connection_t* connection) : m_connection(connection) {
    m_selection = InternAtom(connection, "_NET_WM_CM_S" + QByteArray::number(DefaultScreenNumber()));
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const xcb_window_t root = RootWindow(connection);
    if (!xfixes || !xfixes->present || root == 0 || m_selection == XCB_ATOM_NONE) return;
    // A client says which version it speaks before its first XFixes request (the toolkit has, on this connection,
    // but asking again costs one round trip at the start).
    const Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version || version->major_version < 1) return;
    xcb_xfixes_select_selection_input(connection, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    m_firstEvent = xfixes->first_event;
}

bool CompositorWatch::Runs() const { return m_selection != XCB_ATOM_NONE && CompositorRuns(m_connection); }

bool CompositorWatch::Changed(const xcb_generic_event_t* event) const {
    if (m_firstEvent == 0 || (event->response_type & 0x7F) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        return false;
    }
    return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == m_selection;
}

}  // namespace x11

// Whether a window's opacity shows: only where a compositing manager draws the screen.
bool WindowOpacityShows() {
    xcb_connection_t* connection = x11::Connection();
    return connection != nullptr && x11::CompositorRuns(connection);
}

}  // namespace platform
