// The Windows form of the program's folder: the executable's own name from GetModuleFileNameW.
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "platform/system/AppInfo.h"

namespace platform {

QString AppPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) {
            buffer.clear();
            break;
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);  // cut off: a longer path than MAX_PATH
    }
    QString folder =
        buffer.empty()
            ? QFileInfo(QStringLiteral(".")).absoluteFilePath()
            : QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), int(buffer.size()))))
                  .absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace platform
