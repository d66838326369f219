// Where a window's frame is on Windows and how wide it is. Windows 10 and 11 draw the resize borders of a framed
// window invisibly, outside the frame the user sees; the window rectangle includes them, the desktop window
// manager's extended frame bounds do not. The program places by the frame the user sees, and Qt moves its own
// frame: HiddenBorders is the step between the two.
#include <dwmapi.h>

#include "platform/win/Native.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

namespace {

// The frame as the user sees it, in screen pixels; the window rectangle where the desktop window manager does not
// say (composition off, or a window not shown yet).
bool visibleRect(HWND window, ::RECT& visible) {
    if (window != nullptr &&
        SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &visible, sizeof(visible))) &&
        visible.right > visible.left && visible.bottom > visible.top) {
        return true;
    }
    return win::OuterRect(window, visible);
}

}  // namespace

bool QueryFrameExtents(const QWidget& window, FrameExtents& extents) {
    if (window.internalWinId() == 0) return false;
    const HWND id = win::NativeWindow(window);
    ::RECT outer{};
    ::RECT visible{};
    ::RECT client{};
    POINT origin{0, 0};
    if (!win::OuterRect(id, outer) || !visibleRect(id, visible) || ::GetClientRect(id, &client) == 0 ||
        ::ClientToScreen(id, &origin) == 0) {
        return false;
    }
    const qreal ratio = window.devicePixelRatioF();
    extents = {win::ToIndependent(origin.x - visible.left, ratio),
               win::ToIndependent(visible.right - (origin.x + client.right), ratio),
               win::ToIndependent(origin.y - visible.top, ratio),
               win::ToIndependent(visible.bottom - (origin.y + client.bottom), ratio)};
    // A frame cannot lie inside its client area; a window in the middle of being made may say so for a moment.
    if (extents.left < 0 || extents.right < 0 || extents.top < 0 || extents.bottom < 0) return false;
    return true;
}

bool QueryFrameRect(const QWidget& window, RECT& frame) {
    if (!window.isVisible() || window.internalWinId() == 0) return false;
    const HWND id = win::NativeWindow(window);
    ::RECT visible{};
    return visibleRect(id, visible) && win::RelativeToClient(window, id, visible, frame);
}

FrameExtents HiddenBorders(const QWidget& window) {
    // Qt's frame is its own reckoning from the window's style; on Windows 10 and 11 it holds the invisible borders,
    // under Wine it may even fall short of the frame drawn. Either way it is what a move places.
    RECT frame{};
    if (!QueryFrameRect(window, frame)) return {0, 0, 0, 0};
    const QRect outer = window.frameGeometry();
    return {frame.left - outer.left(), (outer.left() + outer.width()) - frame.right, frame.top - outer.top(),
            (outer.top() + outer.height()) - frame.bottom};
}

}  // namespace platform
