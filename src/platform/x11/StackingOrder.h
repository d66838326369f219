#pragma once
// Whether other windows cover a window wholly, read from what every window manager publishes rather than from the
// server's visibility events (which a compositing manager silences): the stacking order of the managed windows
// (_NET_CLIENT_LIST_STACKING on the root), each one's frame on the root, whether it is mapped and not minimised
// (_NET_WM_STATE_HIDDEN), and whether it lets what lies below show through (shaped, an ARGB visual,
// _NET_WM_WINDOW_OPACITY below opaque). What the server was asked is kept: while a window is dragged its frame's
// new place comes in the root's events, and working the stack out again asks the server nothing. Only files under
// src/platform/x11/ include this.
#include <xcb/xcb.h>

#include <unordered_map>
#include <vector>

#include "platform/windowing/Rect.h"

namespace platform::x11 {

class StackingOrder {
  public:
    StackingOrder(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root);

    // Whether the window is covered wholly, from what is known; what is not (a new order, windows not seen
    // before) is asked of the server first. False where a fact is missing (no stacking list, the window not in
    // it): better awake than blind.
    bool Covered();

    // The order may have changed, or a window's state with it (minimised, raised): all is asked afresh.
    void Restacked() { m_stale = true; }
    // A child of the root (a frame) has a new place and size, or was mapped or unmapped.
    void FrameMoved(xcb_window_t frame, const RECT& place);
    void FrameMapped(xcb_window_t frame, bool viewable);

  private:
    struct Known {
        xcb_window_t frame = XCB_WINDOW_NONE;
        RECT place{};
        bool viewable = false;
        bool hidden = false;
        bool opaque = false;
    };

    void askAfresh();
    xcb_window_t frameOf(xcb_window_t client);

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    xcb_window_t m_root;
    xcb_atom_t m_stacking;
    xcb_atom_t m_state;
    xcb_atom_t m_hidden;
    xcb_atom_t m_opacity;
    bool m_shapes = false;  // whether the server has the shape extension
    bool m_stale = true;
    std::vector<xcb_window_t> m_order;             // the window and those above it, lowest first
    std::unordered_map<xcb_window_t, Known> m_known;  // by client
};

}  // namespace platform::x11
