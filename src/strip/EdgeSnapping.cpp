#include "strip/EdgeSnapping.h"

#include "common/modCommonScreen.h"
#include "platform/windowing/WindowSystem.h"

namespace {

// How long a window that moved must stay put before its move counts as over.
constexpr int32_t kMoveRestMs = 250;

}  // namespace

EdgeSnapping::EdgeSnapping(platform::Form& window, const platform::Desktop& desktop)
    : m_window(window), m_desktop(desktop), m_moveEnd(this, [this] { moveEnded(); }) {
    m_moveEnd.setInterval(kMoveRestMs);
}

void EdgeSnapping::readWorkArea() {
    const platform::RECT workArea = GetWorkArea(m_desktop);
    sngWorkAreaHeight = platform::PixelsToTwipsY(workArea.bottom - workArea.top);
}

void EdgeSnapping::moveEnded() {
    m_moveEnd.setEnabled(false);
    // The pointer paused but the button is still down: the drag goes on.
    if (platform::PointerButtonHeld()) {
        m_moveEnd.setEnabled(true);
        return;
    }
    snapFrame();
}

void EdgeSnapping::SnapToScreenEdges() {
    // Unmoved since the last snap: nothing to do (the last place is this one).
    if (m_window.Left() == sngLastLeft && m_window.Top() == sngLastTop) return;
    // A drag still under way is snapped when it ends.
    if (platform::PointerButtonHeld()) {
        m_moveEnd.setEnabled(true);
        return;
    }
    snapFrame();
}

// Each screen with its work area as it is now: a panel may come or go, or move to another edge, while the clock
// runs. The edges are the work area's own, so a panel at the top moves the top edge down and leaves the bottom edge
// where the screen's bottom is.
std::vector<SnapScreen> EdgeSnapping::screens() const {
    const auto twips = [](const platform::RECT& r) {
        return SnapRect{platform::PixelsToTwipsX(r.left), platform::PixelsToTwipsY(r.top),
                        platform::PixelsToTwipsX(r.right), platform::PixelsToTwipsY(r.bottom)};
    };
    std::vector<SnapScreen> screens;
    for (const platform::ScreenArea& area : m_desktop.Screens()) {
        SnapScreen screen{twips(area.screen), twips(area.workArea)};
        // After a failed work-area query at start-up the primary screen's whole area keeps the window reachable.
        if (area.primary && sngWorkAreaHeight <= 0) screen.work = screen.screen;
        screens.push_back(screen);
    }
    return screens;
}

// The snap itself, from the frame where the window system has it (which, after a move by the user, is where the
// window manager left the window, whatever the program last asked for).
void EdgeSnapping::snapFrame() {
    const platform::FrameTwips frame = m_window.ReportedFrame();
    const SnapPlace from{frame.left, frame.top};
    const SnapPlace snapped = SnapToEdges(screens(), from, frame.width, frame.height);
    const bool moves = snapped.left != frame.left || snapped.top != frame.top;
    const bool askedBefore = frame.left == m_snapFrom.left && frame.top == m_snapFrom.top &&
                             snapped.left == m_snapTo.left && snapped.top == m_snapTo.top;
    if (moves && !askedBefore) {
        m_snapFrom = from;
        m_snapTo = snapped;
        m_window.Move(snapped.left, snapped.top);
    }
    sngLastLeft = m_window.Left();
    sngLastTop = m_window.Top();
}

// The row's width is the inside's: the side borders of a frame come on top, as at start-up, before the window
// manager has framed the window and its borders are known. So a width laid out while framed is the one the next
// start lays out from the same texts.
void EdgeSnapping::setWidthOnEdges(float width) {
    const platform::FrameTwips before = m_window.ReportedFrame();
    const float oldWidth = m_window.Width();
    m_window.setWidth(width + (oldWidth - platform::PixelsToTwipsX(m_window.width())));
    const float grown = m_window.Width() - oldWidth;
    if (grown == 0) return;
    const SnapPlace place = ResizedOnEdges(screens(), {before.left, before.top}, before.width, before.height,
                                           before.width + grown, before.height);
    if (place.left != before.left || place.top != before.top) m_window.Move(place.left, place.top);
}
