#pragma once
// The strip's snapping to the edges of the work area of the screen it stands on: after a move has come to rest,
// on the tick after any other move, and when the strip's width changes while it stands on a right or bottom edge.
#include <QObject>
#include <vector>

#include "platform/widgets/Controls.h"
#include "platform/windowing/Form.h"
#include "platform/windowing/Screen.h"
#include "strip/ScreenEdges.h"

class EdgeSnapping : public QObject {
  public:
    EdgeSnapping(platform::Form& window, const platform::Desktop& desktop);

    // At start-up: whether the work area could be read. Without it the primary screen's whole area counts.
    void readWorkArea();
    // The window has moved, or has been shown: the snap waits until the move has come to rest.
    void windowMoved() { m_moveEnd.setEnabled(true); }
    // Snaps a window that moved since the last snap, unless a drag is still under way.
    void SnapToScreenEdges();
    // Sets the width of the inside of the window; one that stands on a right or bottom edge stays on it.
    void setWidthOnEdges(float width);

  private:
    void moveEnded();
    void snapFrame();
    std::vector<SnapScreen> screens() const;

    platform::Form& m_window;
    const platform::Desktop& m_desktop;
    // Fires once a move of the window has come to rest.
    platform::Timer m_moveEnd;
    // Taken at start-up; 0 when the work area could not be read then.
    float sngWorkAreaHeight = 0.0F;
    float sngLastLeft = 0.0F;
    float sngLastTop = 0.0F;
    // The last snap asked for, from where to where: a window manager that keeps the window from going there gets
    // no second request for the same move.
    SnapPlace m_snapFrom{-1, -1};
    SnapPlace m_snapTo{-1, -1};
};
