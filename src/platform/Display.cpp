#include "platform/Display.h"

#include <QtGlobal>

namespace platform {

QByteArray ForcedPlatform(const QByteArray& qtPlatform, const QByteArray& waylandDisplay, const QByteArray& sessionType,
                          const QByteArray& x11Display) {
    if (!qtPlatform.isEmpty()) return {};
    const bool wayland = !waylandDisplay.isEmpty() || sessionType.compare("wayland", Qt::CaseInsensitive) == 0;
    if (!wayland || x11Display.isEmpty()) return {};
    return QByteArrayLiteral("xcb");
}

void PrepareDisplay() {
    const QByteArray forced = ForcedPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                             qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"));
    if (!forced.isEmpty()) qputenv("QT_QPA_PLATFORM", forced);
    // The clock repaints a few small labels a second. With shared-memory images the X connection waits for the
    // server to release the previous image before each repaint, a round trip that costs more than sending the
    // few kilobytes of a label through the socket. The user may still choose otherwise.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

}  // namespace platform
