// The notification area: the taskbar's part that holds the icons, on the primary monitor.
#include "platform/win/Native.h"
#include "platform/windowing/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

bool FindNotificationArea(RECT& area) {
    const HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", nullptr);
    if (taskbar == nullptr) return false;
    const HWND icons = ::FindWindowExW(taskbar, nullptr, L"TrayNotifyWnd", nullptr);
    ::RECT native{};
    if (::GetWindowRect(icons != nullptr ? icons : taskbar, &native) == 0) return false;
    // The taskbar with the icons is on the primary monitor, whose origin is the same point in screen pixels and in
    // the toolkit's; from there it counts at the monitor's scale.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const qreal ratio = primary ? primary->devicePixelRatio() : 1.0;
    area = {win::ToIndependent(native.left, ratio), win::ToIndependent(native.top, ratio),
            win::ToIndependent(native.right, ratio), win::ToIndependent(native.bottom, ratio)};
    return area.right > area.left && area.bottom > area.top;
}

}  // namespace platform
