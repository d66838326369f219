// Where a window's frame is on Windows and how wide it is. Windows 10 and 11 draw the resize borders of a framed
// window invisibly, outside the frame the user sees; the window rectangle includes them, the desktop window
// manager's extended frame bounds do not. The program places by the frame the user sees.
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
    ::RECT outer{};
    ::RECT visible{};
    if (!win::OuterRect(id, outer) || !visibleRect(id, visible)) return false;
    frame = win::RelativeToFrame(window, outer, visible);
    return true;
}

FrameExtents HiddenBorders(const QWidget& window) {
    if (!window.isVisible() || window.internalWinId() == 0) return {0, 0, 0, 0};
    const HWND id = win::NativeWindow(window);
    ::RECT outer{};
    ::RECT visible{};
    if (!win::OuterRect(id, outer) || !visibleRect(id, visible)) return {0, 0, 0, 0};
    const qreal ratio = window.devicePixelRatioF();
    const FrameExtents borders{win::ToIndependent(visible.left - outer.left, ratio),
                               win::ToIndependent(outer.right - visible.right, ratio),
                               win::ToIndependent(visible.top - outer.top, ratio),
                               win::ToIndependent(outer.bottom - visible.bottom, ratio)};
    // The visible frame lies inside the window rectangle; anything else is no border to allow for.
    if (borders.left < 0 || borders.right < 0 || borders.top < 0 || borders.bottom < 0) return {0, 0, 0, 0};
    return borders;
}

}  // namespace platform
