// The Windows form of the user's folders: the roaming application data folder (%APPDATA%, else the shell's
// known folder) takes the place of the configuration home; the delivered settings file is the copy beside the
// program, so no data folders are searched.
#include "platform/system/Environment.h"

#include <shlobj.h>
#include <windows.h>

#include <QDir>

#include "platform/win/FileHandles.h"

namespace platform {

Environment Environment::OfThisProcess() {
    Environment environment;
    for (const char* name : {"APPDATA", "USERPROFILE", "PATH"}) {
        if (qEnvironmentVariableIsSet(name)) environment.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    }
    return environment;
}

UserId ThisUser() { return 0; }

LocationInputs ThisProcess(const QString& programFolder) {
    LocationInputs inputs;
    inputs.environment = Environment::OfThisProcess();
    inputs.programFolder = programFolder;
    inputs.uid = ThisUser();
    wchar_t* roaming = nullptr;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)) && roaming) {
        inputs.accountHome = QDir::fromNativeSeparators(QString::fromWCharArray(roaming));
    }
    ::CoTaskMemFree(roaming);
    // The portable program's folder is the settings folder only where a file can be made in it.
    inputs.programFolderWritable = win::mayAddFileIn(programFolder) == 0;
    return inputs;
}

QString ConfigHome(const LocationInputs& inputs, QString* refused) {
    const QString appData =
        QDir::fromNativeSeparators(QString::fromUtf8(inputs.environment.bytes(QStringLiteral("APPDATA"))));
    // A drive's path or a share's (\\server\share); a path from the root of whatever drive is current is none.
    const bool absolute = QDir::isAbsolutePath(appData) &&
                          (!appData.startsWith(QLatin1Char('/')) || appData.startsWith(QLatin1String("//")));
    if (absolute) return QDir::cleanPath(appData);
    if (QDir::isAbsolutePath(inputs.accountHome)) return QDir::cleanPath(inputs.accountHome);
    if (refused && !appData.isEmpty()) {
        *refused = QStringLiteral("APPDATA (%1) names no folder").arg(QDir::toNativeSeparators(appData));
    }
    return {};
}

QStringList DataDirs(const Environment&, QList<QByteArray>*) { return {}; }

}  // namespace platform
