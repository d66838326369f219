#pragma once
// Whether other windows cover a window wholly, read from what every window manager publishes rather than from the
// server's visibility events (which a compositing manager silences): the stacking order of the managed windows
// (_NET_CLIENT_LIST_STACKING on the root), each one's frame on the root, whether it is mapped and not minimised
// (_NET_WM_STATE_HIDDEN), and whether it lets what lies below show through (shaped, an ARGB visual,
// _NET_WM_WINDOW_OPACITY below opaque). Only files under src/platform/x11/ include this.
#include <xcb/xcb.h>

#include <unordered_map>

namespace platform::x11 {

class StackingOrder {
  public:
    StackingOrder(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root);

    // Asks the server for the stack as it is now and works out whether the window is covered wholly. False where a
    // fact is missing (no stacking list, the window not in it): better awake than blind.
    bool Covered();

    // Frames come and go: the next Covered() looks each one up afresh.
    void ForgetFrames() { m_frames.clear(); }

  private:
    xcb_window_t frameOf(xcb_window_t client);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_window_t m_root;
    xcb_atom_t m_stacking;
    xcb_atom_t m_state;
    xcb_atom_t m_hidden;
    xcb_atom_t m_opacity;
    bool m_shapes = false;  // whether the server has the shape extension
    std::unordered_map<xcb_window_t, xcb_window_t> m_frames;  // client -> its ancestor that is a child of the root
};

}  // namespace platform::x11
