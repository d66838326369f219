#pragma once
// Whether a window can be seen. A clock nobody sees need not draw: a window is out of sight when it is hidden,
// minimised, fully covered by other windows or on a workspace other than the one shown. Qt tells the first two
// as the window's exposed state; the window system's own word on the others comes from WindowSystem.h.
#include <QObject>
#include <QWidget>
#include <memory>

namespace platform {

class VisibilityWatch : public QObject {
    Q_OBJECT

  public:
    bool Seen() const { return m_seen; }

  signals:
    // Seen() has changed. When the window comes back into sight this comes before its first frame is painted, so a
    // handler that brings its texts up to date here shows no stale frame.
    void changed();

  protected:
    VisibilityWatch(QObject* parent, bool seen) : QObject(parent), m_seen(seen) {}
    void report(bool seen);

  private:
    bool m_seen;
};

// The system's watch on a window: Qt's exposed state, with what the window system says beyond it. Until the window
// is first shown it is out of sight. Held by the window's own class, it ends before the window's destruction
// hides the window, so no handler hears of that.
std::unique_ptr<VisibilityWatch> WatchVisibility(QWidget& window);

}  // namespace platform
