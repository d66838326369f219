#include "settings/profileFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace settings::ini {
namespace {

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

QByteArray localPath(const QString& fileName) { return QFile::encodeName(fileName); }

ReadResult readBytes(const QByteArray& path, QByteArray& bytes, struct stat& info) {
    if (path.isEmpty()) return ReadResult::Missing;
    // O_NONBLOCK: a FIFO in the file's place must not hang the program; only regular files are read.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return (errno == ENOENT || errno == ENOTDIR) ? ReadResult::Missing : ReadResult::Failed;
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::Failed;
    } else {
        bytes.clear();
        qsizetype capacity = qsizetype(info.st_size) + 1;
        bytes.resize(capacity);
        qsizetype used = 0;
        for (;;) {
            if (used == capacity) {
                capacity *= 2;
                bytes.resize(capacity);
            }
            const ssize_t n = ::read(fd, bytes.data() + used, size_t(capacity - used));
            if (n < 0) {
                if (errno == EINTR) continue;
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            used += n;
        }
        bytes.resize(used);
    }
    ::close(fd);
    return result;
}

// The new contents go to a temporary file in the same folder, reach the disk, and are renamed over the old file:
// a crash or a full disk leaves either the old file or the new one, never a mix.
bool replaceFile(QByteArray path, const QByteArray& bytes, const struct stat* old) {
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
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);  // best effort
        }
        ok = ::fchmod(fd, old->st_mode & 07777) == 0;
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

}  // namespace settings::ini
