#pragma once
// What a top-level window asks of the window manager each time it is shown, and where it goes then: its whole
// frame on the work area of its monitor, its states (above the others, out of the taskbar and the pager) and its
// owner. Window managers differ in when they read these: some only before the window is mapped, some ignore what
// an unmapped window says of itself, some frame a window a border's width off the place it asked for, and only
// once a window is framed is its frame known. So each is said before the window is mapped and again once it is.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace platform {

class WindowKeeper : public QObject {
  public:
    // Watches window from now on; it belongs to the window and goes with it.
    explicit WindowKeeper(QWidget& window);

    // Moves the window when shown so that its whole frame lies in the work area (on by default).
    void setKeepOnWorkArea(bool keep) { m_keepOnWorkArea = keep; }
    void setSkipTaskbar(bool skip) { m_skipTaskbar = skip; }
    void setSkipPager(bool skip) { m_skipPager = skip; }
    // The program itself moved the frame's top-left corner to place: once the window is framed, that is the place
    // kept when the window manager frames it a border's width off, not the one asked for before the mapping.
    void movedByProgram(QPoint place);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void beforeMap();
    void afterMap();
    // Moves the frame onto the work area (when kept there); once framed, also back to where the program put it when
    // the window manager framed it a border's width off. True when it asked for a move.
    bool place(bool backToAskedPlace);
    void settle();

    QWidget& m_window;
    // Where the program last put the frame's top-left corner, if it did: before the window was mapped, or since.
    QPoint m_askedAt;
    bool m_placedByProgram = false;
    QPointer<QWindow> m_watchedWindow;
    // Some window managers place a window once more after it is mapped, or report its frame late; for a moment
    // after the mapping, a frame found a border's width off the place asked for, or off the work area, is put
    // right.
    QElapsedTimer m_sinceMap;
    QTimer m_settle;
    int32_t m_retries = 0;
    bool m_mapPending = false;
    bool m_keepOnWorkArea = true;
    bool m_skipTaskbar = false;
    bool m_skipPager = false;
};

}  // namespace platform
