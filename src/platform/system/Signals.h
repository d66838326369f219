#pragma once
#include <QWidget>

namespace platform {

// Turns SIGTERM, SIGINT and SIGHUP into a close request of window, handled on the message loop.
void CloseOnTermination(QWidget& window);

}  // namespace platform
