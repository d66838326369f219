// The window manager's frame lets the mouse through as the window inside it does: an empty input shape.
#include <xcb/shape.h>

#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

namespace {

// Frames nest a few windows deep at most; a tree that goes on is not followed further.
constexpr int kMostFrameWindows = 8;

}  // namespace

bool SetFrameTransparentForInput(QWidget& window, bool transparent) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || !window.windowHandle()) return false;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present) return false;
    xcb_window_t inner = x11::NativeWindow(window);
    bool changed = false;
    for (int depth = 0; depth < kMostFrameWindows; ++depth) {
        const x11::Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, inner), nullptr));
        if (!tree || tree->parent == XCB_WINDOW_NONE || tree->parent == tree->root) break;
        inner = tree->parent;
        if (transparent) {
            xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, inner, 0,
                                 0, 0, nullptr);
        } else {
            // Back to no input shape of its own: the frame's whole rectangle, whatever size it takes later.
            xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, inner, 0, 0, XCB_PIXMAP_NONE);
        }
        changed = true;
    }
    xcb_flush(connection);
    return changed;
}

}  // namespace platform
