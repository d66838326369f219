#pragma once
// Whether a compositing manager runs on the screen: one owns the _NET_WM_CM_S<n> selection. Under one the X server
// draws every window off screen first, so its own word on what is covered no longer holds. The XFixes extension
// tells of each change of the selection's owner as an event. Only files under src/platform/x11/ include this.
#include <xcb/xcb.h>

namespace platform::x11 {

// Whether the selection of the default screen has an owner now (asked of the server).
bool CompositorRuns(xcb_connection_t* connection);

class CompositorWatch {
  public:
    // Asks the server to report each new owner of the selection of the default screen, and each owner's going.
    explicit CompositorWatch(xcb_connection_t* connection);

    // Whether the selection has an owner now (asked of the server).
    bool Runs() const;

    // Whether event tells that the selection changed hands; Runs() then says what holds now. Never true where the
    // server has no XFixes extension: the state read at the start then stands.
    bool Changed(const xcb_generic_event_t* event) const;

  private:
    xcb_connection_t* m_connection;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    uint8_t m_firstEvent = 0;  // XFixes' first event code; 0 when the server has no XFixes
};

}  // namespace platform::x11
