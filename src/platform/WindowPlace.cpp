#include "platform/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

bool SetWindowPos(QWidget& window, InsertAfter where, int32_t x, int32_t y) {
    SetWindowPos(window, where);
    window.move(x, y);
    return true;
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
