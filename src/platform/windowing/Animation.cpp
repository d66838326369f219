/*
 * Runs a brief outline effect between two screen rectangles by moving one temporary top-level
 * widget along the way. DrawAnimatedRects places and shows the widget, then returns; the event
 * loop drives the remaining steps, each a new geometry and mask. Nothing is handed back to the
 * caller, since closing the widget ends its life.
 */
#include "platform/windowing/Animation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QVariantAnimation>

namespace platform {

namespace {

constexpr int kDurationMs = 220;
constexpr int kLine = 2;

// RECT's right and bottom lie just outside, QRect's corners inside: left 10 and right 110 become
// 10 to 109, still 100 wide.
QRect toQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// A frameless, input-transparent window shaped to a ring, so only the outline covers the desktop; it needs no
// compositing.
class Outline : public QWidget {
  public:
    Outline()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                               Qt::WindowDoesNotAcceptFocus) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("AnimatedRect"));
    }

    void place(const QRect& rect) {
        const QRect area = rect.normalized().adjusted(0, 0, 1, 1);
        setGeometry(area);
        const QRegion outer(0, 0, area.width(), area.height());
        const QRegion inner(kLine, kLine, area.width() - 2 * kLine, area.height() - 2 * kLine);
        // A side of 4 pixels or less has no room for a hole, so the whole area stays filled.
        setMask(area.width() > 2 * kLine && area.height() > 2 * kLine ? outer.subtracted(inner) : outer);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Fills everything; the mask set in place() cuts it down to the ring.
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
};

bool desktopCanShow() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
           QGuiApplication::primaryScreen() != nullptr;
}

}  // namespace

bool DrawAnimatedRects(QWidget& window, int32_t idAni, const RECT& from, const RECT& to) {
    (void)window;
    if (idAni != IDANI_CAPTION || !desktopCanShow()) return false;
    const QRect start = toQRect(from);
    const QRect end = toQRect(to);

    auto* outline = new Outline;
    // As the outline's child, the animation is deleted with it.
    auto* animation = new QVariantAnimation(outline);
    animation->setDuration(kDurationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, outline, [outline, start, end](const QVariant& v) {
        const double t = v.toDouble();
        // Adding 0.5 before the cast rounds positive coordinates: halfway from 10 to 21 is 15.5,
        // giving 16.
        const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
        outline->place(QRect(QPoint(mix(start.left(), end.left()), mix(start.top(), end.top())),
                             QPoint(mix(start.right(), end.right()), mix(start.bottom(), end.bottom()))));
    });
    // With WA_DeleteOnClose set, this close also frees the outline.
    QObject::connect(animation, &QVariantAnimation::finished, outline, &QWidget::close);
    // Placed before it is shown, so it first appears at the starting rectangle.
    outline->place(start);
    outline->show();
    animation->start();
    return true;
}

}  // namespace platform
