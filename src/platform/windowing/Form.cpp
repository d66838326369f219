#include "platform/windowing/Form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/Twips.h"
#include "platform/windowing/Geometry.h"
#include "platform/windowing/WindowPlace.h"
#include "platform/windowing/WindowSystem.h"

namespace platform {

namespace {

// Our windows are plain widgets, which the toolkit would present as anonymous panes; a screen reader announces a
// window or a dialog by its title.
class FormAccessible : public QAccessibleWidget {
  public:
    explicit FormAccessible(Form* form) : QAccessibleWidget(form, QAccessible::Window) {}
    QAccessible::Role role() const override {
        const auto* form = static_cast<const Form*>(widget());
        if (form->windowType() == Qt::Dialog) return QAccessible::Dialog;
        return form->screenReaderRole() == ScreenReaderRole::Notification ? QAccessible::Notification
                                                                          : QAccessible::Window;
    }
};

QAccessibleInterface* describeForm(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<Form*>(object)) return new FormAccessible(form);
    return nullptr;
}

}  // namespace

QIcon ProgramIcon() {
    // One icon for the whole run: the toolkit caches the pictures it makes of an icon under that icon's identity,
    // so a fresh icon for every window opened would leave one more cached picture behind each time.
    if (QGuiApplication::windowIcon().isNull()) {
        QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/horaweld.png")));
    }
    return QGuiApplication::windowIcon();
}

Form::Form()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_keeper(new WindowKeeper(*this)) {
    InstallAccessibility(describeForm);
    setWindowIcon(ProgramIcon());
    // Before the controls are made: they take the window's font, not the desktop theme's.
    setFont(WindowFont());
}

void Form::setCaption(const QString& caption) {
    const bool renamed = caption != windowTitle();
    setWindowTitle(caption);
    // The toolkit tells no screen reader of a new window title; with none listening this costs nothing.
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Until a window manager has framed the window, the frame is taken to be a caption of the style's height and no
// side borders, so an outer height set before the window is shown gives the client height it was meant to.
int32_t Form::frameExtraWidth() const {
    const int32_t extra = frameGeometry().width() - geometry().width();
    return extra > 0 ? extra : 0;
}

int32_t Form::frameExtraHeight() const {
    const int32_t extra = frameGeometry().height() - geometry().height();
    if (extra > 0) return extra;
    int32_t caption = 0;
    return QueryCaptionHeight(caption) ? caption : 0;
}

void Form::fixClientSize(int32_t width, int32_t height) {
    setFixedSize(width > 1 ? width : 1, height > 1 ? height : 1);
}

float Form::Left() const { return PixelsToTwipsX(frameGeometry().x()); }
float Form::Top() const { return PixelsToTwipsY(frameGeometry().y()); }
float Form::Width() const { return PixelsToTwipsX(width() + frameExtraWidth()); }
float Form::Height() const { return PixelsToTwipsY(height() + frameExtraHeight()); }

FrameTwips Form::ReportedFrame() const {
    const RECT frame = GetWindowRect(*this);
    return {PixelsToTwipsX(frame.left), PixelsToTwipsY(frame.top), PixelsToTwipsX(frame.right - frame.left),
            PixelsToTwipsY(frame.bottom - frame.top)};
}

void Form::Move(float left, float top) {
    // The place is the reported frame's (ReportedFrame); Qt moves its own, which may reach out beyond it.
    const FrameExtents hidden = HiddenBorders(*this);
    moveFrame(TwipsToPixelsX(left) - hidden.left, TwipsToPixelsY(top) - hidden.top);
}

void Form::setLeft(float twips) { moveFrame(TwipsToPixelsX(twips), frameGeometry().y()); }
void Form::setTop(float twips) { moveFrame(frameGeometry().x(), TwipsToPixelsY(twips)); }

// The keeper hears of it, so that a window manager's late framing of a window the program has moved since it was
// mapped brings the window back here, not to where it was first put.
void Form::moveFrame(int32_t x, int32_t y) {
    m_keeper->movedByProgram(QPoint(x, y));
    move(x, y);
}
void Form::setWidth(float twips) { fixClientSize(TwipsToPixelsX(twips) - frameExtraWidth(), height()); }
void Form::setHeight(float twips) { fixClientSize(width(), TwipsToPixelsY(twips) - frameExtraHeight()); }

void Form::mouseReleaseEvent(QMouseEvent* event) {
    Form_MouseUp(event->button());
    event->accept();
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) Form_Move();
}

void Form::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    event->accept();
}

}  // namespace platform
