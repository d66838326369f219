#include "platform/desktop/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cstdlib>

#include "platform/system/FileNames.h"

namespace platform {

namespace {

// Whether the folder named by the environment variable reaches the file system unchanged through a QString; a
// name that is not UTF-8 text would become that of another folder (U+FFFD in place of each stray byte).
bool exactOrUnset(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr || ExactFileName(QByteArray(value)).has_value();
}

QString defaultLockFolder() {
    // A runtime or temporary folder whose name cannot be carried byte for byte is not used: the lock goes into the
    // next folder on the list (its name holds the user id), never into a folder made beside the one named.
    if (!exactOrUnset("TMPDIR")) return QStringLiteral("/tmp");
    if (!exactOrUnset("XDG_RUNTIME_DIR")) return QDir::tempPath();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder) {
    const QString base = folder.isEmpty() ? defaultLockFolder() : folder;
    QDir().mkpath(base);
    // The user id in the name keeps users apart where the folder is shared (the temporary folder).
    const QString path = base + QStringLiteral("/horaweld-%1.lock").arg(::getuid());
    m_callAddress = base + QStringLiteral("/horaweld-%1.call").arg(::getuid());
    m_lock = std::make_unique<QLockFile>(path);
    // No age limit: a lock counts as stale only when the process that wrote it is gone or is another program,
    // which the lock file checks itself, so a crashed run never blocks the next start.
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

}  // namespace platform
