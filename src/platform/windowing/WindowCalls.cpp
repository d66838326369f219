#include "platform/windowing/WindowCalls.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QVariant>
#include <QWindow>

#include "platform/windowing/WindowSystem.h"

namespace platform {

namespace {

const char* const kExStyle = "horaweldExStyle";

// Ends a modal loop when its window is hidden or goes away.
class ModalEnd : public QObject {
  public:
    ModalEnd(QWidget& window, QEventLoop& loop) : m_loop(loop) { window.installEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) m_loop.quit();
        return false;
    }

  private:
    QEventLoop& m_loop;
};

}  // namespace

int32_t GetWindowLongA(const QWidget& window, int32_t index) {
    if (index != GWL_EXSTYLE) return 0;
    return window.property(kExStyle).toInt();
}

int32_t SetWindowLongA(QWidget& window, int32_t index, int32_t value) {
    if (index != GWL_EXSTYLE) return 0;
    const int32_t before = GetWindowLongA(window, index);
    window.setProperty(kExStyle, value);
    // A window that stops being layered is drawn opaque again.
    if ((value & WS_EX_LAYERED) == 0 && (before & WS_EX_LAYERED) != 0) window.setWindowOpacity(1.0);
    return before;
}

bool SetLayeredWindowAttributes(QWidget& window, uint32_t colorKey, uint8_t alpha, uint32_t flags) {
    (void)colorKey;
    if ((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) return false;
    if ((flags & LWA_ALPHA) != 0) {
        window.setWindowOpacity(static_cast<double>(alpha) / 255.0);
        // The toolkit would send the new opacity with the next repaint of any window, which can be a second away.
        FlushWindowSystem();
    }
    return true;
}

void SetTransparentForInput(QWidget& window, bool transparent) {
    const Qt::WindowFlags flags = window.windowFlags();
    if (flags.testFlag(Qt::WindowTransparentForInput) == transparent) return;
    Qt::WindowFlags wanted = flags;
    wanted.setFlag(Qt::WindowTransparentForInput, transparent);
    QWindow* native = window.windowHandle();
    if (!native) {
        // No native window yet: it is made with the flag.
        window.setWindowFlags(wanted);
        return;
    }
    // Windows takes a window whose styles Qt sets anew out of the topmost band; it is put back.
    const bool above = InAboveState(window);
    // The native window takes the flag in place; the widget notes it, so that a window made anew keeps it.
    native->setFlag(Qt::WindowTransparentForInput, transparent);
    window.overrideWindowFlags(wanted);
    SetFrameTransparentForInput(window, transparent);
    if (above) SetAboveState(window, true);
    FlushWindowSystem();
}

void ShowModal(QWidget& window) {
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const ModalEnd end(window, loop);
    const QPointer<QObject> alive(&window);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.show();
    if (alive && window.isVisible()) loop.exec();
}

}  // namespace platform
