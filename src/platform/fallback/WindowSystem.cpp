// Without xcb the program asks the window system nothing beyond Qt: windows keep to Qt's own stay-on-top flag,
// every property change still reaches them, frames are Qt's idea of them, Qt flushes when it likes, no
// notification area is found, and a window is out of sight only when Qt says it is not exposed.
#include "platform/windowing/WindowSystem.h"

namespace platform {

bool SetAboveState(QWidget&, bool) { return false; }

bool IgnorePropertyChanges(QWidget&) { return false; }

bool QueryFrameExtents(const QWidget&, FrameExtents&) { return false; }

bool QueryFrameRect(const QWidget&, RECT&) { return false; }

FrameExtents HiddenBorders(const QWidget&) { return {0, 0, 0, 0}; }

bool QueryScreenWorkArea(const QScreen&, RECT&) { return false; }

bool PointerButtonHeld() { return false; }

void FlushWindowSystem() {}

bool RequestActivation(QWidget& window) {
    window.activateWindow();
    return window.isVisible();
}

bool SetSkipStates(QWidget&, bool, bool) { return false; }

bool SetOwnerWindow(QWidget&, const QWidget&) { return false; }

bool FindNotificationArea(RECT&) { return false; }

bool InAboveState(const QWidget& window) {
    return window.windowHandle() && window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

bool WindowOpacityShows() { return false; }

bool SetFrameTransparentForInput(QWidget&, bool) { return false; }

std::unique_ptr<Concealment> WatchConcealment(QWidget&, std::function<void(bool)>) { return nullptr; }

}  // namespace platform
