#include "settings/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/system/FileNames.h"
#include "platform/system/FileStore.h"
#include "platform/system/OwnFolder.h"

namespace settings {

using platform::CheckLinkedFile;
using platform::CheckMakePrivateFolder;
using platform::CheckOwnFolder;
using platform::ConfigHome;
using platform::DataDirs;
using platform::Environment;
using platform::ExactFileName;
using platform::LocationInputs;
using platform::MakePrivateFolder;
using platform::ShownBytes;
using platform::ThisProcess;
using platform::ThisUser;
using platform::UserId;

namespace {

const QString kFileName = QStringLiteral("Horaweld.ini");

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

QString errorText(int error) { return platform::ErrorText(error); }

// The folder of a file path, ending with '/'.
QString folderOf(const QString& file) { return withSlash(QFileInfo(file).absolutePath()); }

// The settings folder must be a folder of the user's own that nobody else can change, and a Horaweld.ini in it
// that is a link must lead to a file of the user's just as safely. Empty when both hold.
QString checkSettingsFolder(const QString& folder, UserId uid) {
    const QString why = CheckOwnFolder(folder, uid);
    return why.isEmpty() ? CheckLinkedFile(withSlash(folder) + kFileName, uid) : why;
}

// A settings file is small: one kept in memory for the whole run is read only up to this size.
constexpr qsizetype kMaxKeptBytes = 1024 * 1024;

enum class CopyResult : uint8_t { Copied, AlreadyThere, SourceMissing, SourceUnreadable, Failed };

// Puts a file holding bytes at target, only when no file has that name: a file made in the meantime is never
// replaced and no reader ever sees half a file. Without a mode the system's default decides, as for every
// settings file the program makes.
CopyResult putIfAbsent(const QByteArray& bytes, const uint32_t* mode, const QString& target, int& error) {
    switch (platform::PutFileIfAbsent(target, bytes, mode, error)) {
        case platform::PutResult::Put:
            return CopyResult::Copied;
        case platform::PutResult::AlreadyThere:
            return CopyResult::AlreadyThere;
        case platform::PutResult::Failed:
            break;
    }
    return CopyResult::Failed;
}

// Puts a byte-for-byte copy of source at target, only when no file has that name.
CopyResult copyIfAbsent(const QString& source, const QString& target, int& error) {
    QByteArray bytes;
    platform::FileFacts facts;
    if (platform::ReadWholeFile(source, bytes, facts, error) != platform::FileRead::Ok) {
        return error == ENOENT || error == ENOTDIR ? CopyResult::SourceMissing : CopyResult::SourceUnreadable;
    }
    return putIfAbsent(bytes, nullptr, target, error);
}

bool exists(const QString& path) { return platform::EntryExists(path); }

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
    if (own.isFile() && own.isReadable() && CheckLinkedFile(own.filePath(), ThisUser()).isEmpty()) {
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
    uint32_t mode = 0;
};

StartCopy& startCopy() {
    static StartCopy copy;
    return copy;
}

}  // namespace


namespace {

QString deliveredIn(const QStringList& dataDirs) {
    for (const QString& dir : dataDirs) {
        const QFileInfo candidate(dir + QStringLiteral("horaweld/") + kFileName);
        if (candidate.isFile()) return candidate.filePath();
    }
    return {};
}

}  // namespace

QString findDeliveredFile(const Environment& environment) { return deliveredIn(DataDirs(environment)); }

SettingsLocation decideSettingsLocation(const LocationInputs& inputs) {
    SettingsLocation location;
    const QString programFolder = withSlash(inputs.programFolder);
#ifdef _WIN32
    // The portable program keeps its file beside itself wherever it can write there. A folder it cannot write
    // (Program Files, a read-only share) sends it to the user's own folder, first made as a copy of the file
    // beside the program, which is then the delivered file.
    if (inputs.programFolderWritable) {
        location.place = SettingsPlace::BesideProgram;
        location.folder = programFolder;
        return location;
    }
    location.place = SettingsPlace::UserConfig;
    QList<QByteArray> skipped;
    if (QFileInfo(programFolder + kFileName).isFile()) location.deliveredFile = programFolder + kFileName;
#else
    if (QFileInfo::exists(programFolder + kFileName)) {
        location.place = SettingsPlace::BesideProgram;
        location.folder = programFolder;
        return location;
    }

    location.place = SettingsPlace::UserConfig;
    QList<QByteArray> skipped;
    location.deliveredFile = deliveredIn(DataDirs(inputs.environment, &skipped));
#endif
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
#ifdef _WIN32
    location.folder = withSlash(configHome) + QStringLiteral("Horaweld/");
#else
    location.folder = withSlash(configHome) + QStringLiteral("horaweld/");
#endif
    return location;
}

SettingsLocation checkSettingsLocation(const SettingsLocation& decided, UserId uid) {
    if (decided.place != SettingsPlace::UserConfig) return decided;
    QString why = CheckMakePrivateFolder(decided.folder, uid);
    if (why.isEmpty() && exists(decided.folder)) why = checkSettingsFolder(decided.folder, uid);
    if (!why.isEmpty()) return readOnly(decided, why);
    SettingsLocation location = decided;
    if (location.deliveredFile.isEmpty() || exists(location.file())) return location;
    // A start would copy the delivered file now: say so if it could not.
    const int error = platform::OpenForReadingError(location.deliveredFile);
    if (error != 0 && error != ENOENT) {
        location.problem = lines(location.problem, deliveredUnreadable(location.deliveredFile, error));
    }
    return location;
}

SettingsLocation prepareSettingsLocation(const SettingsLocation& decided, UserId uid) {
    if (decided.place != SettingsPlace::UserConfig) return decided;

    QString why = MakePrivateFolder(decided.folder, uid);
    if (why.isEmpty()) why = checkSettingsFolder(decided.folder, uid);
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

void useSettingsLocation(const SettingsLocation& location) {
    current() = location;
    StartCopy& copy = startCopy();
    copy = {};
    if (location.place == SettingsPlace::BesideProgram && !location.folder.isEmpty()) {
        int error = 0;
        platform::FileFacts facts;
        copy.kept =
            platform::ReadWholeFile(location.file(), copy.bytes, facts, error, kMaxKeptBytes) == platform::FileRead::Ok;
        copy.mode = facts.mode & 0777;
        if (!copy.kept) copy.bytes.clear();
        copy.bytes.squeeze();  // held for the whole run: no room beyond the bytes
    }
}

bool beforeSettingsWrite(const QString& fileName) {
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
    if (!MakePrivateFolder(location.folder, ThisUser()).isEmpty()) return true;  // the write itself then fails, quietly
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
