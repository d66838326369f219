#include "settings/SettingsLocation.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace settings {

namespace {

const QString kFileName = QStringLiteral("Horaweld.ini");

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// A variable that names a folder counts only when it holds an absolute path; a relative one is ignored, as if it
// were unset, so the working folder never decides where the settings go.
QByteArray absoluteVariable(const Environment& environment, const char* name) {
    const QByteArray value = environment.bytes(QString::fromLatin1(name));
    return value.startsWith('/') ? value : QByteArray();
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray localPath(const QString& path) { return QFile::encodeName(path); }

QString shownPath(const QByteArray& path) { return QFile::decodeName(path.isEmpty() ? QByteArray("/") : path); }

// The folder of a file path, ending with '/'.
QString folderOf(const QString& file) { return withSlash(QFileInfo(file).absolutePath()); }

bool trustedOwner(const struct stat& info, uid_t uid) { return info.st_uid == uid || info.st_uid == 0; }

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

Way followWay(const QByteArray& path, uid_t uid) {
    Way way;
    if (!path.startsWith('/')) {
        way.why = QStringLiteral("%1 is no absolute path").arg(QFile::decodeName(path));
        return way;
    }
    QList<QByteArray> steps = path.split('/');
    QByteArray done;  // empty for the root folder
    if (::lstat("/", &way.entry) != 0) {
        way.why = errorText(errno);
        return way;
    }
    way.folder = way.entry;
    int links = 0;
    while (!steps.isEmpty()) {
        const QByteArray name = steps.takeFirst();
        if (name.isEmpty() || name == ".") continue;
        if (name == "..") {
            done = done.left(std::max<qsizetype>(done.lastIndexOf('/'), 0));
            if (::lstat(done.isEmpty() ? "/" : done.constData(), &way.entry) != 0) {
                way.why = QStringLiteral("%1: %2").arg(shownPath(done), errorText(errno));
                return way;
            }
            continue;
        }
        const struct stat folder = way.entry;
        if (!trustedOwner(folder, uid)) {
            way.why = QStringLiteral("%1 belongs to another user").arg(shownPath(done));
            return way;
        }
        if (othersCanWrite(folder) && (folder.st_mode & S_ISVTX) == 0) {
            way.why = QStringLiteral("others can write in %1").arg(shownPath(done));
            return way;
        }
        const QByteArray next = done + '/' + name;
        struct stat entry {};
        if (::lstat(next.constData(), &entry) != 0) {
            way.why = QStringLiteral("%1: %2").arg(shownPath(next), errorText(errno));
            way.path = next;
            return way;
        }
        if (othersCanWrite(folder) && !trustedOwner(entry, uid)) {
            way.why = QStringLiteral("%1 belongs to another user, in a folder others can write").arg(shownPath(next));
            return way;
        }
        if (S_ISLNK(entry.st_mode)) {
            std::vector<char> target(size_t(entry.st_size > 0 ? entry.st_size : 4095) + 1);
            const ssize_t length = ::readlink(next.constData(), target.data(), target.size());
            if (++links > 40 || length <= 0 || size_t(length) >= target.size()) {
                way.why = QStringLiteral("%1: %2").arg(shownPath(next), errorText(ELOOP));
                return way;
            }
            const QByteArray to(target.data(), length);
            steps = to.split('/') + steps;
            if (to.startsWith('/')) {
                done.clear();
                ::lstat("/", &way.entry);
            }
            continue;  // on from the folder that holds the link
        }
        way.folder = folder;
        way.entry = entry;
        done = next;
    }
    way.path = done.isEmpty() ? QByteArray("/") : done;
    return way;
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
QString checkMissing(const QByteArray& path, uid_t uid, QByteArray& existing, std::vector<QByteArray>& missing) {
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
QString MakePrivateFolder(const QString& folder, uid_t uid) {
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

QString CheckMakePrivateFolder(const QString& folder, uid_t uid) {
    QByteArray existing;
    std::vector<QByteArray> missing;
    return checkMissing(localPath(QDir::cleanPath(folder)), uid, existing, missing);
}

QString CheckOwnFolder(const QString& folder, uid_t uid) {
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

QString CheckLinkedFile(const QString& file, uid_t uid) {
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

namespace {

// The settings folder must be a folder of the user's own that nobody else can change, and a Horaweld.ini in it
// that is a link must lead to a file of the user's just as safely. Empty when both hold.
QString checkOwnFolder(const QString& folder, uid_t uid) {
    const QString why = CheckOwnFolder(folder, uid);
    return why.isEmpty() ? CheckLinkedFile(withSlash(folder) + kFileName, uid) : why;
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += n;
    }
    return true;
}

// A settings file is small: one kept in memory for the whole run is read only up to this size.
constexpr qsizetype kMaxKeptBytes = 1024 * 1024;

// Reads the whole regular file at path (at most limit bytes), with its mode. False, with the reason in error, when
// it cannot be read or is bigger. O_NONBLOCK: a FIFO in the file's place must not hang the start-up.
bool readRegularFile(const QString& path, qsizetype limit, QByteArray& bytes, mode_t& mode, int& error) {
    const int fd = ::open(localPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) error = errno;
    if (ok && !S_ISREG(info.st_mode)) {
        ok = false;
        error = EINVAL;
    }
    bytes.clear();
    char chunk[16384];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            error = errno;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + n > limit) {
            ok = false;
            error = EFBIG;
        } else {
            bytes.append(chunk, n);
        }
    }
    ::close(fd);
    mode = info.st_mode & 0777;
    return ok;
}

enum class CopyResult : uint8_t { Copied, AlreadyThere, SourceMissing, SourceUnreadable, Failed };

// Puts a file holding bytes at target, only when no file has that name: the file is written beside the target,
// reaches the disk, and takes the name with a hard link, which fails when the name is taken, so a file made in the
// meantime is never replaced and no reader ever sees half a file. Without a mode the umask decides, as for every
// settings file the program makes.
CopyResult putIfAbsent(const QByteArray& bytes, const mode_t* mode, const QString& target, int& error) {
    const QByteArray targetPath = localPath(target);
    const QByteArray temp = localPath(folderOf(target)) + ".Horaweld.ini.new-" + QByteArray::number(::getpid());
    ::unlink(temp.constData());  // one left by a copy of an earlier run with this process id
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666);
    if (fd < 0) {
        error = errno;
        return CopyResult::Failed;
    }
    bool ok = (!mode || ::fchmod(fd, *mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = errno;
    ::close(fd);
    CopyResult result = CopyResult::Failed;
    if (ok) {
        if (::link(temp.constData(), targetPath.constData()) == 0) {
            result = CopyResult::Copied;
        } else if (errno == EEXIST) {
            result = CopyResult::AlreadyThere;
        } else {
            error = errno;
        }
    }
    ::unlink(temp.constData());
    return result;
}

// Puts a byte-for-byte copy of source at target, only when no file has that name.
CopyResult copyIfAbsent(const QString& source, const QString& target, int& error) {
    QByteArray bytes;
    mode_t mode = 0;
    if (!readRegularFile(source, std::numeric_limits<qsizetype>::max(), bytes, mode, error)) {
        return error == ENOENT || error == ENOTDIR ? CopyResult::SourceMissing : CopyResult::SourceUnreadable;
    }
    return putIfAbsent(bytes, nullptr, target, error);
}

bool exists(const QString& path) {
    struct stat info {};
    return ::lstat(localPath(path).constData(), &info) == 0;
}

// Two messages, a line each.
QString lines(const QString& first, const QString& second) {
    return first.isEmpty() ? second : second.isEmpty() ? first : first + QLatin1Char('\n') + second;
}

// The line said when the delivered file is there but cannot be read, so no file of the user's is made from it.
QString deliveredUnreadable(const QString& deliveredFile, int error) {
    return QStringLiteral("horaweld: the delivered settings file %1 cannot be read (%2); running with the "
                          "built-in settings, and changes are kept for this run only until it can be read")
        .arg(deliveredFile, errorText(error));
}

// The end of the one line said on stderr when the run writes nothing.
QString runsWith(const QString& readFrom) {
    return (readFrom.isEmpty() ? QStringLiteral("running with the built-in settings")
                               : QStringLiteral("running with the settings of %1").arg(readFrom)) +
           QStringLiteral(", and no change is kept after this run");
}

// The location of a run that writes nothing: the user's own file when there is one, else the delivered file, else
// no file at all (the built-in defaults).
SettingsLocation readOnly(const SettingsLocation& decided, const QString& why) {
    SettingsLocation location = decided;
    location.place = SettingsPlace::ReadOnly;
    const QFileInfo own(decided.file());
    QString readFrom;
    // A link that is not safe to write through is not read either: another user may have put it there.
    if (own.isFile() && own.isReadable() && CheckLinkedFile(own.filePath(), ::getuid()).isEmpty()) {
        readFrom = own.filePath();
    } else if (!decided.deliveredFile.isEmpty()) {
        location.folder = folderOf(decided.deliveredFile);
        readFrom = decided.deliveredFile;
    }
    const QString line = QStringLiteral("horaweld: the settings folder %1 cannot be used (%2); ")
                             .arg(QDir::cleanPath(decided.folder), why) +
                         runsWith(readFrom);
    location.problem = lines(decided.problem, line);
    return location;
}

SettingsLocation& current() {
    // Decided once at start-up, like the program's folder and title.
    static SettingsLocation location;
    return location;
}

// A settings file beside the program as it was read at start-up. Such a copy has no delivered file, so this is
// what a file deleted while the program runs is made again from.
struct StartCopy {
    bool kept = false;
    QByteArray bytes;
    mode_t mode = 0;
};

StartCopy& startCopy() {
    static StartCopy copy;
    return copy;
}

}  // namespace

Environment Environment::OfThisProcess() {
    Environment environment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "PATH"}) {
        if (qEnvironmentVariableIsSet(name)) environment.insertBytes(QString::fromLatin1(name), qgetenv(name));
    }
    return environment;
}

QString ShownBytes(const QByteArray& bytes) {
    QString shown;
    qsizetype i = 0;
    while (i < bytes.size()) {
        // The shortest run of bytes from here that is one whole character, if there is one.
        qsizetype length = 1;
        for (; length <= 4 && i + length <= bytes.size(); ++length) {
            const QByteArray run = bytes.mid(i, length);
            const QString text = QString::fromUtf8(run);
            if (!text.contains(QChar::ReplacementCharacter) && text.toUtf8() == run) break;
        }
        if (length <= 4 && i + length <= bytes.size()) {
            shown += QString::fromUtf8(bytes.mid(i, length));
            i += length;
        } else {
            shown += QStringLiteral("\\x") +
                     QString::number(uchar(bytes[i]), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++i;
        }
    }
    return shown;
}

LocationInputs ThisProcess(const QString& programFolder) {
    LocationInputs inputs;
    inputs.environment = Environment::OfThisProcess();
    inputs.programFolder = programFolder;
    inputs.uid = ::getuid();
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(inputs.uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        // A name that is no UTF-8 text is left out, as if the account named no home.
        inputs.accountHome = ExactFileName(QByteArray(found->pw_dir)).value_or(QString());
    }
    return inputs;
}

// A folder named by a variable is used exactly as named or not at all: a name that is no UTF-8 text would
// become the name of another folder (a byte 0xff turns into U+FFFD, written back as three other bytes).
QString ConfigHome(const LocationInputs& inputs, QString* refused) {
    const auto exact = [&](const char* name, const QByteArray& value) {
        const std::optional<QString> text = ExactFileName(value);
        if (!text && refused) {
            *refused = QStringLiteral("%1 (%2) is not UTF-8 text and cannot be used as a folder name unchanged")
                           .arg(QLatin1String(name), ShownBytes(value));
        }
        return text.value_or(QString());
    };
    const QByteArray configHome = absoluteVariable(inputs.environment, "XDG_CONFIG_HOME");
    if (!configHome.isEmpty()) {
        const QString folder = exact("XDG_CONFIG_HOME", configHome);
        return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    }
    const QByteArray homeBytes = absoluteVariable(inputs.environment, "HOME");
    QString home;
    if (!homeBytes.isEmpty()) {
        home = exact("HOME", homeBytes);
        if (home.isEmpty()) return {};
    } else if (QDir::isAbsolutePath(inputs.accountHome)) {
        home = inputs.accountHome;
    }
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.config"));
}

QStringList DataDirs(const Environment& environment, QList<QByteArray>* skipped) {
    QByteArray dirs = environment.bytes(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty()) dirs = "/usr/local/share:/usr/share";
    QStringList absolute;
    for (const QByteArray& dir : dirs.split(':')) {
        if (!dir.startsWith('/')) continue;
        if (const std::optional<QString> name = ExactFileName(dir)) {
            absolute << withSlash(*name);
        } else if (skipped) {
            *skipped << dir;
        }
    }
    return absolute;
}

namespace {

QString deliveredIn(const QStringList& dataDirs) {
    for (const QString& dir : dataDirs) {
        const QFileInfo candidate(dir + QStringLiteral("horaweld/") + kFileName);
        if (candidate.isFile()) return candidate.filePath();
    }
    return {};
}

}  // namespace

QString FindDeliveredFile(const Environment& environment) { return deliveredIn(DataDirs(environment)); }

SettingsLocation DecideSettingsLocation(const LocationInputs& inputs) {
    SettingsLocation location;
    const QString programFolder = withSlash(inputs.programFolder);
    if (QFileInfo::exists(programFolder + kFileName)) {
        location.place = SettingsPlace::BesideProgram;
        location.folder = programFolder;
        return location;
    }

    location.place = SettingsPlace::UserConfig;
    QList<QByteArray> skipped;
    location.deliveredFile = deliveredIn(DataDirs(inputs.environment, &skipped));
    if (!skipped.isEmpty()) {
        QStringList shown;
        for (const QByteArray& dir : skipped) shown << ShownBytes(dir);
        location.problem =
            QStringLiteral("horaweld: XDG_DATA_DIRS names folders that are not UTF-8 text, which are skipped: %1")
                .arg(shown.join(QStringLiteral(", ")));
    }
    QString refused;
    const QString configHome = ConfigHome(inputs, &refused);
    if (configHome.isEmpty()) {
        // No folder of the user's own to be found: the delivered settings, for this run only.
        location.place = SettingsPlace::ReadOnly;
        // Below /dev/null no file can ever be: every read finds nothing, as with an empty file.
        location.folder =
            location.deliveredFile.isEmpty() ? QStringLiteral("/dev/null/") : folderOf(location.deliveredFile);
        location.problem = lines(
            location.problem,
            (refused.isEmpty() ? QStringLiteral("horaweld: no home folder is known (HOME is unset and the account "
                                                "names none); ")
                               : QStringLiteral("horaweld: %1; ").arg(refused)) +
                runsWith(location.deliveredFile));
        return location;
    }
    location.folder = withSlash(configHome) + QStringLiteral("horaweld/");
    return location;
}

SettingsLocation CheckSettingsLocation(const SettingsLocation& decided, uid_t uid) {
    if (decided.place != SettingsPlace::UserConfig) return decided;
    QString why = CheckMakePrivateFolder(decided.folder, uid);
    if (why.isEmpty() && exists(decided.folder)) why = checkOwnFolder(decided.folder, uid);
    if (!why.isEmpty()) return readOnly(decided, why);
    SettingsLocation location = decided;
    if (location.deliveredFile.isEmpty() || exists(location.file())) return location;
    // A start would copy the delivered file now: say so if it could not.
    const int fd = ::open(localPath(location.deliveredFile).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT) location.problem = lines(location.problem, deliveredUnreadable(location.deliveredFile, error));
    } else {
        ::close(fd);
    }
    return location;
}

SettingsLocation PrepareSettingsLocation(const SettingsLocation& decided, uid_t uid) {
    if (decided.place != SettingsPlace::UserConfig) return decided;

    QString why = MakePrivateFolder(decided.folder, uid);
    if (why.isEmpty()) why = checkOwnFolder(decided.folder, uid);
    if (!why.isEmpty()) return readOnly(decided, why);

    SettingsLocation location = decided;
    if (location.deliveredFile.isEmpty() || exists(location.file())) return location;
    int error = 0;
    switch (copyIfAbsent(location.deliveredFile, location.file(), error)) {
        case CopyResult::Copied:
        case CopyResult::AlreadyThere:
            break;
        case CopyResult::SourceMissing:
            // Gone since it was found: as without a delivered file, the first change makes the file.
            location.deliveredFile.clear();
            break;
        case CopyResult::SourceUnreadable:
            // A file made without it would hide the delivered destinations for good. The run reads the built-in
            // defaults, as without a delivered file, and the file is made from the delivered one at the first
            // change, or the first start, after it can be read again.
            location.problem = lines(location.problem, deliveredUnreadable(location.deliveredFile, error));
            break;
        case CopyResult::Failed:
            return readOnly(decided, errorText(error));
    }
    return location;
}

void UseSettingsLocation(const SettingsLocation& location) {
    current() = location;
    StartCopy& copy = startCopy();
    copy = {};
    if (location.place == SettingsPlace::BesideProgram && !location.folder.isEmpty()) {
        int error = 0;
        copy.kept = readRegularFile(location.file(), kMaxKeptBytes, copy.bytes, copy.mode, error);
        if (!copy.kept) copy.bytes.clear();
        copy.bytes.squeeze();  // held for the whole run: no room beyond the bytes
    }
}

bool BeforeSettingsWrite(const QString& fileName) {
    const SettingsLocation& location = current();
    if (location.folder.isEmpty() || fileName != location.file()) return true;
    if (!location.writable()) return false;
    if (exists(fileName)) return true;

    // No file: deleted while the program runs (the file or its whole folder), or never made because the delivered
    // file could not be read. Where a whole file can be put back first, the change goes into it; where that fails,
    // the change is kept for the run only, so that a file of that one key never takes the place of the whole one.
    if (location.place == SettingsPlace::BesideProgram) {
        int error = 0;
        const StartCopy& copy = startCopy();
        if (!copy.kept || copy.bytes.isEmpty()) return true;  // nothing to put back: the change makes the file
        return putIfAbsent(copy.bytes, &copy.mode, fileName, error) != CopyResult::Failed;
    }
    if (location.place != SettingsPlace::UserConfig) return true;
    if (!MakePrivateFolder(location.folder, ::getuid()).isEmpty()) return true;  // the write itself then fails, quietly
    if (location.deliveredFile.isEmpty()) return true;  // no delivered file: the change makes the file
    int error = 0;
    switch (copyIfAbsent(location.deliveredFile, fileName, error)) {
        case CopyResult::Copied:
        case CopyResult::AlreadyThere:
        case CopyResult::SourceMissing:  // removed with the package, say: as without a delivered file
            return true;
        case CopyResult::SourceUnreadable:
        case CopyResult::Failed:
            break;
    }
    return false;
}

}  // namespace settings
