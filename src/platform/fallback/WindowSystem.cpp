// Without xcb the program asks the window system nothing beyond Qt: windows keep to Qt's own stay-on-top flag,
// every property change still reaches them, and no notification area is found.
#include "platform/WindowSystem.h"

namespace platform {

bool SetAboveState(QWidget&, bool) { return false; }

bool IgnorePropertyChanges(QWidget&) { return false; }

bool FindNotificationArea(RECT&) { return false; }

}  // namespace platform
