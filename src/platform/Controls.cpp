/*
 * Puts Qt labels, arrow buttons, a combo box, a timer and menus behind a small set of setters and
 * handlers. The label's setters store their value and then reapply what depends on it: colours
 * through applyColours, size through adjustSize when the label sizes itself. The other controls
 * mostly pass calls on to the Qt object they hold and route its signals to the owner's handler.
 */
#include "platform/Controls.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QToolButton>

#include "common/modCommon.h"

namespace platform {

QColor ResolveColour(int32_t colour) {
    const QPalette palette = QApplication::palette();
    switch (colour) {
        case COLOR_WINDOW: return palette.color(QPalette::Base);
        case COLOR_WINDOWTEXT: return palette.color(QPalette::Text);
        case COLOR_INFOBK: return palette.color(QPalette::ToolTipBase);
        default: break;
    }
    // A flagged value is not an RGB triple, so one without a case of its own becomes the window
    // colour before the bytes are split.
    if ((colour & kSystemColourFlag) != 0) return palette.color(QPalette::Window);
    // Red is in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

Label::Label(QWidget* parent)
    : Placed<QLabel>(parent), m_backColor(COLOR_WINDOW), m_foreColor(COLOR_WINDOWTEXT) {
    // Left to itself, QLabel guesses whether a text is rich text; plain text shows each caption
    // literally.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    applyColours();
}

void Label::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
    if (m_autoSize) adjustSize();
}

void Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) adjustSize();
}

void Label::setBorder(bool border) {
    setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
    // A little room inside the border keeps the text off the line.
    const int inset = border ? 2 : 0;
    setContentsMargins(inset, 0, inset, 0);
    // The frame and margins count towards the size, so the fit comes after both are set.
    if (m_autoSize) adjustSize();
}

void Label::setCentred(bool centred) {
    setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
}

void Label::setTransparent(bool transparent) {
    m_transparent = transparent;
    applyColours();
}

// A back colour ends transparency, so a label meant to stay transparent needs setTransparent after
// this call.
void Label::setBackColor(int32_t colour) {
    m_backColor = colour;
    m_transparent = false;
    applyColours();
}

void Label::setForeColor(int32_t colour) {
    m_foreColor = colour;
    applyColours();
}

void Label::setFontName(const QString& name) {
    QFont changed = font();
    changed.setFamilies({name});
    setFont(changed);
    if (m_autoSize) adjustSize();
}

void Label::setFontBold(bool bold) {
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
    if (m_autoSize) adjustSize();
}

void Label::applyColours() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ResolveColour(m_foreColor));
    // While transparent the old Window colour may stay in the palette; it is not painted, because
    // the automatic fill is turned off below.
    if (!m_transparent) palette.setColor(QPalette::Window, ResolveColour(m_backColor));
    setPalette(palette);
    setAutoFillBackground(!m_transparent);
}

// An accepted event does not travel on to the parent, so clicking a label does not run the form's
// Form_MouseUp.
void Label::mousePressEvent(QMouseEvent* event) { event->accept(); }
void Label::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

UpDown::UpDown(QWidget* parent) : Placed<QWidget>(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("↑"));
    m_down->setAccessibleName(QStringLiteral("↓"));
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRaise(false);
        // Clicking an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::UpClick);
    connect(m_down, &QToolButton::clicked, this, &UpDown::DownClick);
}

// Goes through the button itself, so it takes the same path as a mouse click and does nothing
// while that button is disabled.
void UpDown::click(bool up) { (up ? m_up : m_down)->click(); }

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 17 splits into 8 and 9, with no gap.
    m_down->setGeometry(0, half, width(), height() - half);
}

ComboBox::ComboBox(QWidget* parent) : Placed<QComboBox>(parent) { setEditable(false); }

Timer::Timer(QObject* parent, std::function<void()> handler) : QObject(parent) {
    // Coarse timers let the system batch wake-ups; a clock of seconds needs no finer grain.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, std::move(handler));
}

void Timer::setEnabled(bool enabled) {
    if (enabled) {
        // Starting a timer that already runs begins its interval afresh.
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

// A caption of "-" makes a separator, for which checkable is ignored. The menu owns the action, so
// the item must not be used after its menu is gone.
MenuItem::MenuItem(QMenu& menu, const QString& caption, bool checkable) {
    if (caption == QStringLiteral("-")) {
        m_action = menu.addSeparator();
        return;
    }
    m_action = menu.addAction(caption);
    m_action->setCheckable(checkable);
}

QString MenuItem::Caption() const { return m_action->isSeparator() ? QStringLiteral("-") : m_action->text(); }
bool MenuItem::Checked() const { return m_action->isChecked(); }
void MenuItem::setChecked(bool checked) { m_action->setChecked(checked); }
bool MenuItem::Enabled() const { return m_action->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { m_action->setEnabled(enabled); }

void MenuItem::onClick(QObject* context, std::function<void()> handler) {
    // Qt emits triggered when the user picks the entry but not on setChecked, so ticking an item
    // from code does not run the handler.
    QObject::connect(m_action, &QAction::triggered, context, std::move(handler));
}

PopupMenu::PopupMenu(QWidget* parent, const QString& caption) : QMenu(caption, parent) {}

// Returns only once the menu has closed; events are still handled meanwhile.
void PopupMenu::PopupAtMouse() { exec(QCursor::pos()); }

}  // namespace platform
