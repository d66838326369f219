// Without xcb the program asks the window system nothing beyond Qt: windows keep to Qt's own stay-on-top flag,
// every property change still reaches them, no notification area is found, and a window is out of sight only when
// Qt says it is not exposed.
#include "platform/WindowSystem.h"

namespace platform {

bool SetAboveState(QWidget&, bool) { return false; }

bool IgnorePropertyChanges(QWidget&) { return false; }

bool FindNotificationArea(RECT&) { return false; }

std::unique_ptr<Concealment> WatchConcealment(QWidget&, std::function<void(bool)>) { return nullptr; }

}  // namespace platform
