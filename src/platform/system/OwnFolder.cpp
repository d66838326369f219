#include "platform/system/OwnFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray localPath(const QString& path) { return QFile::encodeName(path); }

QString shownPath(const QByteArray& path) { return QFile::decodeName(path.isEmpty() ? QByteArray("/") : path); }

bool trustedOwner(const struct stat& info, UserId uid) { return info.st_uid == uid || info.st_uid == 0; }

bool othersCanWrite(const struct stat& info) { return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

// Where a path leads, and whether anyone but uid and root could change that. Every folder passed through must
// belong to uid or root and be closed to others' writes, or be sticky (others may add names but not rename or
// remove one that is not theirs) with the entry that follows uid's or root's. Links are followed one step at a
// time, so the folder holding each link is held to the same rule. Because nobody else can change any step, what
// is found here still holds when the engine writes later, through the same links.
struct Way {
    QString why;            // empty: the path leads where nobody else can change it
    QByteArray path;        // the path without links
    struct stat entry {};   // what it leads to
    struct stat folder {};  // the folder holding that
};

// A walk along a path, one name at a time, with the names still to go (a link's target takes its place there).
struct Walk {
    Way way;
    QList<QByteArray> steps;
    QByteArray done;  // the path walked so far; empty for the root folder
    int links = 0;
};

// Why the folder the walk stands in may not be passed through; empty when it may.
QString folderRefused(const struct stat& folder, const QByteArray& done, UserId uid) {
    if (!trustedOwner(folder, uid)) return QStringLiteral("%1 belongs to another user").arg(shownPath(done));
    if (othersCanWrite(folder) && (folder.st_mode & S_ISVTX) == 0) {
        return QStringLiteral("others can write in %1").arg(shownPath(done));
    }
    return {};
}

// Back to the folder above; false, with why, when it cannot be read.
bool stepUp(Walk& walk) {
    walk.done = walk.done.left(std::max<qsizetype>(walk.done.lastIndexOf('/'), 0));
    if (::lstat(walk.done.isEmpty() ? "/" : walk.done.constData(), &walk.way.entry) == 0) return true;
    walk.way.why = QStringLiteral("%1: %2").arg(shownPath(walk.done), errorText(errno));
    return false;
}

// The link at next gives way to its target among the names still to go, from the folder that holds the link;
// false, with why, when it cannot be read or the walk has followed too many links.
bool followLink(Walk& walk, const QByteArray& next, const struct stat& entry) {
    std::vector<char> target(size_t(entry.st_size > 0 ? entry.st_size : 4095) + 1);
    const ssize_t length = ::readlink(next.constData(), target.data(), target.size());
    if (++walk.links > 40 || length <= 0 || size_t(length) >= target.size()) {
        walk.way.why = QStringLiteral("%1: %2").arg(shownPath(next), errorText(ELOOP));
        return false;
    }
    const QByteArray to(target.data(), length);
    walk.steps = to.split('/') + walk.steps;
    if (to.startsWith('/')) {
        walk.done.clear();
        ::lstat("/", &walk.way.entry);
    }
    return true;
}

// On into name; false, with why, where the walk must stop.
bool stepInto(Walk& walk, const QByteArray& name, UserId uid) {
    const struct stat folder = walk.way.entry;
    walk.way.why = folderRefused(folder, walk.done, uid);
    if (!walk.way.why.isEmpty()) return false;
    const QByteArray next = walk.done + '/' + name;
    struct stat entry {};
    if (::lstat(next.constData(), &entry) != 0) {
        walk.way.why = QStringLiteral("%1: %2").arg(shownPath(next), errorText(errno));
        walk.way.path = next;
        return false;
    }
    if (othersCanWrite(folder) && !trustedOwner(entry, uid)) {
        walk.way.why = QStringLiteral("%1 belongs to another user, in a folder others can write").arg(shownPath(next));
        return false;
    }
    if (S_ISLNK(entry.st_mode)) return followLink(walk, next, entry);
    walk.way.folder = folder;
    walk.way.entry = entry;
    walk.done = next;
    return true;
}

Way followWay(const QByteArray& path, UserId uid) {
    Walk walk;
    if (!path.startsWith('/')) {
        walk.way.why = QStringLiteral("%1 is no absolute path").arg(QFile::decodeName(path));
        return walk.way;
    }
    if (::lstat("/", &walk.way.entry) != 0) {
        walk.way.why = errorText(errno);
        return walk.way;
    }
    walk.way.folder = walk.way.entry;
    walk.steps = path.split('/');
    while (!walk.steps.isEmpty()) {
        const QByteArray name = walk.steps.takeFirst();
        if (name.isEmpty() || name == ".") continue;
        if (!(name == ".." ? stepUp(walk) : stepInto(walk, name, uid))) return walk.way;
    }
    walk.way.path = walk.done.isEmpty() ? QByteArray("/") : walk.done;
    return walk.way;
}

// The nearest folder of path that is there, and the missing ones below it, nearest last.
QString findMissing(const QByteArray& path, QByteArray& existing, std::vector<QByteArray>& missing) {
    existing = path;
    struct stat info {};
    while (::stat(existing.constData(), &info) != 0) {
        if (errno != ENOENT) return errorText(errno);
        missing.push_back(existing);
        const qsizetype slash = existing.lastIndexOf('/');
        if (slash <= 0) {
            existing = "/";
            if (::stat("/", &info) != 0) return errorText(errno);
            break;
        }
        existing = existing.left(slash);
    }
    if (!S_ISDIR(info.st_mode)) return errorText(ENOTDIR);
    return {};
}

// Why the missing folders of path cannot be made where nobody else can change them; empty when they can.
QString checkMissing(const QByteArray& path, UserId uid, QByteArray& existing, std::vector<QByteArray>& missing) {
    QString why = findMissing(path, existing, missing);
    if (!why.isEmpty() || missing.empty()) return why;
    const Way way = followWay(existing, uid);
    if (!way.why.isEmpty()) return way.why;
    // Root does not make folders inside a tree of another user (a HOME kept from that user by sudo, say): they
    // would be root's, in the user's home.
    if (!trustedOwner(way.entry, uid)) return QStringLiteral("%1 belongs to another user").arg(shownPath(existing));
    if (othersCanWrite(way.entry) && (way.entry.st_mode & S_ISVTX) == 0) {
        return QStringLiteral("others can write in %1").arg(shownPath(existing));
    }
    if (::access(existing.constData(), W_OK | X_OK) != 0) return errorText(errno);
    return {};
}

}  // namespace

// A private configuration folder is made with mode 700, only where nobody else can change it.
QString MakePrivateFolder(const QString& folder, UserId uid) {
    QByteArray existing;
    std::vector<QByteArray> missing;
    const QString why = checkMissing(localPath(QDir::cleanPath(folder)), uid, existing, missing);
    if (!why.isEmpty()) return why;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->constData(), 0700) != 0 && errno != EEXIST) return errorText(errno);
        // The umask may take more away than asked; the owner keeps all three rights.
        ::chmod(it->constData(), 0700);
    }
    return {};
}

QString CheckMakePrivateFolder(const QString& folder, UserId uid) {
    QByteArray existing;
    std::vector<QByteArray> missing;
    return checkMissing(localPath(QDir::cleanPath(folder)), uid, existing, missing);
}

QString CheckOwnFolder(const QString& folder, UserId uid) {
    const Way way = followWay(localPath(QDir::cleanPath(folder)), uid);
    if (!way.why.isEmpty()) return way.why;
    if (!S_ISDIR(way.entry.st_mode)) return errorText(ENOTDIR);
    if (way.entry.st_uid != uid) return QStringLiteral("it belongs to another user");
    // Another user could put a file or a link under the name the program writes.
    if (othersCanWrite(way.entry)) {
        return QStringLiteral("others can write in it; chmod go-w %1 closes it to them").arg(shownPath(way.path));
    }
    // access() also answers for root: a read-only file system refuses root too.
    if (::access(way.path.constData(), W_OK | X_OK) != 0) return errorText(errno);
    return {};
}

QString CheckLinkedFile(const QString& file, UserId uid) {
    const QByteArray path = localPath(file);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) return {};
    const QString name = QFileInfo(file).fileName();
    const Way way = followWay(path, uid);
    QString why = way.why;
    if (!why.isEmpty()) {
    } else if (!S_ISREG(way.entry.st_mode)) {
        why = QStringLiteral("%1 is no file").arg(shownPath(way.path));
    } else if (way.entry.st_uid != uid) {
        why = QStringLiteral("%1 belongs to another user").arg(shownPath(way.path));
    } else if (othersCanWrite(way.folder)) {
        // The engine writes beside the target and renames over it.
        why = QStringLiteral("others can write in the folder of %1").arg(shownPath(way.path));
    }
    return why.isEmpty() ? QString() : QStringLiteral("%1 is a link that is not followed: %2").arg(name, why);
}

}  // namespace platform
