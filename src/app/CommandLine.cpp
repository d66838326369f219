/*
 * Sorts the program's arguments into a request and composes the help, usage and version texts.
 * ReadCommandLine goes through the arguments from left to right and returns at the first that asks
 * for help or version or is wrong; reaching the end means a normal run. Options meant for Qt are
 * recognised and stepped over, not collected, as main hands the whole command line to
 * QApplication. Nothing here prints or exits: main does both with what it gets back.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <array>

#include "info/InfoTexts.h"
#include "platform/system/AppInfo.h"

namespace {

// The options Qt 6 reads from the command line itself (the application, the X11 connection and the widgets), which
// pass through untouched. Qt takes each with one dash or two.
struct QtOption {
    // Without its dashes; qtOption strips them before it compares.
    const char* name;
    bool takesValue;  // the next argument is its value
};
// takesValue decides whether ReadCommandLine skips the next argument: a wrong true would swallow
// an option of our own, a wrong false would get the value refused as an unexpected argument.
constexpr std::array<QtOption, 22> kQtOptions = {{
    {"platform", true},    {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},       {"qwindowicon", true},   {"icon", true},
    {"qwindowtitle", true}, {"title", true},             {"session", true},       {"display", true},
    {"name", true},        {"visual", true},             {"style", true},         {"stylesheet", true},
    {"reverse", false},    {"testability", false},       {"widgetcount", false},  {"nograb", false},
    {"dograb", false},     {"qmljsdebugger", false},
}};
// These also come as one argument, name=value.
constexpr std::array<const char*, 3> kQtJoinedOptions = {"style", "stylesheet", "qmljsdebugger"};

// Finds the table entry for an argument that starts with a dash, or returns null when there is
// none. joined tells the caller that the value is already inside the argument: "-style=fusion"
// gives the entry for style with joined true, while "-style" gives the same entry with joined
// false.
const QtOption* qtOption(const QString& argument, bool& joined) {
    joined = false;
    // Takes off two dashes at most, so "---style" is looked up as "-style" and not found.
    QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        const QString stem = name.left(equals);
        for (const char* option : kQtJoinedOptions) {
            if (stem == QLatin1String(option)) {
                joined = true;
                name = stem;
            }
        }
        // An equals sign after any other name is no option: "-platform=xcb" ends here, though
        // "-platform xcb" is accepted.
        if (!joined) return nullptr;
    }
    for (const QtOption& option : kQtOptions) {
        if (name == QLatin1String(option.name)) return &option;
    }
    return nullptr;
}

// The lines of the location's problem, each without the program's name in front.
QStringList problemLines(const settings::SettingsLocation& location) {
    // An empty problem gives an empty list, which placeText and notes both test for.
    QStringList lines = location.problem.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines) {
        // 10 is the length of "horaweld: "; the two must change together.
        if (line.startsWith(QStringLiteral("horaweld: "))) line.remove(0, 10);
    }
    return lines;
}

// The remark in brackets under the settings file's path in the help.
QString placeText(const settings::SettingsLocation& location) {
    switch (location.place) {
        case settings::SettingsPlace::BesideProgram:
            return QStringLiteral("beside the program, so this copy keeps its settings in its own folder");
        case settings::SettingsPlace::UserConfig:
            return location.deliveredFile.isEmpty()
                       ? QStringLiteral("your own; made at the first change")
                       : QStringLiteral("your own; made at the first start as a copy of %1").arg(location.deliveredFile);
        case settings::SettingsPlace::ReadOnly: {
            // The last line of the problem serves as the reason here, and notes leaves that line
            // out, so the help does not say it twice.
            const QStringList lines = problemLines(location);
            return QStringLiteral("read only for this run: ") +
                   (lines.isEmpty() ? QStringLiteral("changes last for one run") : lines.last());
        }
    }
    return {};
}

// The other things a start would say on stderr, a line each.
QString notes(const settings::SettingsLocation& location) {
    // With the problem "a" and "b" on two lines and a read-only place, placeText shows b and this
    // gives one note, a. For the other places both lines become notes.
    QStringList lines = problemLines(location);
    if (location.place == settings::SettingsPlace::ReadOnly && !lines.isEmpty()) lines.removeLast();
    QString text;
    for (const QString& line : lines) text += QStringLiteral("  Note: ") + line + QLatin1Char('\n');
    return text;
}

}  // namespace

// The order of the tests matters: our own options come first, then whatever cannot be an option,
// and what is left is looked up among Qt's.
CommandLineRequest ReadCommandLine(const QStringList& arguments) {
    CommandLineRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The first of --help and --version decides; what follows is not looked at.
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            return {CommandLineAction::ShowHelp, {}};
        }
        if (argument == QStringLiteral("--version")) return {CommandLineAction::ShowVersion, {}};
        // A help or version asked for as well wins, and stores nothing.
        if (argument == QStringLiteral("--no-click-through")) {
            // Only remembered, as a later argument may still turn the request into help, version
            // or an error, each returned as a new request without this flag.
            request.noClickThrough = true;
            continue;
        }
        // A lone "-" or "--" names no option, so it is refused like a plain word.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-") ||
            argument == QStringLiteral("--")) {
            return {CommandLineAction::Refuse, QStringLiteral("horaweld: unexpected argument '%1'").arg(argument)};
        }
        bool joined = false;
        const QtOption* option = qtOption(argument, joined);
        if (!option) return {CommandLineAction::Refuse, QStringLiteral("horaweld: unknown option '%1'").arg(argument)};
        // A joined value needs no further argument; otherwise a value option at the very end is
        // refused here, before Qt sees it.
        if (option->takesValue && !joined) {
            if (i + 1 >= arguments.size()) {
                return {CommandLineAction::Refuse, QStringLiteral("horaweld: option '%1' needs a value").arg(argument)};
            }
            // Skipping it keeps the value from being read as an option: in "-title --help" the
            // second word is the title, and no help is shown.
            ++i;  // the value, whatever it looks like
        }
    }
    return request;
}

// Ends with a newline, so that main and UsageText can append their next text directly.
QString UsageLine() {
    return QStringLiteral("Usage: horaweld [--help] [--version] [--no-click-through] [Qt options]\n");
}

// The path is shown when the file can be written, even if it does not exist yet, or when it exists
// but is read only; failing both, the built-in settings are named.
QString UsageText(const settings::SettingsLocation& location) {
    return UsageLine() +
           QStringLiteral("A clock of Tessary's game time beside the real time, with the moongate's destination.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help          show this help and exit\n"
                          "      --version       show the version and exit\n"
                          "      --no-click-through\n"
                          "                      turn click-through off for good before the strip shows, so it\n"
                          "                      takes the mouse's clicks again (with no icon in the notification\n"
                          "                      area left to reach its menu from)\n"
                          "Qt's own options, such as -platform NAME, -display DISPLAY or -style NAME, are passed\n"
                          "on to Qt.\n"
                          "\n"
                          "Settings file: ") +
           (location.writable() || QFileInfo::exists(location.file()) ? location.file()
                                                                       : QStringLiteral("none, the built-in settings")) +
           QStringLiteral("\n  (") + placeText(location) + QStringLiteral(")\n") + notes(location) +
           QStringLiteral("A Horaweld.ini beside the program is used when there is one; otherwise each user's\n"
                          "$XDG_CONFIG_HOME/horaweld/Horaweld.ini (~/.config/horaweld/Horaweld.ini).\n");
}

// Has no newline added here; main appends one when printing.
QString VersionText() { return versionCaption(platform::AppTitle(), platform::AppVersionNumbers()); }
