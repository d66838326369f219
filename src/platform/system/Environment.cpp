// The POSIX form: the base-directory rules of the desktop, and the account database for the home folder.
#include "platform/system/Environment.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <optional>
#include <vector>

#include "platform/system/FileNames.h"

namespace platform {

namespace {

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

}  // namespace

Environment Environment::OfThisProcess() {
    Environment environment;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "PATH"}) {
        if (qEnvironmentVariableIsSet(name)) environment.insertBytes(QString::fromLatin1(name), qgetenv(name));
    }
    return environment;
}

UserId ThisUser() { return ::getuid(); }

LocationInputs ThisProcess(const QString& programFolder) {
    LocationInputs inputs;
    inputs.environment = Environment::OfThisProcess();
    inputs.programFolder = programFolder;
    inputs.uid = ThisUser();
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

}  // namespace platform
