// The command line: our two options, Qt's own passing through, and everything else refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "app/CommandLine.h"

// GoogleTest finds this printer by argument-dependent lookup, so it stands in the same namespace
// as QString, outside the anonymous one below. A failed comparison then shows both texts in
// quotes, which the long error messages need to be readable.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// The lists leave out the program's name, so an empty list is a plain run. Arguments are judged
// from left to right and the first one that settles the matter wins: "--version --help" shows the
// version, while "-x --help" is refused for "-x" and never gets to the help.
TEST(CommandLine, EachArgumentListGivesItsAction) {
    struct Case {
        const char* what;
        QStringList arguments;
        CommandLineAction action;
        const char* error;  // for Refuse
    };
    // A Qt option that takes a value uses up the argument after it, whatever that looks like:
    // "-qwindowtitle --help -name --bogus" is two pairs and therefore a run. With "-display" as
    // the last argument there is nothing left to use up, which is an error of its own. The form
    // with "=" depends on the option: "--style=Fusion" passes, "-platform=xcb" is refused as a
    // whole.
    const Case cases[] = {
        {"nothing: run", {}, CommandLineAction::Run, ""},
        {"--help", {"--help"}, CommandLineAction::ShowHelp, ""},
        {"-h", {"-h"}, CommandLineAction::ShowHelp, ""},
        {"--version", {"--version"}, CommandLineAction::ShowVersion, ""},
        {"the first of the two decides", {"--version", "--help"}, CommandLineAction::ShowVersion, ""},
        {"Qt's options with their values", {"-platform", "offscreen", "-display", ":3", "-reverse"},
         CommandLineAction::Run, ""},
        {"Qt takes two dashes too", {"--platform", "xcb", "--style=Fusion", "-stylesheet=a.qss"}, CommandLineAction::Run, ""},
        {"a value is never read as an option", {"-qwindowtitle", "--help", "-name", "--bogus"}, CommandLineAction::Run, ""},
        {"our option after Qt's", {"-platform", "offscreen", "--version"}, CommandLineAction::ShowVersion, ""},
        {"an unknown option", {"--bogus"}, CommandLineAction::Refuse, "horaweld: unknown option '--bogus'"},
        {"an unknown option before --help", {"-x", "--help"}, CommandLineAction::Refuse, "horaweld: unknown option '-x'"},
        {"a name that only begins like Qt's", {"-platformx", "y"}, CommandLineAction::Refuse,
         "horaweld: unknown option '-platformx'"},
        {"= only where Qt reads it", {"-platform=xcb"}, CommandLineAction::Refuse,
         "horaweld: unknown option '-platform=xcb'"},
        {"our options take no value", {"--help=yes"}, CommandLineAction::Refuse, "horaweld: unknown option '--help=yes'"},
        {"a Qt option without its value", {"-display"}, CommandLineAction::Refuse,
         "horaweld: option '-display' needs a value"},
        {"a file name", {"Horaweld.ini"}, CommandLineAction::Refuse, "horaweld: unexpected argument 'Horaweld.ini'"},
        {"a lone dash", {"-"}, CommandLineAction::Refuse, "horaweld: unexpected argument '-'"},
        {"the end of options, then nothing", {"--"}, CommandLineAction::Refuse, "horaweld: unexpected argument '--'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLineRequest request = ReadCommandLine(c.arguments);
        EXPECT_EQ(request.action, c.action);
        // The message is compared on every row, not just on the refused ones. It has to match to
        // the letter, with the program's name in front and the offending argument in quotes.
        EXPECT_EQ(request.error, QString::fromUtf8(c.error));
    }
}

// --no-click-through only ever comes with a run: a help or a version printed instead stores nothing.
TEST(CommandLine, NoClickThroughComesOnlyWithARun) {
    // The flag and the action are checked together because the flag may already have been read
    // when a later argument changes the action.
    struct Case {
        const char* what;
        QStringList arguments;
        CommandLineAction action;
        bool noClickThrough;
    };
    // "--no-click-through --help" and "--no-click-through x" both meet the flag first, yet the
    // finished request must not carry it. After "-name" the same word is merely that option's
    // value, so the program runs without the flag. Unlike Qt's options, this one is not accepted
    // with a single dash.
    const Case cases[] = {
        {"alone", {"--no-click-through"}, CommandLineAction::Run, true},
        {"among Qt's options", {"-platform", "xcb", "--no-click-through", "-reverse"}, CommandLineAction::Run, true},
        {"twice", {"--no-click-through", "--no-click-through"}, CommandLineAction::Run, true},
        {"not given", {"-platform", "xcb"}, CommandLineAction::Run, false},
        {"before --help", {"--no-click-through", "--help"}, CommandLineAction::ShowHelp, false},
        {"after --version", {"--version", "--no-click-through"}, CommandLineAction::ShowVersion, false},
        {"with a value", {"--no-click-through=1"}, CommandLineAction::Refuse, false},
        {"with one dash", {"-no-click-through"}, CommandLineAction::Refuse, false},
        {"as a Qt option's value", {"-name", "--no-click-through"}, CommandLineAction::Run, false},
        {"before a wrong argument", {"--no-click-through", "x"}, CommandLineAction::Refuse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandLineRequest request = ReadCommandLine(c.arguments);
        EXPECT_EQ(request.action, c.action);
        EXPECT_EQ(request.noClickThrough, c.noClickThrough);
    }
    EXPECT_TRUE(UsageLine().contains("[--no-click-through]"));
}

// The location is filled in by hand, so the test depends on neither the user's home folder nor an
// installed settings file.
TEST(CommandLine, HelpNamesTheSettingsFileInUseAndVersionIsTheVersionWindowsCaption) {
    settings::SettingsLocation location;
    location.place = settings::SettingsPlace::UserConfig;
    // The folder ends with a slash because the file name is put straight after it; deliveredFile
    // below is a complete path instead.
    location.folder = "/home/someone/.config/horaweld/";
    location.deliveredFile = "/usr/share/horaweld/Horaweld.ini";
    const QString help = UsageText(location);
    EXPECT_TRUE(help.startsWith(UsageLine()));
    // The newline is part of the expected text, so nothing may follow the path on its line.
    EXPECT_TRUE(help.contains("Settings file: /home/someone/.config/horaweld/Horaweld.ini\n"));
    EXPECT_TRUE(help.contains("/usr/share/horaweld/Horaweld.ini"));
    // "-platform" stands in for Qt's own options, which the help has to mention beside ours.
    for (const char* option : {"--help", "--version", "--no-click-through", "-platform"}) {
        EXPECT_TRUE(help.contains(option)) << option;
    }

    // The same location is used again with another place and folder; deliveredFile keeps its value
    // from above.
    location.place = settings::SettingsPlace::BesideProgram;
    location.folder = "/opt/clock/";
    // The remark on the place must follow directly on the next line, indented by two blanks.
    EXPECT_TRUE(UsageText(location).contains("Settings file: /opt/clock/Horaweld.ini\n  (beside the program"));

    // This is the exact caption, so it has to be changed here whenever the program's version
    // changes.
    EXPECT_EQ(VersionText(), "Horaweld Ver1.21.00");
}

// What a start would say on stderr, the help says too: why the run would be read only, and what was skipped.
TEST(CommandLine, HelpSaysWhyAStartWouldWriteNothing) {
    // The first row needs a folder that really holds a Horaweld.ini. The rows with /dev/null/ need
    // the opposite, and a path below a device file can never hold one.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString delivered = dir.path() + "/";
    // The file stays empty: it only has to exist for the help to name it.
    QFile file(delivered + "Horaweld.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* what;
        settings::SettingsPlace place;
        QString folder;
        const char* problem;
        // A part of the help, not the whole of it, but one that may run over several lines and so
        // also fixes their order.
        QString expected;
    };
    // The problem text holds one message to a line, each beginning with "horaweld: ", and the help
    // drops that prefix. In a read-only run the last line is the reason given in brackets and a
    // line before it becomes a "Note:". In the user's own place there is no such reason, so the
    // single line is a note. Where the expected text ends in "A Horaweld.ini", nothing may come
    // between these lines and the next paragraph. The doubled backslash makes \xFF four visible
    // characters, not a byte.
    const Case cases[] = {
        {"read only, with the delivered file", settings::SettingsPlace::ReadOnly, delivered,
         "horaweld: the settings folder /h/.config/horaweld cannot be used (Not a directory); running with ...",
         "Settings file: " + delivered + "Horaweld.ini\n  (read only for this run: the settings folder "
         "/h/.config/horaweld cannot be used (Not a directory); running with ...)\nA Horaweld.ini"},
        {"read only, without any file", settings::SettingsPlace::ReadOnly, "/dev/null/",
         "horaweld: HOME (/x/\\xFFh) is not UTF-8 text; running with the built-in settings",
         "Settings file: none, the built-in settings\n  (read only for this run: HOME (/x/\\xFFh) is not UTF-8 text; "
         "running with the built-in settings)\n"},
        {"a folder skipped, then read only", settings::SettingsPlace::ReadOnly, "/dev/null/",
         "horaweld: XDG_DATA_DIRS names ... skipped: /\\xFF\nhoraweld: no home folder is known; running with ...",
         "  (read only for this run: no home folder is known; running with ...)\n"
         "  Note: XDG_DATA_DIRS names ... skipped: /\\xFF\nA Horaweld.ini"},
        {"a folder skipped, the user's own file", settings::SettingsPlace::UserConfig, "/h/.config/horaweld/",
         "horaweld: XDG_DATA_DIRS names ... skipped: /\\xFF",
         "Settings file: /h/.config/horaweld/Horaweld.ini\n  (your own; made at the first change)\n"
         "  Note: XDG_DATA_DIRS names ... skipped: /\\xFF\nA Horaweld.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings::SettingsLocation location;
        location.place = c.place;
        location.folder = c.folder;
        location.problem = QString::fromUtf8(c.problem);
        const QString help = UsageText(location);
        // The whole help is printed on failure, since contains() alone would report no more than
        // false.
        EXPECT_TRUE(help.contains(c.expected)) << help.toStdString();
    }
}

}  // namespace
