/*
 * Two implementations of one small interface: Win32 calls on Windows, and Qt's file with POSIX
 * calls elsewhere, where the handle member stays null.
 */
#include "support/OpenFiles.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <QDir>

OpenReader::OpenReader(const QString& path) {
    const HANDLE handle = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null; turning it into null
    // lets the other methods and the destructor test for one value.
    m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

OpenReader::~OpenReader() {
    if (m_handle) ::CloseHandle(m_handle);
}

bool OpenReader::isOpen() const { return m_handle != nullptr; }

QByteArray OpenReader::readAll() {
    QByteArray bytes;
    char chunk[4096];
    DWORD got = 0;
    while (m_handle && ::ReadFile(m_handle, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    return bytes;
}

FileIdentity OpenReader::identity() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!m_handle || !::GetFileInformationByHandle(m_handle, &info)) return {};
    // The index comes in two 32-bit halves: high 1 and low 2 give 4294967298. Widening before the
    // shift keeps the high half from being lost.
    return {info.dwVolumeSerialNumber, (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool LockAsWriterAtWork(QFile& file) {
    OVERLAPPED from{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()));
    // From offset 0 over the greatest length, so the whole file is covered. A lock held elsewhere
    // makes this return false at once instead of waiting.
    return ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from) != 0;
}

#else
#include <sys/file.h>
#include <sys/stat.h>

OpenReader::OpenReader(const QString& path) : m_file(path) { m_file.open(QIODevice::ReadOnly); }

OpenReader::~OpenReader() = default;

bool OpenReader::isOpen() const { return m_file.isOpen(); }

QByteArray OpenReader::readAll() { return m_file.readAll(); }

FileIdentity OpenReader::identity() const {
    struct stat info {};
    if (::fstat(m_file.handle(), &info) != 0) return {};
    return {uint64_t(info.st_dev), uint64_t(info.st_ino)};
}

// LOCK_NB makes a lock held elsewhere return false at once; without it the test would hang.
bool LockAsWriterAtWork(QFile& file) { return ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0; }

#endif
