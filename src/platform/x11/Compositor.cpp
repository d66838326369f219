#include "platform/x11/Compositor.h"

#include <xcb/xfixes.h>

#include <QByteArray>

#include "platform/x11/Connection.h"

namespace platform::x11 {

CompositorWatch::CompositorWatch(xcb_connection_t* connection) : m_connection(connection) {
    m_selection = InternAtom(connection, "_NET_WM_CM_S" + QByteArray::number(DefaultScreenNumber()));
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    const xcb_window_t root = RootWindow(connection);
    if (!xfixes || !xfixes->present || root == 0 || m_selection == XCB_ATOM_NONE) return;
    // A client says which version it speaks before its first XFixes request (the toolkit has, on this connection,
    // but asking again costs one round trip at the start).
    const Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    if (!version || version->major_version < 1) return;
    xcb_xfixes_select_selection_input(connection, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    m_firstEvent = xfixes->first_event;
}

bool CompositorWatch::Runs() const {
    if (m_selection == XCB_ATOM_NONE) return false;
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool CompositorWatch::Changed(const xcb_generic_event_t* event) const {
    if (m_firstEvent == 0 || (event->response_type & 0x7F) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        return false;
    }
    return reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection == m_selection;
}

}  // namespace platform::x11
