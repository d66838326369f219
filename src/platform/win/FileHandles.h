#pragma once
// What the Windows forms of the file primitives share: paths as the wide calls take them, a handle closed with
// its scope, an errno value for a Windows error, and a file that a folder's rights let us make (tried).
#include <windows.h>

#include <QDir>
#include <QString>
#include <cerrno>
#include <string>

namespace platform::win {

inline std::wstring nativePath(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The errno value that stands for a Windows error, so that the callers' rules read the same everywhere.
inline int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE get() const { return m_handle; }
    void close() {
        if (valid()) ::CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

  private:
    HANDLE m_handle;
};

// Marks an open file (opened with DELETE access) to be removed when its last handle closes.
inline void removeOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO gone{};
    gone.DeleteFile = TRUE;
    ::SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone);
}

// 0 when a file can be made in folder, else the Windows error: the honest answer to whether the folder's access
// list lets this user add a file there, every group and rule of the list taken into account by the system itself.
// The folder is opened asking for that right alone, so nothing is made in it and its times stay as they are.
inline DWORD mayAddFileIn(const QString& folder) {
    HANDLE handle = ::CreateFileW(nativePath(folder).c_str(), FILE_ADD_FILE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ::GetLastError();
    ::CloseHandle(handle);
    return 0;
}

// The system's text for a Windows error.
inline QString windowsErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString result =
        length > 0 ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("error %1").arg(error);
    if (text) ::LocalFree(text);
    return result;
}

}  // namespace platform::win
