// The window calls beyond Qt on Windows: the topmost band, the taskbar button, the owner, the mouse buttons, whether
// opacity shows, the foreground.
#include <QVector>

#include "platform/win/Native.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

bool SetAboveState(QWidget& window, bool above) {
    // Into or out of the topmost band in place: neither moved, sized nor activated, and no new native window (which
    // Qt's flag would make, coming back hidden).
    const HWND id = win::NativeWindow(window);
    return ::SetWindowPos(id, above ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER) != 0;
}

bool InAboveState(const QWidget& window) {
    if (!window.windowHandle()) return false;
    return (::GetWindowLongPtrW(win::NativeWindow(window), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// Windows tells every change itself, through messages the program asks for; nothing comes unasked.
bool IgnorePropertyChanges(QWidget&) { return false; }

bool PointerButtonHeld() {
    // The buttons as the user holds them, whichever is the primary one; while Windows drags a window in its own
    // loop, the program's input state would not show them.
    for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2}) {
        if ((::GetAsyncKeyState(button) & 0x8000) != 0) return true;
    }
    return false;
}

// The frame is the window's own, and lets the mouse through with it.
bool SetFrameTransparentForInput(QWidget&, bool) { return false; }

// From Windows 8 on, the desktop window manager composes every window and cannot be turned off.
bool WindowOpacityShows() { return true; }

void FlushWindowSystem() {
    // The drawing calls of this thread that GDI still holds in its batch.
    ::GdiFlush();
}

bool RequestActivation(QWidget& window) {
    if (!window.isVisible()) return false;
    const HWND id = win::NativeWindow(window);
    if (::IsIconic(id) != 0) ::ShowWindow(id, SW_RESTORE);
    // Windows lets a program take the foreground only when the one that has it allows it: the later copy that
    // calls this one does so before its call (AllowSetForegroundWindow).
    window.activateWindow();
    ::SetForegroundWindow(id);
    return true;
}

bool SetSkipStates(QWidget& window, bool skipTaskbar, bool skipPager) {
    // Windows has no pager; a window the taskbar leaves out is a tool window (which also keeps it out of Alt+Tab).
    (void)skipPager;
    if (!skipTaskbar) return false;
    const HWND id = win::NativeWindow(window);
    const LONG_PTR style = ::GetWindowLongPtrW(id, GWL_EXSTYLE);
    if ((style & WS_EX_TOOLWINDOW) != 0) return true;
    const LONG_PTR kept = (style | WS_EX_TOOLWINDOW) & ~static_cast<LONG_PTR>(WS_EX_APPWINDOW);
    // The taskbar looks at the style when a window is shown: a shown window leaves it only when hidden and shown
    // again, without being activated.
    const bool shown = ::IsWindowVisible(id) != 0;
    if (shown) ::ShowWindow(id, SW_HIDE);
    ::SetWindowLongPtrW(id, GWL_EXSTYLE, kept);
    ::SetWindowPos(id, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (shown) ::ShowWindow(id, SW_SHOWNOACTIVATE);
    return true;
}

bool SetOwnerWindow(QWidget& window, const QWidget& owner) {
    // An owned window stays above its owner, is minimised with it and has no taskbar button of its own.
    const HWND id = win::NativeWindow(window);
    const HWND ownerId = win::NativeWindow(owner);
    if (id == ownerId) return false;
    ::SetLastError(ERROR_SUCCESS);
    const LONG_PTR before = ::SetWindowLongPtrW(id, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerId));
    return before != 0 || ::GetLastError() == ERROR_SUCCESS;
}

}  // namespace platform
