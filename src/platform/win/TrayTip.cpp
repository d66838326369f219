// When Windows may show the tray icon's tooltip. The notification area draws the tooltip itself, from the text the
// icon was last given, once the pointer has rested on the icon; while the pointer moves over it, the area sends the
// icon's window the mouse moves, as the icon's callback message. Qt's tray icon asks for its messages under
// WM_APP + 101 with the version 4 layout (the event in the low word of lParam), to a hidden window of its own; the
// watch sees them on the message loop before Qt does, so the text is current before the area shows it.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QSystemTrayIcon>
#include <utility>

#include "platform/desktop/TrayIcon.h"

namespace platform {

namespace {

constexpr UINT kTrayCallbackMessage = WM_APP + 101;

class TipWatch final : public QObject, public QAbstractNativeEventFilter {
  public:
    explicit TipWatch(std::function<void()> wanted) : m_wanted(std::move(wanted)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TipWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        (void)result;
        if (eventType != "windows_generic_MSG") return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == kTrayCallbackMessage && LOWORD(msg->lParam) == WM_MOUSEMOVE) m_wanted();
        return false;
    }

  private:
    std::function<void()> m_wanted;
};

}  // namespace

std::unique_ptr<QObject> WatchTrayTip(QSystemTrayIcon& icon, std::function<void()> wanted) {
    (void)icon;
    return std::make_unique<TipWatch>(std::move(wanted));
}

}  // namespace platform
