// One copy per user on Windows: a mutex named in the session's own namespace (Local\) after the program and the
// user's security id, so that two users of one session (a program started "as another user") each get theirs.
// Windows lets the mutex go when the last handle closes, with the process however it ends: a crashed run never
// blocks the next start. A folder given (the tests) takes the lock file there, as on every system.
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <QCryptographicHash>
#include <QDir>

#include "platform/desktop/SingleInstance.h"

#ifndef HORAWELD_APP_ID
#error "HORAWELD_APP_ID names the desktop id; the build defines it"
#endif

namespace platform {

namespace {

// The user's security id as text ("S-1-5-21-..."); empty when the process token cannot be read.
QString userSid() {
    HANDLE token = nullptr;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token) == 0) return {};
    QString text;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(static_cast<qsizetype>(size), '\0');
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size) != 0) {
        LPWSTR sid = nullptr;
        if (::ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.constData())->User.Sid, &sid) != 0) {
            text = QString::fromWCharArray(sid);
            ::LocalFree(sid);
        }
    }
    ::CloseHandle(token);
    return text;
}

}  // namespace

SingleInstance::SingleInstance(const QString& folder) {
    // The calls of a later copy (InstanceCall) go by names beside the mutex's; with a folder of the tests' own, by
    // names of that folder, so that a test never calls a copy the user runs.
    const QString user = QStringLiteral("Local\\" HORAWELD_APP_ID "-") + userSid();
    m_callAddress = folder.isEmpty() ? user
                                     : user + QLatin1Char('-') +
                                           QString::fromLatin1(QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(),
                                                                                        QCryptographicHash::Sha1)
                                                                   .toHex());
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        m_lock = std::make_unique<QLockFile>(folder + QStringLiteral("/horaweld.lock"));
        m_lock->setStaleLockTime(0);
        m_held = m_lock->tryLock(0);
        return;
    }
    // Backslashes end the namespace's part of a name; a security id holds none.
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(user.utf16()));
    const DWORD error = ::GetLastError();
    if (mutex == nullptr) {
        // Denied: another user's copy made an object of this name in the session (without our id in it, it could
        // not be). Anything else leaves this copy to run: one copy too many beats none.
        m_held = error != ERROR_ACCESS_DENIED;
        return;
    }
    m_mutex = mutex;
    m_held = error != ERROR_ALREADY_EXISTS;
}

SingleInstance::~SingleInstance() {
    if (m_mutex != nullptr) ::CloseHandle(static_cast<HANDLE>(m_mutex));
}

}  // namespace platform
