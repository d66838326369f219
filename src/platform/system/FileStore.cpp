// The POSIX form of the file primitives: open, flock, fsync, rename and link.
#include "platform/system/FileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

QByteArray localPath(const QString& fileName) { return QFile::encodeName(fileName); }

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Our temporary files are named ".<file>.tmp-<pid>-<counter>".
bool isTemporaryName(const char* entry, const QByteArray& prefix) {
    const QByteArrayView name(entry);
    if (!name.startsWith(prefix)) return false;
    const QByteArrayView rest = name.sliced(prefix.size());
    const qsizetype dash = rest.indexOf('-');
    if (dash <= 0 || dash == rest.size() - 1) return false;
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

// A writer holds an exclusive lock on its temporary file until the file is renamed into place. A temporary file
// that nobody holds was left by a writer that died (a crash, a kill) before its rename: it is removed, so that
// killed writers cannot fill the folder.
void removeLeftTemporaries(const QByteArray& folder, const QByteArray& prefix) {
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name, prefix)) continue;
        const QByteArray path = folder + '/' + entry->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(path.constData(), &named) == 0 && sameFile(held, named)) {
            ::unlink(path.constData());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// A fresh temporary file in folder, created and locked, or -1.
int createTemporary(const QByteArray& folder, const QByteArray& prefix, QByteArray& temp) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder + '/' + prefix + QByteArray::number(qint64(::getpid())) + '-' +
               QByteArray::number(counter.fetch_add(1));
        // Mode 0666 lets the umask decide for a new file, as for any file the program creates.
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        // Between the open and the lock another writer may have taken the file for a dead one's and removed it:
        // then the name no longer leads to our file, and we start again with a new name.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(temp.constData(), &named) == 0 &&
            sameFile(held, named)) {
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

}  // namespace

FileRead ReadWholeFile(const QString& fileName, QByteArray& bytes, FileFacts& facts, int& error, qsizetype limit) {
    const QByteArray path = localPath(fileName);
    if (path.isEmpty()) {
        error = ENOENT;
        return FileRead::Missing;
    }
    // O_NONBLOCK: a FIFO in the file's place must not hang the program; only regular files are read.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return (error == ENOENT || error == ENOTDIR) ? FileRead::Missing : FileRead::Failed;
    }
    FileRead result = FileRead::Ok;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        result = FileRead::Failed;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
        result = FileRead::Failed;
    } else {
        facts.mode = info.st_mode & 07777;
        facts.owner = info.st_uid;
        facts.group = info.st_gid;
        bytes.clear();
        qsizetype capacity = std::min<qsizetype>(qsizetype(info.st_size), limit) + 1;
        bytes.resize(capacity);
        qsizetype used = 0;
        for (;;) {
            if (used > limit) break;
            if (used == capacity) {
                capacity *= 2;
                bytes.resize(capacity);
            }
            const ssize_t n = ::read(fd, bytes.data() + used, size_t(capacity - used));
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
                result = FileRead::Failed;
                break;
            }
            if (n == 0) break;
            used += n;
        }
        if (result == FileRead::Ok && used > limit) {
            error = EFBIG;
            result = FileRead::Failed;
        }
        bytes.resize(result == FileRead::Ok ? used : 0);
    }
    ::close(fd);
    return result;
}

bool FileRefusesWrites(const QString& fileName, const FileFacts& facts) {
    // A file without any write permission is read-only for every user, root included, as the read-only mark of
    // a file stops every writer.
    return ::access(localPath(fileName).constData(), W_OK) != 0 || (facts.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The new contents go to a temporary file in the same folder, reach the disk, and are renamed over the old file:
// a crash or a full disk leaves either the old file or the new one, never a mix.
bool ReplaceWholeFile(const QString& fileName, const QByteArray& bytes, const FileFacts* old) {
    QByteArray path = localPath(fileName);
    if (path.isEmpty()) return false;
    // Through a symbolic link, the file it names is replaced and the link stays.
    struct stat linkInfo {};
    if (::lstat(path.constData(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        if (char* real = ::realpath(path.constData(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray base = path.mid(slash + 1);
    if (base.isEmpty()) return false;
    const QByteArray prefix = '.' + base + ".tmp-";

    removeLeftTemporaries(folder, prefix);
    QByteArray temp;
    const int fd = createTemporary(folder, prefix, temp);
    if (fd < 0) return false;

    bool ok = true;
    if (old) {
        if (old->owner != ::geteuid() || old->group != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old->owner, old->group);  // best effort
        }
        ok = ::fchmod(fd, old->mode & 07777) == 0;
    }
    ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The lock is held until the file has its final name, so no other writer takes it for a dead one's.
    ok = ok && ::rename(temp.constData(), path.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        ::close(fd);
        return false;
    }
    ::close(fd);  // the data reached the disk with the fsync above
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // the rename itself reaches the disk
        ::close(dirFd);
    }
    return true;
}

// The file is written beside the target, reaches the disk, and takes the name with a hard link, which fails when
// the name is taken.
PutResult PutFileIfAbsent(const QString& target, const QByteArray& bytes, const uint32_t* mode, int& error) {
    const QByteArray targetPath = localPath(target);
    QString folder = QFileInfo(target).absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QByteArray temp = localPath(folder) + ".Horaweld.ini.new-" + QByteArray::number(::getpid());
    ::unlink(temp.constData());  // one left by a copy of an earlier run with this process id
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0) {
        error = errno;
        return PutResult::Failed;
    }
    bool ok = (!mode || ::fchmod(fd, mode_t(*mode)) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    ::close(fd);
    PutResult result = PutResult::Failed;
    if (ok) {
        if (::link(temp.constData(), targetPath.constData()) == 0) {
            result = PutResult::Put;
        } else if (errno == EEXIST) {
            result = PutResult::AlreadyThere;
        } else {
            error = errno;
        }
    }
    ::unlink(temp.constData());
    return result;
}

bool EntryExists(const QString& path) {
    struct stat info {};
    return ::lstat(localPath(path).constData(), &info) == 0;
}

int OpenForReadingError(const QString& path) {
    const int fd = ::open(localPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace platform
