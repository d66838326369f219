// The Windows form: a console's Ctrl+C, Ctrl+Break and its close box, where the program has a console (started
// from one, or given one), close the window as the close box would. A program without a console gets the end of
// the session as a window message, which Qt turns into the close of the window itself.
#include "platform/system/Signals.h"

#include <windows.h>

#include <QMetaObject>
#include <QPointer>

namespace platform {

namespace {

QPointer<QWidget> g_window;

BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
            break;
        default:
            return FALSE;
    }
    // The handler runs on a thread of its own. The system ends the process once the handler returns from a
    // close, so it waits until the message loop has closed the window (and stored its place).
    if (QWidget* window = g_window.data()) {
        QMetaObject::invokeMethod(
            window, [window] { window->close(); }, Qt::BlockingQueuedConnection);
    }
    return TRUE;
}

}  // namespace

void CloseOnTermination(QWidget& window) {
    if (!::GetConsoleWindow()) return;
    g_window = &window;
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace platform
