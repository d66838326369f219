#include "platform/Display.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void PrepareDisplay() {
    // The clock repaints a few small labels a second. With shared-memory images the X connection waits for the
    // server to release the previous image before each repaint, a round trip that costs more than sending the
    // few kilobytes of a label through the socket. The user may still choose otherwise.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArray("1"));
}

}  // namespace platform
