#include "platform/widgets/WarningMark.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace platform {

namespace {

// Amber with a dark outline and a dark sign: the disc stands out on a light face, the outline and the amber on
// a dark one, and the sign is dark on amber in both.
const QColor kDisc(0xF5, 0xA6, 0x23);
const QColor kInk(0x3B, 0x27, 0x00);

// A screen reader presents a notification as it shows itself, once.
class WarningMarkAccessible : public QAccessibleWidget {
  public:
    explicit WarningMarkAccessible(WarningMark* mark) : QAccessibleWidget(mark, QAccessible::Notification) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<const WarningMark*>(widget())->Text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* describe(const QString&, QObject* object) {
    if (auto* mark = dynamic_cast<WarningMark*>(object)) return new WarningMarkAccessible(mark);
    return nullptr;
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(describe);
        return true;
    }();
    (void)installed;
}

}  // namespace

WarningMark::WarningMark(QWidget* parent) : Placed<QWidget>(parent) {
    installAccessibility();
    hide();
}

void WarningMark::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    setToolTip(text);
    // The toolkit tells screen readers of the sign as it shows itself; only then.
    setVisible(!text.isEmpty());
    if (isVisible()) update();
}

void WarningMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal outline = std::max<qreal>(1.0, side / 16.0);
    const QRectF disc((width() - side) / 2 + outline / 2, (height() - side) / 2 + outline / 2, side - outline,
                      side - outline);
    painter.setPen(QPen(kInk, outline));
    painter.setBrush(kDisc);
    painter.drawEllipse(disc);

    // The exclamation mark: a bar and a dot, a little wider than a stroke of text.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    const qreal stroke = std::max<qreal>(2.0, side * 0.16);
    const qreal centre = disc.center().x();
    const qreal top = disc.top() + side * 0.18;
    const qreal barBottom = disc.top() + side * 0.60;
    painter.drawRoundedRect(QRectF(centre - stroke / 2, top, stroke, barBottom - top), stroke / 3, stroke / 3);
    const qreal dot = stroke * 1.05;
    painter.drawEllipse(QRectF(centre - dot / 2, disc.top() + side * 0.68, dot, dot));
}

}  // namespace platform
