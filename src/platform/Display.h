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

}  // namespace platform
