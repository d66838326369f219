#pragma once
// Where the desktop's notification area (system tray) is.
#include "platform/Screen.h"

namespace platform {

// The screen rectangle of the notification area in pixels. False when the desktop has none: no tray holds the
// system-tray selection of the screen, or the display is not an X11 one.
bool FindNotificationArea(RECT& area);

}  // namespace platform
