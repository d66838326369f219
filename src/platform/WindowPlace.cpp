#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/WindowSystem.h"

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
    const QRect frame = window.frameGeometry();
    return {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
}

bool OnSomeScreen(const RECT& rect) {
    const QRect area(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    if (area.isEmpty()) return false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(area)) return true;
    }
    return false;
}

}  // namespace platform
