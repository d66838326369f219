#include "platform/Form.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>

#include "platform/Screen.h"

namespace platform {

bool SetWindowPos(QWidget& window, InsertAfter where) {
    const bool topmost = where == InsertAfter::HWND_TOPMOST;
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint) == topmost) return true;
    const bool visible = window.isVisible();
    const QPoint place = window.pos();
    // Changing a window flag re-creates the native window and hides it; put it back where it was.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) {
        window.move(place);
        window.show();
    }
    return true;
}

Form::Form()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint) {
    setWindowIcon(QIcon(QStringLiteral(":/icons/horaweld.png")));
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

void Form::setLeft(float twips) { move(TwipsToPixelsX(twips), frameGeometry().y()); }
void Form::setTop(float twips) { move(frameGeometry().x(), TwipsToPixelsY(twips)); }
void Form::setWidth(float twips) { fixClientSize(TwipsToPixelsX(twips) - frameExtraWidth(), height()); }
void Form::setHeight(float twips) { fixClientSize(width(), TwipsToPixelsY(twips) - frameExtraHeight()); }

void Form::mouseReleaseEvent(QMouseEvent* event) {
    Form_MouseUp(event->button());
    event->accept();
}

void Form::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    event->accept();
}

}  // namespace platform
