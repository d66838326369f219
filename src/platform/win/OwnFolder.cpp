// The Windows form of the folders of the user's own. Windows folders carry access lists, not an owner's number
// and modes: a folder under the user's profile (%APPDATA%) is closed to other users by the list it inherits, and
// whether this user may write a folder is asked of the system by making a file there, so that every group, deny
// rule and read-only share counts exactly as it will for the settings file itself.
#include "platform/system/OwnFolder.h"

#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <vector>

#include "platform/win/FileHandles.h"

namespace platform {

namespace {

using win::nativePath;
using win::windowsErrorText;

DWORD attributesOf(const QString& path) { return ::GetFileAttributesW(nativePath(path).c_str()); }

bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The nearest folder of path that is there, and the missing ones below it, nearest last.
QString findMissing(const QString& path, QString& existing, std::vector<QString>& missing) {
    existing = path;
    for (;;) {
        const DWORD attributes = attributesOf(existing);
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (!isFolder(attributes)) return QStringLiteral("%1 is no folder").arg(QDir::toNativeSeparators(existing));
            return {};
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return windowsErrorText(error);
        missing.push_back(existing);
        const QString up = QFileInfo(existing).absolutePath();
        if (up == existing || up.isEmpty()) return windowsErrorText(error);  // not even the drive is there
        existing = up;
    }
}

QString checkMissing(const QString& folder, QString& existing, std::vector<QString>& missing) {
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!QDir::isAbsolutePath(path)) return QStringLiteral("%1 is no absolute path").arg(folder);
    QString why = findMissing(path, existing, missing);
    if (!why.isEmpty() || missing.empty()) return why;
    const DWORD error = win::mayAddFileIn(existing);
    return error == 0 ? QString()
                      : QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(existing), windowsErrorText(error));
}

}  // namespace

// The missing folders are made with the access list they inherit: under the user's profile, the user's own.
QString MakePrivateFolder(const QString& folder, UserId) {
    QString existing;
    std::vector<QString> missing;
    const QString why = checkMissing(folder, existing, missing);
    if (!why.isEmpty()) return why;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!::CreateDirectoryW(nativePath(*it).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            return windowsErrorText(::GetLastError());
        }
    }
    return {};
}

QString CheckMakePrivateFolder(const QString& folder, UserId) {
    QString existing;
    std::vector<QString> missing;
    return checkMissing(folder, existing, missing);
}

QString CheckOwnFolder(const QString& folder, UserId) {
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return windowsErrorText(::GetLastError());
    if (!isFolder(attributes)) return QStringLiteral("it is no folder");
    const DWORD error = win::mayAddFileIn(path);
    return error == 0 ? QString() : windowsErrorText(error);
}

// A settings file that is a symbolic link is written through only to a file in a folder this user may write.
QString CheckLinkedFile(const QString& file, UserId uid) {
    const DWORD attributes = attributesOf(file);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return {};
    const QString name = QFileInfo(file).fileName();
    const QFileInfo target(QFileInfo(file).canonicalFilePath());
    QString why;
    if (target.filePath().isEmpty()) {
        why = QStringLiteral("it leads nowhere");
    } else if (!target.isFile()) {
        why = QStringLiteral("%1 is no file").arg(QDir::toNativeSeparators(target.filePath()));
    } else {
        why = CheckOwnFolder(target.absolutePath(), uid);
    }
    return why.isEmpty() ? QString() : QStringLiteral("%1 is a link that is not followed: %2").arg(name, why);
}

}  // namespace platform
