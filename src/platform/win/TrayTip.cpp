// When Windows may show the tray icon's tooltip. The notification area draws the tooltip itself, from the text the
// icon was last given, once the pointer has rested on the icon; while the pointer moves over it, the area sends the
// icon's window the mouse moves as the icon's callback message. Qt's tray icon asks for its messages under
// WM_APP + 101 with the version 4 layout (the event in the low word of lParam), to a hidden message window of its
// own named "QTrayIconMessageWindow" (hidden, top-level), made when the icon is first shown. The area sends them rather than posting
// them, past the message loop, so the watch stands in that window's procedure: the text is current before the
// area shows it.
#include <windows.h>

#include <QSystemTrayIcon>
#include <utility>

#include "platform/desktop/TrayIcon.h"

namespace platform {

namespace {

constexpr UINT kTrayCallbackMessage = WM_APP + 101;

// The message window of this process's tray icon, or none: a hidden top-level window.
HWND trayMessageWindow() {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, L"QTrayIconMessageWindow")) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId()) return window;
    }
    return nullptr;
}

class TipWatch final : public QObject {
  public:
    explicit TipWatch(std::function<void()> wanted) : m_wanted(std::move(wanted)), m_window(trayMessageWindow()) {
        if (!m_window || s_watch) return;
        s_watch = this;
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TipWatch::procedure)));
    }
    ~TipWatch() override {
        if (s_watch != this) return;
        if (GetWindowLongPtrW(m_window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TipWatch::procedure)) {
            SetWindowLongPtrW(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_previous));
        }
        s_watch = nullptr;
    }

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kTrayCallbackMessage && LOWORD(lParam) == WM_MOUSEMOVE && s_watch) s_watch->m_wanted();
        return CallWindowProcW(s_previous, window, message, wParam, lParam);
    }

    static inline TipWatch* s_watch = nullptr;
    static inline WNDPROC s_previous = nullptr;
    std::function<void()> m_wanted;
    HWND m_window;
};

}  // namespace

std::unique_ptr<QObject> WatchTrayTip(QSystemTrayIcon& icon, std::function<void()> wanted) {
    (void)icon;
    return std::make_unique<TipWatch>(std::move(wanted));
}

}  // namespace platform
