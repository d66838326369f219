// Whether a compositing manager runs: the client that owns the screen's _NET_WM_CM_Sn selection.
#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

bool WindowOpacityShows() {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    // A compositor interns the name when it takes the selection, so a server that does not know it has none.
    const xcb_atom_t selection = x11::InternAtom(
        connection, "_NET_WM_CM_S" + QByteArray::number(x11::DefaultScreenNumber()), x11::AtomLookup::OnlyIfExists);
    if (selection == XCB_ATOM_NONE) return false;
    const x11::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace platform
