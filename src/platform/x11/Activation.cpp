// A window brought back to the user. Qt's own activation asks the window manager with _NET_ACTIVE_WINDOW, which
// also ends a minimised window's iconic state and raises it; nothing more is asked of the X server. (Tried under
// openbox, xfwm4, kwin, fluxbox and icewm: the strip comes back and gets the focus, also from a window the user
// has just typed into; mutter refuses the focus and marks the window as asking for attention.)
#include "platform/windowing/WindowSystem.h"
#include "platform/x11/Connection.h"

namespace platform {

bool RequestActivation(QWidget& window) {
    window.activateWindow();
    return x11::Connection() != nullptr && window.isVisible();
}

}  // namespace platform
