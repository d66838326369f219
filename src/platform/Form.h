#pragma once
// A top-level window with a fixed single border. Its Left, Top, Width and Height are those of the outer frame
// (caption and borders included), in twips, as the settings file stores them; the client area is sized to match.
#include <QIcon>
#include <QWidget>
#include <cstdint>

namespace platform {

// The program's icon, the same one for every window and picture.
QIcon ProgramIcon();

// How screen readers present a window that is not a dialog: as a window, or as a notification, which they read
// out as it appears (a popup that goes away by itself).
enum class ScreenReaderRole { Window, Notification };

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
    int32_t frameExtraWidth() const;
    int32_t frameExtraHeight() const;
    void fixClientSize(int32_t width, int32_t height);

    ScreenReaderRole m_screenReaderRole = ScreenReaderRole::Window;
};

}  // namespace platform
