#pragma once
// The controls the windows are built from, on Qt Widgets: places and sizes in twips, colours as colour values
// (RGB or a system colour reference), captions that screen readers can read.
#include <QComboBox>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "platform/widgets/Colours.h"
#include "platform/widgets/Twips.h"
#include "platform/widgets/TextLine.h"

class QToolButton;

namespace platform {

// Place and size of a child control in twips of its window's client area.
template <typename Base>
class Placed : public Base {
  public:
    using Base::Base;

    float Left() const { return PixelsToTwipsX(this->x()); }
    float Top() const { return PixelsToTwipsY(this->y()); }
    float Width() const { return PixelsToTwipsX(this->width()); }
    float Height() const { return PixelsToTwipsY(this->height()); }
    void setLeft(float twips) { this->move(TwipsToPixelsX(twips), this->y()); }
    void setTop(float twips) { this->move(this->x(), TwipsToPixelsY(twips)); }
    void setWidth(float twips) { this->resize(TwipsToPixelsX(twips), this->height()); }
    void setHeight(float twips) { this->resize(this->width(), TwipsToPixelsY(twips)); }
    void Move(float left, float top, float width, float height) {
        this->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
    }
};

// A one-line text. It paints itself: a new caption is laid out once and drawn at once, in the handler that set
// it, so a change of text costs one layout and one paint and no further trips through the message loop.
class Label : public Placed<QWidget> {
  public:
    explicit Label(QWidget* parent);

    QString Caption() const { return m_caption; }
    // Assigns the caption; with AutoSize the label then fits its text.
    void setCaption(const QString& caption);
    // The same, drawn with the window's next paint instead of at once: a label that changes on the same tick as
    // one set after it shares that one's paint and its trip to the display server.
    void setCaptionWithNextPaint(const QString& caption);
    void setAutoSize(bool autoSize);
    void setBorder(bool border);
    void setCentred(bool centred);
    // Transparent labels show their window's background.
    void setTransparent(bool transparent);
    void setBackColor(int32_t colour);
    void setForeColor(int32_t colour);
    int32_t BackColor() const { return m_backColor; }
    int32_t ForeColor() const { return m_foreColor; }
    void setFontName(const QString& name);
    void setFontBold(bool bold);
    void setFontSize(float points);
    void setToolTipText(const QString& text) { setToolTip(text); }
    // Runs handler on a left-button click inside the label. Without one, clicks are swallowed as before.
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    // Runs handler with the button of every other click inside the label (the right one opens a context menu).
    // Without one, those clicks are the window's (its MouseUp).
    void onMouseUp(std::function<void(Qt::MouseButton)> handler) { m_mouseUp = std::move(handler); }
    // What a screen reader reads for a caption that is a sign rather than words (a mark, an arrow); empty: the
    // caption itself. A label without a caption says nothing either way.
    void setSpokenCaption(const QString& spoken);
    QString SpokenCaption() const;
    QString ToolTipText() const { return toolTip(); }
    QString Tag;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A label keeps its left clicks (the window does not see them) and the other buttons' when it has a handler
    // for them; the release of any other button goes on to its window.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showCaption(const QString& caption, bool now);
    void applyColours();
    void applyFont(const QFont& font);
    void fitText();
    int borderWidth() const { return m_border ? 1 : 0; }

    // Where the text starts inside the label.
    QPointF textOrigin() const;
    QRect textArea() const;

    QString m_caption;
    TextLine m_line;
    bool m_border = false;
    bool m_centred = false;
    bool m_autoSize = false;
    bool m_transparent = true;
    int32_t m_backColor;
    int32_t m_foreColor;
    std::function<void()> m_click;
    std::function<void(Qt::MouseButton)> m_mouseUp;
};

// The up/down arrows: two small buttons, one click one step.
class UpDown : public Placed<QWidget> {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent);
    void click(bool up);

  signals:
    void UpClick();
    void DownClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QToolButton* m_up;
    QToolButton* m_down;
};

// A drop-down list in list style. Adding an item leaves the selection as it was; the Click event comes with
// every change of the selection, also one the program makes.
class ComboBox : public Placed<QComboBox> {
  public:
    explicit ComboBox(QWidget* parent);
    int32_t ListCount() const { return count(); }
    int32_t ListIndex() const { return currentIndex(); }
    void setListIndex(int32_t index) { setCurrentIndex(index); }
    // The selected item's text; empty without a selection.
    QString Text() const { return currentText(); }
    QString List(int32_t index) const { return itemText(index); }
    void AddItem(const QString& item);
    void onClick(QObject* context, std::function<void()> handler);

  protected:
    // The list opens with the left button; the release of any other goes on to the window (its MouseUp).
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A timer whose handler runs on the message loop.
class Timer : public QObject {
  public:
    Timer(QObject* parent, std::function<void()> handler);
    void setInterval(int32_t milliseconds) { m_timer.setInterval(milliseconds); }
    void setEnabled(bool enabled);
    bool Enabled() const { return m_enabled; }
    // After each run the timer fires again when nextDelay says (milliseconds from then) instead of after another
    // interval: a window that knows when its texts change sleeps until that moment. A negative delay (kNoMoment):
    // nothing is due until the next fireNow or reschedule.
    void followMoments(std::function<int32_t()> nextDelay);
    static constexpr int32_t kNoMoment = -1;
    // Runs the handler now, as if the timer had fired, when the timer is enabled.
    void fireNow();
    // Asks nextDelay again without running the handler, when the timer is enabled: what it follows has changed.
    void reschedule();
    // Milliseconds until the next run; -1 when none is due.
    int32_t RemainingTime() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

  private:
    void fire();
    void arm();

    QTimer m_timer;
    std::function<void()> m_handler;
    std::function<int32_t()> m_nextDelay;
    bool m_enabled = false;
};

// One item of a popup menu: a command, an on/off item or a separator ("-"). It goes at the end of the menu, or
// above the item before when one is named.
class MenuItem {
  public:
    MenuItem(QMenu& menu, const QString& caption, bool checkable = false, QAction* before = nullptr);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Checked() const;
    void setChecked(bool checked);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // A hidden item takes no room in the menu and cannot be chosen.
    bool Visible() const;
    void setVisible(bool visible);
    void onClick(QObject* context, std::function<void()> handler);
    QAction* action() const { return m_action; }

  private:
    QAction* m_action;
};

// A menu that is only ever shown as a popup.
class PopupMenu : public QMenu {
  public:
    PopupMenu(QWidget* parent, const QString& caption);
    // Shows the menu at the mouse and returns when it has closed.
    void PopupAtMouse();
    // Shows the menu at the mouse and returns at once; the commands run as they are chosen.
    void ShowAtMouse();
};

// An item of a menu that opens a menu of its own, whose items are MenuItems like any menu's. It goes at the end of
// the menu, or above the item before when one is named.
class SubMenu : public QMenu {
  public:
    SubMenu(QMenu& menu, const QString& caption, QAction* before = nullptr);
    QString Caption() const { return title(); }
    // The item in the menu above, which opens this one.
    QAction* action() const { return menuAction(); }
};

}  // namespace platform
