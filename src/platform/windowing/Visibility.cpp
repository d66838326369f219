/*
 * Works out whether a window can be seen from Qt's events and the window system's word on
 * concealment. An event filter on the widget follows showing, hiding and state changes, one on its
 * native window follows exposure, and a callback records concealment. Each path ends in update(),
 * which weighs all the conditions together, and report() passes on only real changes.
 */
#include "platform/windowing/Visibility.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>

#include "platform/windowing/WindowSystem.h"

namespace platform {

void VisibilityWatch::report(bool seen) {
    if (seen == m_seen) return;
    // Stored before the signal goes out, so a handler that calls Seen() gets the new value.
    m_seen = seen;
    emit changed();
}

namespace {

class SystemVisibility final : public VisibilityWatch {
  public:
    explicit SystemVisibility(QWidget& window) : VisibilityWatch(nullptr, false), m_window(window) {
        window.installEventFilter(this);
        if (window.isVisible()) startWatching();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window) {
            switch (event->type()) {
                case QEvent::Show:
                    // The native window exists from here on, and it is not mapped yet: the window system's watch
                    // starts before the first event it has to tell of.
                    startWatching();
                    update();
                    break;
                case QEvent::WinIdChange:
                    // The concealment watch was made for the former native window. startWatching()
                    // makes a new one only when none is held, so the old one is dropped first,
                    // along with its last answer; a hidden window gets its new watch at the next
                    // Show.
                    m_concealment.reset();
                    m_concealed = false;
                    if (m_window.isVisible()) startWatching();
                    update();
                    break;
                case QEvent::Hide:
                case QEvent::WindowStateChange:
                    update();
                    break;
                default:
                    break;
            }
        } else if (watched == m_handle && event->type() == QEvent::Expose) {
            // Qt has already taken the new state; the window paints only after this filter.
            update();
        }
        return false;
    }

  private:
    void startWatching() {
        QWindow* handle = m_window.windowHandle();
        // Show comes again with each showing; the filter moves only when the native window is
        // another one.
        if (handle != m_handle) {
            if (m_handle) m_handle->removeEventFilter(this);
            m_handle = handle;
            if (m_handle) m_handle->installEventFilter(this);
        }
        if (!m_concealment) {
            m_concealment = WatchConcealment(m_window, [this](bool concealed) {
                m_concealed = concealed;
                update();
            });
        }
    }

    void update() {
        report(m_window.isVisible() && !m_window.isMinimized() && m_handle && m_handle->isExposed() &&
               !m_concealed);
    }

    QWidget& m_window;
    // Turns null when the native window is destroyed, so update() then reports the window as
    // unseen.
    QPointer<QWindow> m_handle;
    std::unique_ptr<Concealment> m_concealment;
    bool m_concealed = false;
};

}  // namespace

std::unique_ptr<VisibilityWatch> WatchVisibility(QWidget& window) {
    return std::make_unique<SystemVisibility>(window);
}

}  // namespace platform
