// Where a window's frame is and how large, as the X server and the window manager have it, and whether the user
// holds a mouse button (as while a window manager moves a window).
#include <QtGlobal>
#include <cmath>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

namespace {

// The extents the window manager has written on the window; false when it has written none.
bool readExtents(xcb_connection_t* connection, xcb_window_t window, FrameExtents& extents) {
    const xcb_atom_t atom = x11::InternAtom(connection, "_NET_FRAME_EXTENTS");
    const x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return false;
    }
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // A frame wider than any screen is no frame a window manager means; take it as none.
    for (int i = 0; i < 4; ++i) {
        if (values[i] > 10000) return false;
    }
    // The property's order is left, right, top, bottom.
    extents = {static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]), static_cast<int32_t>(values[2]),
               static_cast<int32_t>(values[3])};
    return true;
}

// Whether a window manager runs: it names its check window on the root window (EWMH).
bool windowManagerRuns(xcb_connection_t* connection) {
    const xcb_atom_t atom = x11::InternAtom(connection, "_NET_SUPPORTING_WM_CHECK");
    const x11::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, x11::RootWindow(connection), atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) == 4;
}

// The window's ancestor that is a child of the root window: the window manager's frame, or the window itself
// when nothing has framed it. 0 when the server cannot say.
xcb_window_t topLevelAncestor(xcb_connection_t* connection, xcb_window_t window) {
    // A window manager nests a client a few windows deep at most; the bound keeps a broken tree from looping.
    for (int depth = 0; depth < 16; ++depth) {
        const x11::Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree) return 0;
        if (tree->parent == tree->root || tree->parent == 0) return window;
        window = tree->parent;
    }
    return 0;
}

// The X server counts screen pixels; Qt places windows in device-independent pixels, of which a screen of high
// resolution has several per screen pixel.
int32_t toIndependent(int32_t pixels, qreal ratio) { return static_cast<int32_t>(std::lround(pixels / ratio)); }

RECT toIndependent(const RECT& rect, qreal ratio) {
    return {toIndependent(rect.left, ratio), toIndependent(rect.top, ratio), toIndependent(rect.right, ratio),
            toIndependent(rect.bottom, ratio)};
}

bool rootRect(xcb_connection_t* connection, xcb_window_t window, RECT& rect) {
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, window);
    const xcb_translate_coordinates_cookie_t originCookie =
        xcb_translate_coordinates(connection, window, x11::RootWindow(connection), 0, 0);
    const x11::Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const x11::Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(connection, originCookie, nullptr));
    if (!geometry || !origin) return false;
    rect = {origin->dst_x, origin->dst_y, origin->dst_x + geometry->width, origin->dst_y + geometry->height};
    return true;
}

}  // namespace

bool QueryFrameExtents(const QWidget& window, FrameExtents& extents) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || window.internalWinId() == 0) return false;
    const xcb_window_t id = x11::NativeWindow(window);
    const qreal ratio = window.devicePixelRatio();
    const auto independent = [&extents, ratio] {
        extents = {toIndependent(extents.left, ratio), toIndependent(extents.right, ratio),
                   toIndependent(extents.top, ratio), toIndependent(extents.bottom, ratio)};
        return true;
    };
    if (readExtents(connection, id, extents)) return independent();
    if (!windowManagerRuns(connection)) {
        extents = {0, 0, 0, 0};
        return true;
    }
    // Not asked for before the window is mapped (_NET_REQUEST_FRAME_EXTENTS): extents written on a window the
    // toolkit has not mapped yet make it place the window a frame's height off where it was moved.
    return false;
}

bool QueryFrameRect(const QWidget& window, RECT& frame) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || !window.isVisible() || window.internalWinId() == 0) return false;
    const xcb_window_t id = x11::NativeWindow(window);
    RECT client{};
    if (!rootRect(connection, id, client)) return false;
    FrameExtents extents{};
    if (readExtents(connection, id, extents)) {
        frame = toIndependent({client.left - extents.left, client.top - extents.top, client.right + extents.right,
                               client.bottom + extents.bottom},
                              window.devicePixelRatio());
        return true;
    }
    // No extents written: the frame is the window the client sits in, or the client itself when unframed.
    const xcb_window_t top = topLevelAncestor(connection, id);
    if (top == 0 || !rootRect(connection, top, frame)) return false;
    frame = toIndependent(frame, window.devicePixelRatio());
    return true;
}

// The X server's frame is the one Qt moves: nothing of it is hidden.
FrameExtents HiddenBorders(const QWidget&) { return {0, 0, 0, 0}; }

// Qt's available geometry is the work area the window manager announces (_NET_WORKAREA, or the struts).
bool QueryScreenWorkArea(const QScreen&, RECT&) { return false; }

bool PointerButtonHeld() {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return false;
    const x11::Reply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, x11::RootWindow(connection)), nullptr));
    constexpr uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 |
                                  XCB_BUTTON_MASK_5;
    return pointer && (pointer->mask & kButtons) != 0;
}

}  // namespace platform
