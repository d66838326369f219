#pragma once
#include <QByteArray>

namespace platform {

// The display platform to force, from the session's environment: "xcb" on a Wayland session that also offers an
// X server (Wayland lets no program place its own window, and the clock restores and snaps its place), empty
// when the choice is left to Qt or to the user (QT_QPA_PLATFORM set).
QByteArray ForcedPlatform(const QByteArray& qtPlatform, const QByteArray& waylandDisplay, const QByteArray& sessionType,
                          const QByteArray& x11Display);

// Settings for the display connection that must be made before the application object exists.
void PrepareDisplay();

// From WatchDisplayConnection until DisplayConnected, the making of the application object: a display it cannot
// connect to (none named, or none answering) ends the program with one line on standard error, saying that it
// needs a graphical display, and status 1, where Qt would print its notes and abort. Qt's notes on the connection
// are held back meanwhile, and let through once it is made.
void WatchDisplayConnection();
void DisplayConnected();

// The one line said when there is no display to connect to.
const char* NoDisplayMessage();

}  // namespace platform
