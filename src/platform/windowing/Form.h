#pragma once
// A top-level window with a fixed single border. Its Left, Top, Width and Height are those of the outer frame
// (caption and borders included), in twips, as the settings file stores them; the client area is sized to match.
#include <QIcon>
#include <QWidget>
#include <cstdint>

#include "platform/windowing/WindowKeeper.h"

namespace platform {

// The program's icon, the same one for every window and picture.
QIcon ProgramIcon();

// How screen readers present a window that is not a dialog: as a window, or as a notification, which they read
// out as it appears (a popup that goes away by itself).
enum class ScreenReaderRole { Window, Notification };

// A window's outer frame in twips.
struct FrameTwips {
    float left;
    float top;
    float width;
    float height;
};

class Form : public QWidget {
  public:
    Form();

    QString Caption() const { return windowTitle(); }
    // Sets the title; a screen reader hears of a new one.
    void setCaption(const QString& caption);
    ScreenReaderRole screenReaderRole() const { return m_screenReaderRole; }
    void setScreenReaderRole(ScreenReaderRole role) { m_screenReaderRole = role; }

    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void setLeft(float twips);
    void setTop(float twips);
    void setWidth(float twips);
    void setHeight(float twips);
    // Moves the outer frame, as ReportedFrame has it, to left, top in one step.
    void Move(float left, float top);
    // The outer frame as the window system reports it. After a move by the user this is where the window manager
    // really put the window, which Left and Top (the toolkit's last word on it) may not have caught up with yet;
    // before the window is shown, the frame it is expected to get.
    FrameTwips ReportedFrame() const;

    // Whether the window shows in the taskbar and in the pager (both by default); set before it is shown.
    void setShowInTaskbar(bool show) { m_keeper->setSkipTaskbar(!show); }
    void setShowInPager(bool show) { m_keeper->setSkipPager(!show); }
    // Whether each showing moves the window so that its whole frame lies in the work area (by default it does);
    // a window that keeps itself on the screen in its own way turns this off.
    void setKeepOnWorkArea(bool keep) { m_keeper->setKeepOnWorkArea(keep); }

  protected:
    // The window's MouseUp: the button released.
    virtual void Form_MouseUp(Qt::MouseButton button) { (void)button; }
    // Every request to close the window passes here first.
    virtual void Form_QueryUnload() {}
    // The window has moved: dragged by the user, placed by the window manager or moved by the program.
    virtual void Form_Move() {}

    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void moveFrame(int32_t x, int32_t y);
    int32_t frameExtraWidth() const;
    int32_t frameExtraHeight() const;
    void fixClientSize(int32_t width, int32_t height);

    ScreenReaderRole m_screenReaderRole = ScreenReaderRole::Window;
    WindowKeeper* m_keeper;
};

}  // namespace platform
