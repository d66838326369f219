#include "platform/desktop/LoginStart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/system/AppInfo.h"
#include "platform/system/FileNames.h"
#include "platform/system/OwnFolder.h"

#ifndef HORAWELD_APP_ID
#error "HORAWELD_APP_ID names the desktop id; the build defines it"
#endif

namespace platform {

namespace {

// The characters that make an Exec word need quotes.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// The string escapes of a desktop entry's values undone (\s, \n, \t, \r, \\).
QString unescapeValue(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's': text += QLatin1Char(' '); break;
            case 'n': text += QLatin1Char('\n'); break;
            case 't': text += QLatin1Char('\t'); break;
            case 'r': text += QLatin1Char('\r'); break;
            default: text += next; break;
        }
    }
    return text;
}

// The value of key in the [Desktop Entry] group, escapes undone; empty when it is not there.
QString entryValue(const QByteArray& entry, const QByteArray& key) {
    bool inMainGroup = false;
    for (QByteArray line : entry.split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0 || line.left(equals).trimmed() != key) continue;
        return unescapeValue(QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return {};
}

// The program an Exec line starts: its first word, quotes and escapes undone.
QString execProgram(const QString& exec) {
    QString word;
    qsizetype i = 0;
    while (i < exec.size() && exec[i].isSpace()) ++i;
    if (i < exec.size() && exec[i] == QLatin1Char('"')) {
        for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) ++i;
            word += exec[i];
        }
    } else {
        for (; i < exec.size() && !exec[i].isSpace(); ++i) word += exec[i];
    }
    return word.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// Whether the Exec word names program: an absolute path, or a bare name looked up along PATH.
bool startsProgram(const QString& word, const QString& program, const Environment& environment) {
    if (word.isEmpty()) return false;
    const QString target = QFileInfo(program).canonicalFilePath();
    if (word.contains(QLatin1Char('/'))) {
        return QDir::isAbsolutePath(word) && QFileInfo(word).canonicalFilePath() == target;
    }
    for (const QByteArray& entry : environment.bytes(QStringLiteral("PATH")).split(':')) {
        if (!entry.startsWith('/')) continue;
        // A folder whose name is no UTF-8 text cannot be looked in; it may hold another program of that name.
        const std::optional<QString> dir = ExactFileName(entry);
        if (!dir) return false;
        const QFileInfo candidate(*dir + QLatin1Char('/') + word);
        if (candidate.isFile() && candidate.isExecutable()) return candidate.canonicalFilePath() == target;
    }
    return false;
}

// Replaces file as a whole: a reader at login never sees half an entry.
bool writeWhole(const QString& file, const QByteArray& bytes) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    return out.write(bytes) == bytes.size() && out.commit();
}

bool entryExists(const QString& file) {
    struct stat info {};
    return ::lstat(QFile::encodeName(file).constData(), &info) == 0;
}

// Why the entry may not be written or removed; empty when it may. Said on stderr when it may not.
QString refusal(const LoginStart& start, bool making) {
    const QString folder = QFileInfo(start.entryFile).absolutePath();
    QString why = making ? MakePrivateFolder(folder, start.uid) : QString();
    if (why.isEmpty()) why = CheckOwnFolder(folder, start.uid);
    if (why.isEmpty() && making) why = CheckLinkedFile(start.entryFile, start.uid);
    if (!why.isEmpty()) {
        std::fputs(QStringLiteral("horaweld: the autostart folder %1 cannot be used (%2); starting at login is left "
                                  "as it was\n")
                       .arg(folder, why)
                       .toLocal8Bit()
                       .constData(),
                   stderr);
    }
    return why;
}

}  // namespace

QString DesktopId() { return QStringLiteral(HORAWELD_APP_ID); }

LoginStart LoginStartFor(const LocationInputs& inputs, const QString& program) {
    LoginStart start;
    start.program = program;
    start.uid = inputs.uid;
    const QString configHome = ConfigHome(inputs);
    const QString name = DesktopId() + QStringLiteral(".desktop");
    if (!configHome.isEmpty()) start.entryFile = configHome + QStringLiteral("/autostart/") + name;
    for (const QString& dir : DataDirs(inputs.environment)) {
        const QString candidate = dir + QStringLiteral("applications/") + name;
        if (QFileInfo(candidate).isFile()) {
            QFile file(candidate);
            if (file.open(QIODevice::ReadOnly) &&
                startsProgram(execProgram(entryValue(file.readAll(), "Exec")), program, inputs.environment)) {
                start.installedEntry = candidate;
            }
            break;  // the first one found is the one desktops use
        }
    }
    return start;
}

LoginStart LoginStartOfThisProcess() {
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                         : AppPath() + QStringLiteral("horaweld");
    return LoginStartFor(ThisProcess(AppPath()), program);
}

bool LoginStartOn(const LoginStart& start) {
    if (start.entryFile.isEmpty()) return false;
    QFile file(start.entryFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Hidden=true is how a user's entry switches off one of the same name elsewhere: it starts nothing.
    return entryValue(file.readAll(), "Hidden") != QStringLiteral("true");
}

bool SetLoginStart(const LoginStart& start, bool on) {
    if (start.entryFile.isEmpty()) return false;
    if (!on) {
        // Removing a link removes the link, never what it leads to.
        if (entryExists(start.entryFile) && refusal(start, false).isEmpty()) QFile::remove(start.entryFile);
        return LoginStartOn(start);
    }
    QByteArray entry;
    if (!start.installedEntry.isEmpty()) {
        QFile installed(start.installedEntry);
        if (installed.open(QIODevice::ReadOnly)) entry = installed.readAll();
    }
    if (entry.isEmpty()) {
        // A line break cannot stand in an entry's value, and a name that is no UTF-8 cannot be written in one.
        if (start.program.contains(QLatin1Char('\n')) || start.program.contains(QChar::ReplacementCharacter)) {
            return LoginStartOn(start);
        }
        entry = GeneratedEntry(start.program);
    }
    if (refusal(start, true).isEmpty()) writeWhole(start.entryFile, entry);
    return LoginStartOn(start);
}

QString ExecWord(const QString& program) {
    QString word = program;
    word.replace(QStringLiteral("%"), QStringLiteral("%%"));
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return kReserved.contains(c); })) {
        QString quoted;
        for (const QChar c : word) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
                quoted += QLatin1Char('\\');
            }
            quoted += c;
        }
        word = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // Then the escapes every string value has: a backslash is written twice.
    return word.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
}

QByteArray GeneratedEntry(const QString& program) {
    // TryExec is a plain string value: the path as it is, with only the backslash written twice. A desktop skips
    // the entry when that program is gone, so a copy deleted since leaves no login that fails.
    QString tryExec = program;
    tryExec.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Horaweld\n"
                          "Name[ja]=Horaweld\n"
                          "GenericName=Game clock\n"
                          "GenericName[ja]=ゲーム時計\n"
                          "Comment=The game time of Tessary beside the real time, and the moongate timetable\n"
                          "Comment[ja]=現実の時刻の横にテッサリーのゲーム時刻を表示し、ムーンゲート表も開けます\n"
                          "TryExec=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n")
        .arg(tryExec, ExecWord(program))
        .toUtf8();
}

}  // namespace platform
