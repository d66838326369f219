#include "platform/widgets/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/widgets/Accessibility.h"

namespace platform {

namespace {

// Room between the border and the text.
constexpr int kInset = 2;

// A label paints its caption itself: a screen reader gets it as static text named by the caption it speaks.
class LabelAccessible : public QAccessibleWidget {
  public:
    explicit LabelAccessible(Label* label) : QAccessibleWidget(label, QAccessible::StaticText) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const Label*>(widget())->SpokenCaption();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* describeLabel(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<Label*>(object)) return new LabelAccessible(label);
    return nullptr;
}

}  // namespace

Label::Label(QWidget* parent) : Placed<QWidget>(parent), m_backColor(COLOR_WINDOW), m_foreColor(COLOR_WINDOWTEXT) {
    InstallAccessibility(describeLabel);
    applyFont(font());
    applyColours();
}

void Label::setCaption(const QString& caption) { showCaption(caption, true); }

void Label::setCaptionWithNextPaint(const QString& caption) { showCaption(caption, false); }

void Label::showCaption(const QString& caption, bool now) {
    const bool renamed = caption != m_caption;
    m_caption = caption;
    const TextLine::Span changed = m_line.setText(caption);
    // A screen reader hears of each new caption; with none listening, the clock pays nothing for it.
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    const QSize before = size();
    if (m_autoSize) fitText();
    if (changed.all || size() != before) {
        now ? repaint() : update();
    } else if (changed.to > changed.from) {
        // Only the characters that changed: a clock's seconds repaint two digits, not the whole date.
        const qreal left = textOrigin().x();
        const QRect area = textArea();
        const int from = static_cast<int>(std::floor(left + changed.from));
        const int to = static_cast<int>(std::ceil(left + changed.to));
        const QRect part = QRect(from, area.top(), to - from, area.height()).intersected(area);
        now ? repaint(part) : update(part);
    }
}

QSize Label::sizeHint() const {
    const int frame = 2 * borderWidth();
    const int inset = m_border ? 2 * kInset : 0;
    return {static_cast<int>(std::ceil(m_line.width())) + frame + inset,
            static_cast<int>(std::ceil(m_line.height())) + frame};
}

void Label::fitText() {
    const QSize fitted = sizeHint();
    if (fitted != size()) resize(fitted);
}

QRect Label::textArea() const {
    const int frame = borderWidth();
    const int inset = m_border ? kInset : 0;
    return rect().adjusted(frame + inset, frame, -frame - inset, -frame);
}

QPointF Label::textOrigin() const {
    const QRect area = textArea();
    const qreal left = m_centred ? area.left() + (area.width() - m_line.width()) / 2 : area.left();
    // The text's visual middle on the area's middle, as long as the whole line, descenders included, stays
    // inside the area.
    qreal top = area.top() + area.height() / 2.0 - m_line.middle();
    const qreal lowest = area.top() + area.height() - m_line.height();
    if (lowest >= area.top()) top = std::clamp<qreal>(top, area.top(), lowest);
    // Whole pixels, so a repaint of some characters draws them exactly where the full paint did.
    return {std::round(left), std::round(top)};
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_border) {
        // Four filled lines: far cheaper for the raster engine than stroking a rectangle outline.
        const QColor line = ResolveColour(COLOR_WINDOWTEXT);
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, 1, line);
        painter.fillRect(0, h - 1, w, 1, line);
        painter.fillRect(0, 1, 1, h - 2, line);
        painter.fillRect(w - 1, 1, 1, h - 2, line);
    }
    painter.setClipRect(textArea(), Qt::IntersectClip);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QPointF origin = textOrigin();
    m_line.draw(painter, origin.x(), origin.y());
}

void Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    if (m_autoSize) fitText();
}

void Label::setBorder(bool border) {
    m_border = border;
    if (m_autoSize) fitText();
    update();
}

void Label::setCentred(bool centred) {
    m_centred = centred;
    update();
}

void Label::setTransparent(bool transparent) {
    m_transparent = transparent;
    applyColours();
}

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
    applyFont(changed);
}

void Label::setFontBold(bool bold) {
    QFont changed = font();
    changed.setBold(bold);
    applyFont(changed);
}

void Label::setFontSize(float points) {
    QFont changed = font();
    changed.setPointSizeF(static_cast<qreal>(points));
    applyFont(changed);
}

void Label::applyFont(const QFont& changed) {
    setFont(changed);
    m_line.setFont(font());
    if (m_autoSize) fitText();
    update();
}

void Label::applyColours() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ResolveColour(m_foreColor));
    if (!m_transparent) palette.setColor(QPalette::Window, ResolveColour(m_backColor));
    setPalette(palette);
    setAutoFillBackground(!m_transparent);
}

void Label::mousePressEvent(QMouseEvent* event) { event->accept(); }
void Label::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        event->accept();
        if (inside && m_click) m_click();
    } else if (m_mouseUp) {
        event->accept();
        if (inside) m_mouseUp(event->button());
    } else {
        // A label that has no use for the button leaves the release to the window below it: a right click on a
        // caption opens the window's own menu, as one on the window between the captions does.
        event->ignore();
    }
}

void Label::setSpokenCaption(const QString& spoken) {
    // The toolkit tells a listening screen reader of the new name.
    if (spoken != accessibleName()) setAccessibleName(spoken);
}

QString Label::SpokenCaption() const {
    return m_caption.isEmpty() || accessibleName().isEmpty() ? m_caption : accessibleName();
}

UpDown::UpDown(QWidget* parent) : Placed<QWidget>(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this)) {
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAccessibleName(QStringLiteral("↑"));
    m_down->setAccessibleName(QStringLiteral("↓"));
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDown::UpClick);
    connect(m_down, &QToolButton::clicked, this, &UpDown::DownClick);
}

void UpDown::click(bool up) { (up ? m_up : m_down)->click(); }

// The buttons answer the left button only and leave the others to the window; the arrows keep every click to
// themselves, so a right click that misses the menu's gaps by a little does not open it from an arrow.
void UpDown::mousePressEvent(QMouseEvent* event) { event->accept(); }
void UpDown::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    m_down->setGeometry(0, half, width(), height() - half);
}

ComboBox::ComboBox(QWidget* parent) : Placed<QComboBox>(parent) { setEditable(false); }

void ComboBox::AddItem(const QString& item) {
    // Qt selects the first item added to an empty list; a list of ours keeps its selection.
    const int32_t before = currentIndex();
    const QSignalBlocker quiet(this);
    addItem(item);
    if (currentIndex() != before) setCurrentIndex(before);
}

void ComboBox::mouseReleaseEvent(QMouseEvent* event) {
    QComboBox::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) event->ignore();
}

void ComboBox::onClick(QObject* context, std::function<void()> handler) {
    QObject::connect(this, &QComboBox::currentIndexChanged, context,
                     [handler = std::move(handler)](int) { handler(); });
}

Timer::Timer(QObject* parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {
    // Coarse timers let the system batch wake-ups; a clock of seconds needs no finer grain.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { fire(); });
}

void Timer::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (enabled) {
        // The first run comes one interval after the timer is enabled, whatever moments it follows after that.
        m_timer.start(m_timer.interval());
    } else {
        m_timer.stop();
    }
}

void Timer::followMoments(std::function<int32_t()> nextDelay) {
    m_nextDelay = std::move(nextDelay);
    // A coarse timer may fire up to a twentieth of its delay late; a moment must not be missed by more than a
    // millisecond.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
}

void Timer::fireNow() {
    if (m_enabled) fire();
}

void Timer::fire() {
    if (!m_nextDelay) {
        m_handler();
        return;
    }
    m_timer.stop();
    m_handler();
    if (m_enabled) arm();
}

void Timer::reschedule() {
    if (!m_enabled || !m_nextDelay) return;
    m_timer.stop();
    arm();
}

void Timer::arm() {
    if (!m_nextDelay) {
        m_timer.start();
        return;
    }
    const int32_t delay = m_nextDelay();
    if (delay >= 0) m_timer.start(delay);
}

MenuItem::MenuItem(QMenu& menu, const QString& caption, bool checkable, QAction* before) {
    if (caption == QStringLiteral("-")) {
        m_action = before ? menu.insertSeparator(before) : menu.addSeparator();
        return;
    }
    m_action = new QAction(caption, &menu);
    m_action->setCheckable(checkable);
    menu.insertAction(before, m_action);
}

QString MenuItem::Caption() const { return m_action->isSeparator() ? QStringLiteral("-") : m_action->text(); }
void MenuItem::setCaption(const QString& caption) { m_action->setText(caption); }
bool MenuItem::Checked() const { return m_action->isChecked(); }
void MenuItem::setChecked(bool checked) { m_action->setChecked(checked); }
bool MenuItem::Enabled() const { return m_action->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { m_action->setEnabled(enabled); }
bool MenuItem::Visible() const { return m_action->isVisible(); }
void MenuItem::setVisible(bool visible) { m_action->setVisible(visible); }

void MenuItem::onClick(QObject* context, std::function<void()> handler) {
    QObject::connect(m_action, &QAction::triggered, context, std::move(handler));
}

PopupMenu::PopupMenu(QWidget* parent, const QString& caption) : QMenu(caption, parent) {}

void PopupMenu::PopupAtMouse() { exec(QCursor::pos()); }

void PopupMenu::ShowAtMouse() { popup(QCursor::pos()); }

SubMenu::SubMenu(QMenu& menu, const QString& caption, QAction* before) : QMenu(caption, &menu) {
    menu.insertMenu(before, this);
}

}  // namespace platform
