#pragma once
// The pieces every X11 request of the program needs: the toolkit's own connection to the X server, atoms, the
// native window of a widget, and replies that free themselves. Only files under src/platform/x11/ include this.
#include <xcb/xcb.h>

#include <QByteArray>
#include <QWidget>
#include <cstdlib>
#include <memory>

namespace platform::x11 {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// A reply of the X server, null when the request failed; xcb allocates replies with malloc.
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The connection the toolkit opened; null when the program does not run on X11 (or has no application yet).
xcb_connection_t* Connection();

enum class AtomLookup {
    Create,        // the server makes the atom when it does not know the name yet
    OnlyIfExists,  // a name the server does not know gives XCB_ATOM_NONE
};

// The atom of a name; XCB_ATOM_NONE when the request fails.
xcb_atom_t InternAtom(xcb_connection_t* connection, const QByteArray& name, AtomLookup lookup = AtomLookup::Create);

// The widget's native window. Creates it when the widget has none yet.
inline xcb_window_t NativeWindow(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

// The number of the default screen of the X display the session names (DISPLAY=host:display.screen); 0 when it
// names none.
int DefaultScreenNumber();

// The root window of that screen; 0 when the connection has no such screen.
xcb_window_t RootWindow(xcb_connection_t* connection);

// Sends a client message about window to the root window, the way EWMH has a client ask the window manager.
void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                         const uint32_t (&data)[5]);

}  // namespace platform::x11
