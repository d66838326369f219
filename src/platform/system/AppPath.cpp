// The POSIX form of the program's folder.
#include <unistd.h>

#include <QFileInfo>
#include <array>

#include "platform/system/AppInfo.h"

namespace platform {

QString AppPath() {
    // /proc/self/exe names the binary itself, whatever the working folder or a symlink used to start it.
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    QString folder;
    if (length > 0) {
        folder = QFileInfo(QString::fromLocal8Bit(buffer.data(), length)).absolutePath();
    } else {
        folder = QFileInfo(QStringLiteral(".")).absoluteFilePath();
    }
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

}  // namespace platform
