// Whether Windows keeps a shown window out of sight where Qt still has it exposed: minimised, on another virtual
// desktop (the desktop window manager cloaks the windows of the desktops not shown), or behind a full-screen
// program, a game, on the window's own monitor. A window wholly covered by other windows is not told of: Windows
// says nothing of that to the window.
//
// Everything comes as events on the message loop: the accessibility events of the window's own cloaking and
// minimising, the window's moves (to another monitor), and the change of the foreground window anywhere on the
// desktop. Windows tells no event when a program enters or leaves full-screen mode, so the foreground change is
// when it is asked; a program that goes full screen just after it came to the front is asked once more, a moment
// later, and while a full-screen program hides the window it is asked every few seconds, so a game that turns
// into a window without losing the front brings the clock back.
#include <dwmapi.h>
#include <shellapi.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win/Native.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

namespace {

// The desktop window manager's events of a window that is cloaked or uncloaked (Windows 8 and later); the names
// came with that version's headers, so they are spelled here.
constexpr DWORD kObjectCloaked = 0x8017;
constexpr DWORD kObjectUncloaked = 0x8018;

// A program that went full screen after coming to the front has usually done so within this time.
constexpr int kAfterForegroundMs = 2000;
// How often a full-screen program that hides the window is asked whether it still does.
constexpr int kWhileHiddenMs = 5000;

bool cloaked(HWND window) {
    DWORD cloak = 0;
    return SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloak, sizeof(cloak))) && cloak != 0;
}

bool sameMonitor(HWND a, HWND b) {
    return ::MonitorFromWindow(a, MONITOR_DEFAULTTONEAREST) == ::MonitorFromWindow(b, MONITOR_DEFAULTTONEAREST);
}

bool coversMonitor(HWND window) {
    const HMONITOR monitor = ::MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    ::RECT rect{};
    if (monitor == nullptr || ::GetMonitorInfoW(monitor, &info) == 0 || ::GetWindowRect(window, &rect) == 0) {
        return false;
    }
    return rect.left <= info.rcMonitor.left && rect.top <= info.rcMonitor.top && rect.right >= info.rcMonitor.right &&
           rect.bottom >= info.rcMonitor.bottom;
}

// Whether the front program's full-screen mode hides window. A Direct3D program in exclusive full-screen mode has
// the monitor to itself; any other full-screen program (the shell says "busy": a borderless game, a presentation)
// hides only the windows below it, so a window in the topmost band stays in sight over it. Either hides only the
// windows of its own monitor.
bool hiddenByFullScreen(HWND window) {
    QUERY_USER_NOTIFICATION_STATE state{};
    if (FAILED(::SHQueryUserNotificationState(&state))) return false;
    if (state != QUNS_RUNNING_D3D_FULL_SCREEN && state != QUNS_BUSY) return false;
    const HWND front = ::GetForegroundWindow();
    if (front == nullptr) return false;
    // The program's own windows are never the game.
    DWORD frontProcess = 0;
    ::GetWindowThreadProcessId(front, &frontProcess);
    if (frontProcess == ::GetCurrentProcessId()) return false;
    if (!sameMonitor(front, window) || !coversMonitor(front)) return false;
    if (state == QUNS_RUNNING_D3D_FULL_SCREEN) return true;
    return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
}

class WinConcealment;
std::vector<WinConcealment*> g_watches;

class WinConcealment final : public Concealment, public QAbstractNativeEventFilter {
  public:
    WinConcealment(HWND window, std::function<void(bool)> report) : m_window(window), m_report(std::move(report)) {
        // Out of context: the events come as messages to this thread, so no code runs in other processes.
        const DWORD ownProcess = ::GetCurrentProcessId();
        m_ownHook = ::SetWinEventHook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZEEND, nullptr, &WinConcealment::event,
                                      ownProcess, 0, WINEVENT_OUTOFCONTEXT);
        m_cloakHook = ::SetWinEventHook(kObjectCloaked, kObjectUncloaked, nullptr, &WinConcealment::event, ownProcess, 0,
                                        WINEVENT_OUTOFCONTEXT);
        m_foregroundHook = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                             &WinConcealment::event, 0, 0, WINEVENT_OUTOFCONTEXT);
        m_again.setSingleShot(true);
        QObject::connect(&m_again, &QTimer::timeout, [this] { readFullScreen(); });
        g_watches.push_back(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_iconic = ::IsIconic(m_window) != 0;
        m_cloaked = cloaked(m_window);
        m_fullScreen = hiddenByFullScreen(m_window);
        tell();
    }

    ~WinConcealment() override {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
        g_watches.erase(std::remove(g_watches.begin(), g_watches.end(), this), g_watches.end());
        for (const HWINEVENTHOOK hook : {m_ownHook, m_cloakHook, m_foregroundHook}) {
            if (hook != nullptr) ::UnhookWinEvent(hook);
        }
    }

    WinConcealment(const WinConcealment&) = delete;
    WinConcealment& operator=(const WinConcealment&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_DISPLAYCHANGE) {
            readFullScreen();
        } else if (msg->hwnd == m_window && msg->message == WM_SIZE) {
            m_iconic = msg->wParam == SIZE_MINIMIZED || ::IsIconic(m_window) != 0;
            tell();
        } else if (msg->hwnd == m_window && msg->message == WM_EXITSIZEMOVE) {
            // Moved by the user, maybe onto the monitor of a game or off it.
            readFullScreen();
        }
        return false;
    }

  private:
    static void CALLBACK event(HWINEVENTHOOK, DWORD kind, HWND window, LONG object, LONG, DWORD, DWORD) {
        // A copy: a report may end a watch.
        const std::vector<WinConcealment*> watches = g_watches;
        for (WinConcealment* watch : watches) {
            if (std::find(g_watches.begin(), g_watches.end(), watch) != g_watches.end()) {
                watch->heard(kind, window, object);
            }
        }
    }

    void heard(DWORD kind, HWND window, LONG object) {
        if (kind == EVENT_SYSTEM_FOREGROUND) {
            readFullScreen();
            // Not yet full screen: it may be in a moment.
            if (!m_fullScreen) m_again.start(kAfterForegroundMs);
            return;
        }
        if (window != m_window || object != OBJID_WINDOW) return;
        if (kind == kObjectCloaked || kind == kObjectUncloaked) {
            m_cloaked = kind == kObjectCloaked || cloaked(m_window);
        } else {
            m_iconic = ::IsIconic(m_window) != 0;
        }
        tell();
    }

    void readFullScreen() {
        m_fullScreen = hiddenByFullScreen(m_window);
        if (m_fullScreen) {
            m_again.start(kWhileHiddenMs);
        } else if (m_again.interval() == kWhileHiddenMs) {
            m_again.stop();
        }
        tell();
    }

    void tell() {
        const bool concealed = m_iconic || m_cloaked || m_fullScreen;
        if (concealed == m_concealed) return;
        m_concealed = concealed;
        m_report(concealed);
    }

    HWND m_window;
    std::function<void(bool)> m_report;
    HWINEVENTHOOK m_ownHook = nullptr;
    HWINEVENTHOOK m_cloakHook = nullptr;
    HWINEVENTHOOK m_foregroundHook = nullptr;
    QTimer m_again;
    bool m_iconic = false;
    bool m_cloaked = false;
    bool m_fullScreen = false;
    bool m_concealed = false;
};

}  // namespace

std::unique_ptr<Concealment> WatchConcealment(QWidget& window, std::function<void(bool)> report) {
    if (window.internalWinId() == 0) return nullptr;
    return std::make_unique<WinConcealment>(win::NativeWindow(window), std::move(report));
}

}  // namespace platform
