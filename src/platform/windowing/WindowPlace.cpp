#include "platform/windowing/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/windowing/WindowSystem.h"

namespace platform {

bool SetWindowPos(QWidget& window, InsertAfter where) {
    const bool topmost = where == InsertAfter::HWND_TOPMOST;
    if (window.isVisible() && SetAboveState(window, topmost)) {
        // The window manager holds the state now; the flag only records it, without touching the native window.
        window.overrideWindowFlags(window.windowFlags().setFlag(Qt::WindowStaysOnTopHint, topmost));
        return true;
    }
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return true;
    // A window not yet shown takes the flag with it when it is mapped. Elsewhere than on X11, changing the flag
    // of a shown window re-creates its native window, which comes back hidden: put it back where it was.
    const bool visible = window.isVisible();
    const QPoint place = window.pos();
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        window.move(place);
        window.show();
    }
    return true;
}

bool SetWindowPos(QWidget& window, InsertAfter where, int32_t x, int32_t y) {
    SetWindowPos(window, where);
    window.move(x, y);
    return true;
}

RECT GetWindowRect(const QWidget& window) {
    RECT frame{};
    if (QueryFrameRect(window, frame)) return frame;
    const QRect outer = window.frameGeometry();
    const QRect client = window.geometry();
    if (outer != client || !window.isWindow()) {
        return {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
    }
    // Not framed yet: the frame's top-left is where the window was put, and the frame grows from there.
    FrameExtents extents{};
    if (!window.windowFlags().testFlag(Qt::FramelessWindowHint) && !QueryFrameExtents(window, extents)) {
        int32_t caption = 0;
        extents = {0, 0, QueryCaptionHeight(caption) ? caption : 0, 0};
    }
    return {outer.left(), outer.top(), outer.left() + client.width() + extents.left + extents.right,
            outer.top() + client.height() + extents.top + extents.bottom};
}

bool WindowPlaceKnown() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool OnSomeScreen(const RECT& rect) {
    const QRect area(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    if (area.isEmpty()) return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(area)) return true;
    }
    return false;
}

}  // namespace platform
