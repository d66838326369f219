// The Windows form of the file primitives. A writer's temporary file is opened without sharing (only renaming is
// shared) and locked with LockFileEx until it has its final name, which MoveFileExW gives it after
// FlushFileBuffers, with MOVEFILE_WRITE_THROUGH so that the rename too has reached the disk when it returns.
#include "platform/system/FileStore.h"

#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/win/FileHandles.h"

namespace platform {
namespace {

using win::errnoOf;
using win::Handle;
using win::nativePath;
using win::removeOnClose;

bool lockWhole(HANDLE file) {
    OVERLAPPED from{};
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

bool writeAll(HANDLE file, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

// Our temporary files are named ".<file>.tmp-<pid>-<counter>".
bool isTemporaryName(const QString& name, const QString& prefix) {
    if (!name.startsWith(prefix)) return false;
    const QStringView rest = QStringView(name).sliced(prefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    if (dash <= 0 || dash == rest.size() - 1) return false;
    return std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == QLatin1Char('-') || c.isDigit(); });
}

// A temporary file that no writer holds (its writer died before the rename) is removed. A live writer shares
// its file with nobody, so the open below fails for it.
void removeLeftTemporaries(const QString& folder, const QString& prefix) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = nativePath(folder + QLatin1Char('/') + prefix + QLatin1Char('*'));
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
            !isTemporaryName(name, prefix)) {
            continue;
        }
        const std::wstring path = nativePath(folder + QLatin1Char('/') + name);
        Handle file(::CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.valid() || !lockWhole(file.get())) continue;
        removeOnClose(file.get());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// A fresh temporary file in folder, created, held and locked; its name in temp.
HANDLE createTemporary(const QString& folder, const QString& prefix, DWORD attributes, QString& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + QLatin1Char('/') + prefix + QString::number(::GetCurrentProcessId()) + QLatin1Char('-') +
               QString::number(counter.fetch_add(1));
        HANDLE file = ::CreateFileW(nativePath(temp).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, attributes, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) break;
            continue;
        }
        if (lockWhole(file)) return file;
        ::CloseHandle(file);
    }
    return INVALID_HANDLE_VALUE;
}

// The file a link (a symbolic link or a junction on the way) leads to; the path itself when it is no link.
QString finalPath(const QString& path) {
    const DWORD attributes = ::GetFileAttributesW(nativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
    Handle file(::CreateFileW(nativePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return path;
    wchar_t buffer[32768];
    const DWORD length =
        ::GetFinalPathNameByHandleW(file.get(), buffer, DWORD(std::size(buffer)), FILE_NAME_NORMALIZED);
    if (length == 0 || length >= std::size(buffer)) return path;
    QString real = QString::fromWCharArray(buffer, int(length));
    if (real.startsWith(QLatin1String("\\\\?\\UNC\\"))) {
        real = QLatin1String("\\\\") + real.mid(8);
    } else if (real.startsWith(QLatin1String("\\\\?\\"))) {
        real = real.mid(4);
    }
    return QDir::fromNativeSeparators(real);
}

// Renames the temporary file over path. A scanner or indexer that has just opened the new or the old file (as
// virus scanners do with every file written) blocks the rename for a moment: the rename is tried again a few
// times over a fifth of a second before the write counts as failed. A program that keeps the file open blocks
// it for longer, and the write fails, leaving the old file whole.
bool renameOver(const std::wstring& temp, const std::wstring& path) {
    for (const DWORD pause : {0, 10, 30, 60, 100}) {
        if (pause > 0) ::Sleep(pause);
        if (::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return false;
    }
    return false;
}

}  // namespace

FileRead ReadWholeFile(const QString& fileName, QByteArray& bytes, FileFacts& facts, int& error, qsizetype limit) {
    if (fileName.isEmpty()) {
        error = ENOENT;
        return FileRead::Missing;
    }
    // Others may go on reading, writing and renaming while we read; a folder cannot be opened this way.
    Handle file(::CreateFileW(nativePath(fileName).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        error = errnoOf(::GetLastError());
        return error == ENOENT || error == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = EINVAL;
        return FileRead::Failed;
    }
    facts.mode = info.dwFileAttributes;
    bytes.clear();
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) {
            error = errnoOf(::GetLastError());
            bytes.clear();
            return FileRead::Failed;
        }
        if (got == 0) break;
        if (bytes.size() + qsizetype(got) > limit) {
            error = EFBIG;
            bytes.clear();
            return FileRead::Failed;
        }
        bytes.append(chunk, qsizetype(got));
    }
    return FileRead::Ok;
}

bool FileRefusesWrites(const QString& fileName, const FileFacts& facts) {
    // The read-only attribute stops every writer, administrators included; without it, the file's access list
    // decides, asked by opening the file for writing (and closing it at once, unchanged).
    if ((facts.mode & FILE_ATTRIBUTE_READONLY) != 0) return true;
    Handle file(::CreateFileW(nativePath(fileName).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return !file.valid() && ::GetLastError() == ERROR_ACCESS_DENIED;
}

// The new contents go to a temporary file in the same folder, reach the disk, and are renamed over the old file:
// a crash or a full disk leaves either the old file or the new one, never a mix.
bool ReplaceWholeFile(const QString& fileName, const QByteArray& bytes, const FileFacts* old) {
    if (fileName.isEmpty()) return false;
    const QString path = finalPath(QFileInfo(fileName).absoluteFilePath());
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash);
    const QString base = path.mid(slash + 1);
    if (slash < 0 || base.isEmpty()) return false;
    const QString prefix = QLatin1Char('.') + base + QStringLiteral(".tmp-");

    removeLeftTemporaries(folder, prefix);
    // The new file keeps the old one's hidden, system and archive marks; a new file gets the usual ones.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD attributes = old && (old->mode & kept) != 0 ? (old->mode & kept) : FILE_ATTRIBUTE_NORMAL;
    QString temp;
    Handle file(createTemporary(folder, prefix, attributes, temp));
    if (!file.valid()) return false;
    const std::wstring tempPath = nativePath(temp);
    const bool ok =
        writeAll(file.get(), bytes) && ::FlushFileBuffers(file.get()) && renameOver(tempPath, nativePath(path));
    if (!ok) {
        removeOnClose(file.get());
        return false;
    }
    return true;  // the lock ends with the handle, after the file has its name
}

// MoveFileExW without MOVEFILE_REPLACE_EXISTING fails when the name is taken.
PutResult PutFileIfAbsent(const QString& target, const QByteArray& bytes, const uint32_t* mode, int& error) {
    const QString folder = QFileInfo(target).absolutePath();
    const QString temp = folder + QStringLiteral("/.Horaweld.ini.new-") + QString::number(::GetCurrentProcessId());
    const std::wstring tempPath = nativePath(temp);
    ::DeleteFileW(tempPath.c_str());  // one left by a copy of an earlier run with this process id
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD attributes = mode && (*mode & kept) != 0 ? (*mode & kept) : FILE_ATTRIBUTE_NORMAL;
    Handle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              attributes, nullptr));
    if (!file.valid()) {
        error = errnoOf(::GetLastError());
        return PutResult::Failed;
    }
    PutResult result = PutResult::Failed;
    if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) {
        error = errnoOf(::GetLastError());
    } else if (::MoveFileExW(tempPath.c_str(), nativePath(target).c_str(), MOVEFILE_WRITE_THROUGH)) {
        result = PutResult::Put;
    } else {
        error = errnoOf(::GetLastError());
        if (error == EEXIST) result = PutResult::AlreadyThere;
    }
    if (result != PutResult::Put) {
        removeOnClose(file.get());
    }
    return result;
}

bool EntryExists(const QString& path) {
    return !path.isEmpty() && ::GetFileAttributesW(nativePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int OpenForReadingError(const QString& path) {
    Handle file(::CreateFileW(nativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.valid() ? 0 : errnoOf(::GetLastError());
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace platform
