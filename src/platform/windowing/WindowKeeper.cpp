#include "platform/windowing/WindowKeeper.h"

#include <QEvent>
#include <cstdlib>
#include <QExposeEvent>

#include "platform/windowing/FramePlacement.h"
#include "platform/windowing/WindowPlace.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

namespace {

// How long after mapping a window manager's own moves of the frame are undone: icewm, on a busy machine, can frame
// a window a border off the asked place more than a second after mapping it.
constexpr int64_t kSettleMs = 3000;
constexpr int32_t kSettleCheckMs = 50;
// How often, at most, a frame that did not go where it was moved is moved again: a window manager that frames a
// window while the toolkit does not know the frame's size yet can be asked for the wrong place once.
constexpr int32_t kSettleRetries = 10;
// How far off the place asked for a window manager may frame a window (a border or two): a frame further away was
// moved on purpose, by the user or the program.
constexpr int32_t kFramingSlack = 8;

}  // namespace

WindowKeeper::WindowKeeper(QWidget& window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleCheckMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        // Not while the user drags it.
        if (m_window.isVisible() && !PointerButtonHeld()) settle();
    });
}

bool WindowKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window && event->type() == QEvent::Show && m_window.isWindow()) {
        // The native window exists now and is not mapped yet; the toolkit maps it right after this event.
        QWindow* native = m_window.windowHandle();
        if (native && native != m_watchedWindow) {
            if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
            m_watchedWindow = native;
            native->installEventFilter(this);
        }
        beforeMap();
    } else if (watched == m_watchedWindow && event->type() == QEvent::Expose && m_mapPending &&
               m_watchedWindow->isExposed()) {
        afterMap();
    } else if (watched == &m_window && event->type() == QEvent::Move && !m_mapPending && m_sinceMap.isValid() &&
               m_sinceMap.elapsed() < kSettleMs) {
        m_settle.start();
    }
    return false;
}

void WindowKeeper::beforeMap() {
    m_mapPending = true;
    if (m_skipTaskbar || m_skipPager) SetSkipStates(m_window, m_skipTaskbar, m_skipPager);
    // Placed with the frame it is expected to get, so the window shows where it stays.
    if (m_keepOnWorkArea) place(false);
    m_placedByProgram = m_window.testAttribute(Qt::WA_Moved);
    m_askedAt = m_window.pos();
}

void WindowKeeper::movedByProgram(QPoint place) {
    m_askedAt = place;
    m_placedByProgram = true;
}

void WindowKeeper::afterMap() {
    m_mapPending = false;
    m_sinceMap.start();
    // A window manager that took no notice of the states the window carried when it was mapped is asked now.
    if (m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) SetAboveState(m_window, true);
    if (m_skipTaskbar || m_skipPager) SetSkipStates(m_window, m_skipTaskbar, m_skipPager);
    // The toolkit names an owner only for dialogs and tool windows, and clears the name of any other window it
    // maps; an owned window of another kind is named now.
    const QWidget* owner = m_window.parentWidget() ? m_window.parentWidget()->window() : nullptr;
    if (owner && owner != &m_window) SetOwnerWindow(m_window, *owner);
    // A new frame takes the clicks until it is told to let them through as the window does.
    if (m_window.windowFlags().testFlag(Qt::WindowTransparentForInput)) SetFrameTransparentForInput(m_window, true);
    // Framed now: the frame as it really is, where the program put it.
    m_retries = 0;
    settle();
}

// A move that finds the frame not where it belongs is checked again a moment later, for a while after the mapping:
// no further event may come when the window manager put it back where it was.
void WindowKeeper::settle() {
    if (place(true) && m_sinceMap.isValid() && m_sinceMap.elapsed() < kSettleMs && m_retries < kSettleRetries) {
        ++m_retries;
        m_settle.start();
    }
}

bool WindowKeeper::place(bool backToAskedPlace) {
    const RECT frame = GetWindowRect(m_window);
    // The place asked for is Qt's frame's; the frame reported lies that far inside it (Windows' invisible borders).
    const FrameExtents hidden = HiddenBorders(m_window);
    const QPoint inside(hidden.left, hidden.top);
    const QPoint asked = m_askedAt + inside;
    RECT wanted = frame;
    if (backToAskedPlace && m_placedByProgram && std::abs(frame.left - asked.x()) <= kFramingSlack &&
        std::abs(frame.top - asked.y()) <= kFramingSlack) {
        wanted = {asked.x(), asked.y(), asked.x() + (frame.right - frame.left), asked.y() + (frame.bottom - frame.top)};
    }
    FrameOrigin origin{wanted.left, wanted.top};
    if (m_keepOnWorkArea) origin = KeepOnWorkArea(QueryScreens(), wanted);
    if (origin.x == frame.left && origin.y == frame.top) return false;
    const QPoint target(origin.x, origin.y);
    FrameExtents extents{};
    if (m_window.frameGeometry() == m_window.geometry() && QueryFrameExtents(m_window, extents) &&
        (extents.left != 0 || extents.top != 0)) {
        // The window manager has framed the window, but the toolkit has not heard of the frame yet: it takes the
        // place of the frame for the place of the window inside it, and would put the frame that much off.
        m_window.move(target + QPoint(extents.left, extents.top));
    } else {
        // Qt moves its own frame, which on Windows reaches out beyond the one reported by its invisible borders.
        m_window.move(target - inside);
    }
    // Kept on the work area, that is where the program has the window now.
    if (m_placedByProgram) m_askedAt = QPoint(origin.x, origin.y) - inside;
    return true;
}

}  // namespace platform
