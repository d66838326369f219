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

// The rectangle the window's frame covers as the window system has it, outer edges in screen pixels: what the
// toolkit's own frame geometry stands for, the resize borders that Windows 10 and 11 draw invisibly included.
inline bool OuterRect(HWND window, ::RECT& outer) { return window != nullptr && ::GetWindowRect(window, &outer) != 0; }

// A rectangle in screen pixels, taken to device-independent pixels relative to the window's own frame, whose
// place in both the toolkit knows: the toolkit puts a screen's origin at the same point in both, and counts
// everything on the screen from there at the screen's scale. Measuring from the window's frame keeps the result
// the toolkit's own even where screens of different scales meet.
inline RECT RelativeToFrame(const QWidget& window, const ::RECT& outer, const ::RECT& native) {
    const qreal ratio = window.devicePixelRatioF();
    const QRect frame = window.frameGeometry();
    return {frame.left() + ToIndependent(native.left - outer.left, ratio),
            frame.top() + ToIndependent(native.top - outer.top, ratio),
            frame.left() + ToIndependent(native.right - outer.left, ratio),
            frame.top() + ToIndependent(native.bottom - outer.top, ratio)};
}

}  // namespace platform::win
