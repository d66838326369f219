// The work area of each monitor: the monitor without the taskbar and the desktop's other bars, on whichever edge
// they stand.
#include <QScreen>

#include "platform/win/Native.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

bool QueryScreenWorkArea(const QScreen& screen, RECT& area) {
    // The toolkit puts a screen's top-left corner at the monitor's own, in screen pixels, and counts the rest of it
    // from there at the monitor's scale.
    const QRect geometry = screen.geometry();
    const HMONITOR monitor = ::MonitorFromPoint(POINT{geometry.left(), geometry.top()}, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (monitor == nullptr || ::GetMonitorInfoW(monitor, &info) == 0) return false;
    if (info.rcMonitor.left != geometry.left() || info.rcMonitor.top != geometry.top()) return false;
    const qreal ratio = screen.devicePixelRatio();
    const ::RECT& work = info.rcWork;
    area = {geometry.left() + win::ToIndependent(work.left - info.rcMonitor.left, ratio),
            geometry.top() + win::ToIndependent(work.top - info.rcMonitor.top, ratio),
            geometry.left() + win::ToIndependent(work.right - info.rcMonitor.left, ratio),
            geometry.top() + win::ToIndependent(work.bottom - info.rcMonitor.top, ratio)};
    return area.right > area.left && area.bottom > area.top;
}

}  // namespace platform
