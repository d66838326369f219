#pragma once
// What the Windows forms of the window calls share: the native window of a widget, and the step from the screen
// pixels Windows counts in to the device-independent pixels the program places windows in. Only files under
// src/platform/win/ include this.
#include <windows.h>

#include <QWidget>
#include <cmath>
#include <cstdint>

#include "platform/windowing/Rect.h"

namespace platform::win {

// The widget's native window; creates it when the widget has none yet.
inline HWND NativeWindow(const QWidget& window) { return reinterpret_cast<HWND>(window.winId()); }

// Screen pixels to device-independent ones at a screen's scale (1.5 at 144 dpi).
inline int32_t ToIndependent(LONG pixels, qreal ratio) {
    return static_cast<int32_t>(std::lround(static_cast<double>(pixels) / (ratio > 0 ? ratio : 1.0)));
}

// The rectangle the window's frame covers as the window system has it, outer edges in screen pixels: on Windows
// 10 and 11 with the resize borders that are drawn invisibly.
inline bool OuterRect(HWND window, ::RECT& outer) { return window != nullptr && ::GetWindowRect(window, &outer) != 0; }

// A rectangle in screen pixels, taken to device-independent pixels from the window's client area, the one place
// that the toolkit and Windows always agree on (the toolkit's idea of the frame around it may differ from Windows'
// own, as under Wine). The toolkit counts everything on a screen from the screen's origin at the screen's scale,
// so measuring from the client area keeps the result the toolkit's own even where screens of different scales meet.
inline bool RelativeToClient(const QWidget& window, HWND id, const ::RECT& native, RECT& independent) {
    POINT origin{0, 0};
    if (::ClientToScreen(id, &origin) == 0) return false;
    const qreal ratio = window.devicePixelRatioF();
    const QPoint client = window.geometry().topLeft();
    independent = {client.x() + ToIndependent(native.left - origin.x, ratio),
                   client.y() + ToIndependent(native.top - origin.y, ratio),
                   client.x() + ToIndependent(native.right - origin.x, ratio),
                   client.y() + ToIndependent(native.bottom - origin.y, ratio)};
    return true;
}

}  // namespace platform::win
