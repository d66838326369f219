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

enum class CopyResult : uint8_t { Copied, AlreadyThere, SourceUnreadable, Failed };

// Puts a byte-for-byte copy of source at target, only when no file has that name: the copy is written beside the
// target, reaches the disk, and takes the name with a hard link, which fails when the name is taken, so a file
// made in the meantime is never replaced and no reader ever sees half a copy.
CopyResult copyIfAbsent(const QString& source, const QString& target, int& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return CopyResult::SourceUnreadable;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return CopyResult::SourceUnreadable;

    const QByteArray targetPath = localPath(target);
    const QByteArray temp = localPath(folderOf(target)) + ".Horaweld.ini.new-" + QByteArray::number(::getpid());
    ::unlink(temp.constData());  // one left by a copy of an earlier run with this process id
    // Mode 0666 lets the umask decide, as for every settings file the program makes.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return CopyResult::Failed;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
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
        case CopyResult::SourceUnreadable:
            // As good as no delivered file: the built-in defaults, and the first change makes the file.
            location.deliveredFile.clear();
            break;
        case CopyResult::Failed:
            return readOnly(decided, errorText(error));
    }
    return location;
}

void UseSettingsLocation(const SettingsLocation& location) { current() = location; }

bool BeforeSettingsWrite(const QString& fileName) {
    const SettingsLocation& location = current();
    if (location.folder.isEmpty() || fileName != location.file()) return true;
    if (!location.writable()) return false;
    if (location.place != SettingsPlace::UserConfig || exists(fileName)) return true;

    // The file (or its whole folder) was deleted while the program runs.
    if (!MakePrivateFolder(location.folder, ::getuid()).isEmpty()) return true;  // the write itself then fails, quietly
    if (!location.deliveredFile.isEmpty()) {
        int error = 0;
        copyIfAbsent(location.deliveredFile, fileName, error);
    }
    return true;
}

}  // namespace settings
