#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

QString defaultLockFolder() {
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
    m_lock = std::make_unique<QLockFile>(path);
    // No age limit: a lock counts as stale only when the process that wrote it is gone or is another program,
    // which the lock file checks itself, so a crashed run never blocks the next start.
    m_lock->setStaleLockTime(0);
    m_held = m_lock->tryLock(0);
}

}  // namespace platform
