// Windows has one display platform and always a display: nothing to choose, to watch or to say.
#include "platform/desktop/Display.h"

namespace platform {

PlatformChoice ChoosePlatform(const QByteArray&, const QByteArray&, const QByteArray&, const QByteArray&, bool) {
    return {};
}

void PrepareDisplay(const QStringList&) {}

void WatchDisplayConnection() {}

void DisplayConnected() {}

const char* NoDisplayMessage() { return "Horaweld needs a graphical display and found none."; }

const char* PlatformNote(const QString&, bool) { return nullptr; }

}  // namespace platform
