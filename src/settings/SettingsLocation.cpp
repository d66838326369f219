#include "settings/SettingsLocation.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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
QString absoluteVariable(const QProcessEnvironment& environment, const char* name) {
    const QString value = environment.value(QString::fromLatin1(name));
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : QString();
}

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QByteArray localPath(const QString& path) { return QFile::encodeName(path); }

// The folder of a file path, ending with '/'.
QString folderOf(const QString& file) { return withSlash(QFileInfo(file).absolutePath()); }

}  // namespace

// A private configuration folder is made with mode 700. Root does not make folders inside a tree of another user
// (a HOME kept from that user by sudo, say): they would be root's, in the user's home.
QString MakePrivateFolder(const QString& folder, uid_t uid) {
    const QByteArray path = localPath(QDir::cleanPath(folder));
    std::vector<QByteArray> missing;
    QByteArray existing = path;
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
    if (!missing.empty() && uid == 0 && info.st_uid != 0) {
        return QStringLiteral("%1 belongs to another user").arg(QFile::decodeName(existing));
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->constData(), 0700) != 0 && errno != EEXIST) return errorText(errno);
        // The umask may take more away than asked; the owner keeps all three rights.
        ::chmod(it->constData(), 0700);
    }
    return {};
}

namespace {

// The settings folder must be a folder of the user's own that the user can write. Empty when it is.
QString checkOwnFolder(const QString& folder, uid_t uid) {
    const QByteArray path = localPath(folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) return errorText(errno);
    if (!S_ISDIR(info.st_mode)) return errorText(ENOTDIR);
    if (info.st_uid != uid) return QStringLiteral("it belongs to another user");
    // access() also answers for root: a read-only file system refuses root too.
    if (::access(path.constData(), W_OK | X_OK) != 0) return errorText(errno);
    return {};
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
    if (own.isFile() && own.isReadable()) {
        readFrom = own.filePath();
    } else if (!decided.deliveredFile.isEmpty()) {
        location.folder = folderOf(decided.deliveredFile);
        readFrom = decided.deliveredFile;
    }
    location.problem = QStringLiteral("horaweld: the settings folder %1 cannot be used (%2); ")
                           .arg(QDir::cleanPath(decided.folder), why) +
                       runsWith(readFrom);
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

LocationInputs ThisProcess(const QString& programFolder) {
    LocationInputs inputs;
    inputs.environment = QProcessEnvironment::systemEnvironment();
    inputs.programFolder = programFolder;
    inputs.uid = ::getuid();
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(inputs.uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        inputs.accountHome = QFile::decodeName(found->pw_dir);
    }
    return inputs;
}

QString ConfigHome(const LocationInputs& inputs) {
    const QString configHome = absoluteVariable(inputs.environment, "XDG_CONFIG_HOME");
    if (!configHome.isEmpty()) return QDir::cleanPath(configHome);
    QString home = absoluteVariable(inputs.environment, "HOME");
    if (home.isEmpty() && QDir::isAbsolutePath(inputs.accountHome)) home = inputs.accountHome;
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.config"));
}

QStringList DataDirs(const QProcessEnvironment& environment) {
    QString dirs = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList absolute;
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir)) absolute << withSlash(dir);
    }
    return absolute;
}

QString FindDeliveredFile(const QProcessEnvironment& environment) {
    for (const QString& dir : DataDirs(environment)) {
        const QFileInfo candidate(dir + QStringLiteral("horaweld/") + kFileName);
        if (candidate.isFile()) return candidate.filePath();
    }
    return {};
}

SettingsLocation DecideSettingsLocation(const LocationInputs& inputs) {
    SettingsLocation location;
    const QString programFolder = withSlash(inputs.programFolder);
    if (QFileInfo::exists(programFolder + kFileName)) {
        location.place = SettingsPlace::BesideProgram;
        location.folder = programFolder;
        return location;
    }

    location.place = SettingsPlace::UserConfig;
    location.deliveredFile = FindDeliveredFile(inputs.environment);
    const QString configHome = ConfigHome(inputs);
    if (configHome.isEmpty()) {
        // No folder of the user's own to be found: the delivered settings, for this run only.
        location.place = SettingsPlace::ReadOnly;
        // Below /dev/null no file can ever be: every read finds nothing, as with an empty file.
        location.folder =
            location.deliveredFile.isEmpty() ? QStringLiteral("/dev/null/") : folderOf(location.deliveredFile);
        location.problem =
            QStringLiteral("horaweld: no home folder is known (HOME is unset and the account names none); ") +
            runsWith(location.deliveredFile);
        return location;
    }
    location.folder = withSlash(configHome) + QStringLiteral("horaweld/");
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
            location.problem =
                QStringLiteral("horaweld: the delivered settings file %1 cannot be read (%2); running with the "
                               "built-in settings, and changes are kept for this run only until it can be read")
                    .arg(location.deliveredFile, errorText(error));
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
