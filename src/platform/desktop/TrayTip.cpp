// When the desktop may read the tray icon's tooltip, off Windows. An XEmbed tray shows the icon's tooltip from a
// window of Qt's own, which hands the icon the tooltip event first. A StatusNotifierItem's tooltip is a property
// that the watcher's host reads over the session bus, when it likes: each call from the bus reaches the icon's
// object as an event on the main thread, which the watch sees before the call is answered.
#include <QCoreApplication>
#include <QEvent>
#include <QSystemTrayIcon>
#include <cstring>
#include <utility>

#include "platform/desktop/TrayIcon.h"

namespace platform {

namespace {

class TipWatch final : public QObject {
  public:
    TipWatch(QSystemTrayIcon& icon, std::function<void()> wanted) : m_icon(icon), m_wanted(std::move(wanted)) {
        m_icon.installEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TipWatch() override {
        m_icon.removeEventFilter(this);
        QCoreApplication::instance()->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && watched == &m_icon) {
            m_wanted();
        } else if (event->type() == QEvent::MetaCall && m_icon.isVisible() && isStatusNotifierItem(watched)) {
            m_wanted();
        }
        return false;
    }

  private:
    // Qt's object of the icon on the bus; the program has no other.
    static bool isStatusNotifierItem(const QObject* object) {
        return std::strcmp(object->metaObject()->className(), "QDBusTrayIcon") == 0;
    }

    QSystemTrayIcon& m_icon;
    std::function<void()> m_wanted;
};

}  // namespace

std::unique_ptr<QObject> WatchTrayTip(QSystemTrayIcon& icon, std::function<void()> wanted) {
    return std::make_unique<TipWatch>(icon, std::move(wanted));
}

}  // namespace platform
