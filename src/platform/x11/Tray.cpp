// The notification area: the window that holds the screen's system-tray selection.
#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

namespace {

// The window that owns the system-tray selection of the screen, 0 when none does.
xcb_window_t trayOwner(xcb_connection_t* connection, int screenNumber) {
    // For screen 0 the name is "_NET_SYSTEM_TRAY_S0". Looking it up must not create it: an unknown
    // name already shows that nobody has claimed the selection.
    const xcb_atom_t selection = x11::InternAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber),
                                                 x11::AtomLookup::OnlyIfExists);
    if (selection == XCB_ATOM_NONE) return 0;
    const x11::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return owner ? owner->owner : 0;
}

bool windowRect(xcb_connection_t* connection, xcb_window_t window, RECT& area) {
    const x11::Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry) return false;
    // The geometry's own x and y are relative to the parent window, so the window's corner (0, 0)
    // is translated to the root instead. The root comes from the first reply, which is why the two
    // requests run one after the other.
    const x11::Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!origin) return false;
    area = {origin->dst_x, origin->dst_y, origin->dst_x + geometry->width, origin->dst_y + geometry->height};
    return true;
}

}  // namespace

// Gives the area in the server's pixels, not scaled for Qt. When it returns false, area is left as
// it was.
bool FindNotificationArea(RECT& area) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const xcb_window_t owner = trayOwner(connection, x11::DefaultScreenNumber());
    return owner != 0 && windowRect(connection, owner, area);
}

}  // namespace platform
