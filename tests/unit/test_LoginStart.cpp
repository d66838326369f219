// The autostart entry: where it goes, which entry it is, switching it on and off, and the Exec line of an entry
// written for a copy of the program anywhere.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "platform/desktop/LoginStart.h"
#include "support/FileBytes.h"
#include "support/ScopedVariable.h"

// GoogleTest finds this printer through the namespace of its argument. QString is in the global
// one, so the function has to stay outside the unnamed namespace below for failure messages to
// show the text.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Has an Icon line and no TryExec, unlike the entry the program generates, so a test can tell a
// copied launcher from a written one. The raw bytes in the last line would show up any re-encoding
// during the copy.
const QByteArray kInstalledEntry =
    "[Desktop Entry]\nType=Application\nName=Horaweld\nExec=horaweld\nIcon=io.github.horaweld.horaweld\n"
    "Name[ja]=\xe6\x99\x82\xe8\xa8\x88\n";

// Builds a small tree in a temporary folder for each test: the program under bin and room for an
// installed launcher under share. The config folder isn't made here, so that a test can leave its
// creation to the code, prepare it, or put a file in its place.
class LoginStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-built tree.
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(root + "bin"));
        ASSERT_TRUE(QDir().mkpath(root + "share/applications"));
        writeFileBytes(program(), "#!/bin/sh\n");
        // The program must be executable for a bare name to be found along PATH. Its content
        // doesn't matter, as the tests never start it.
        ASSERT_TRUE(QFile::setPermissions(program(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    QString program() const { return root + "bin/horaweld"; }
    QString installedEntry() const { return root + "share/applications/io.github.horaweld.horaweld.desktop"; }
    QString autostartEntry() const { return root + "config/autostart/io.github.horaweld.horaweld.desktop"; }

    // Gives the lookup its environment and user as data, so the result doesn't depend on the
    // account that runs the tests. A test changes its own copy to try a missing variable or
    // another user.
    platform::LocationInputs inputs() const {
        platform::LocationInputs in;
        in.environment.insert("HOME", root + "home");
        in.environment.insert("XDG_CONFIG_HOME", root + "config");
        in.environment.insert("XDG_DATA_DIRS", root + "share");
        // The relative entry comes first on purpose: the search has to get past it and still find
        // the program in bin.
        in.environment.insert("PATH", "relative:" + root + "bin");
        in.programFolder = root + "bin/";
        in.uid = ::geteuid();
        return in;
    }

    // Removes the whole tree when the fixture is destroyed.
    QTemporaryDir dir;
    // Ends in a slash, so paths are made by appending to it directly.
    QString root;
};

TEST_F(LoginStartTest, EntryGoesIntoTheAutostartFolderOfTheConfigurationFolder) {
    EXPECT_EQ(platform::DesktopId(), "io.github.horaweld.horaweld");
    // The changes to this copy add up: first the configuration folder becomes relative, which
    // leads to .config under HOME, then both variables go and no entry path is left.
    platform::LocationInputs in = inputs();
    EXPECT_EQ(platform::LoginStartFor(in, program()).entryFile, autostartEntry());
    in.environment.insert("XDG_CONFIG_HOME", "config");
    EXPECT_EQ(platform::LoginStartFor(in, program()).entryFile,
              root + "home/.config/autostart/io.github.horaweld.horaweld.desktop")
        << "a relative XDG_CONFIG_HOME is ignored";
    in.environment.remove("XDG_CONFIG_HOME");
    in.environment.remove("HOME");
    EXPECT_EQ(platform::LoginStartFor(in, program()).entryFile, QString());
    // With an empty entry path, switching on reports false, so a caller sees that it had no
    // effect.
    EXPECT_FALSE(platform::SetLoginStart(platform::LoginStartFor(in, program()), true)) << "nowhere to write it";
}

// The installed launcher is copied only when it starts this very program.
TEST_F(LoginStartTest, InstalledLauncherIsUsedOnlyWhenItStartsThisProgram) {
    ASSERT_TRUE(QDir().mkpath(root + "elsewhere"));
    writeFileBytes(root + "elsewhere/horaweld", "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(root + "elsewhere/horaweld", QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::link(program(), root + "bin/clock-link"));
    struct Case {
        const char* what;
        QByteArray exec;
        // Whether the launcher is taken, which shows as a filled installedEntry; otherwise that
        // path is empty.
        bool used;
    };
    // What counts is which file the command leads to, not its name or content: the other copy has
    // the same name and bytes and is refused, while a link with another name is accepted.
    // Arguments after the program don't matter.
    const Case cases[] = {
        {"a name found along PATH", "horaweld", true},
        {"the absolute path", QFile::encodeName(program()), true},
        {"a link to the program", QFile::encodeName(root + "bin/clock-link") + " --flag", true},
        {"quoted", "\"" + QFile::encodeName(program()) + "\"", true},
        {"another copy", QFile::encodeName(root + "elsewhere/horaweld"), false},
        {"a name not along PATH", "some-other-clock", false},
        {"a relative path", "bin/horaweld", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray entry = kInstalledEntry;
        entry.replace("Exec=horaweld", "Exec=" + c.exec);
        writeFileBytes(installedEntry(), entry);
        EXPECT_EQ(platform::LoginStartFor(inputs(), program()).installedEntry, c.used ? installedEntry() : QString());
    }
}

TEST_F(LoginStartTest, SwitchingOnCopiesTheInstalledLauncherOrWritesOneAndOffRemovesIt) {
    writeFileBytes(installedEntry(), kInstalledEntry);
    // Taken after the launcher is written, because the lookup records its path at this moment. The
    // on or off state isn't stored in it: LoginStartOn gives different answers below for the same
    // constant object.
    const platform::LoginStart start = platform::LoginStartFor(inputs(), program());
    EXPECT_FALSE(platform::LoginStartOn(start));
    EXPECT_TRUE(platform::SetLoginStart(start, true));
    EXPECT_TRUE(platform::LoginStartOn(start));
    EXPECT_EQ(readFileBytes(autostartEntry()), kInstalledEntry) << "byte for byte";
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(root + "config/autostart").constData(), &info), 0);
    // The folder didn't exist before, so this is the mode the code itself creates it with: access
    // for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The return value is the state afterwards, not success: false here means that the entry is
    // off, as was asked.
    EXPECT_FALSE(platform::SetLoginStart(start, false));
    EXPECT_FALSE(QFileInfo::exists(autostartEntry()));
    EXPECT_FALSE(platform::SetLoginStart(start, false)) << "off twice is still off";

    // A copy that is not the installed program gets an entry of its own.
    const QString copy = root + "bin/horaweld copy";
    writeFileBytes(copy, "#!/bin/sh\n");
    // The installed launcher is still there but starts bin/horaweld, not this copy, so the entry
    // has to be generated. The blank in the name also makes the Exec line need its quotes.
    const platform::LoginStart other = platform::LoginStartFor(inputs(), copy);
    EXPECT_TRUE(platform::SetLoginStart(other, true));
    EXPECT_EQ(readFileBytes(autostartEntry()), platform::GeneratedEntry(copy));
    EXPECT_TRUE(readFileBytes(autostartEntry()).contains("\nExec=\"" + QFile::encodeName(copy) + "\"\n"));
}

TEST_F(LoginStartTest, HiddenEntryMeansOffAndSwitchingOnReplacesIt) {
    const platform::LoginStart start = platform::LoginStartFor(inputs(), program());
    ASSERT_TRUE(QDir().mkpath(root + "config/autostart"));
    struct Case {
        const char* what;
        QByteArray entry;
        bool on;
    };
    // Only a Hidden=true in the main group switches the entry off; the same line in an action's
    // group has no effect. The program named by Exec plays no part, as x and an old path both
    // count as on.
    const Case cases[] = {
        {"Hidden=true", "[Desktop Entry]\nType=Application\nExec=x\nHidden=true\n", false},
        {"Hidden = true with blanks", "[Desktop Entry]\nHidden = true\n", false},
        {"Hidden=false", "[Desktop Entry]\nType=Application\nExec=x\nHidden=false\n", true},
        {"Hidden=true in another group", "[Desktop Entry]\nExec=x\n[Desktop Action a]\nHidden=true\n", true},
        {"the entry an older copy wrote, with no TryExec",
         "[Desktop Entry]\nType=Application\nName=Horaweld\nComment=The game time of Tessary beside the real time, "
         "and the moongate timetable\nExec=/opt/old/horaweld\nTerminal=false\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(autostartEntry(), c.entry);
        EXPECT_EQ(platform::LoginStartOn(start), c.on);
    }
    // The loop ends with an entry that is on, so the hidden one is put back first. No launcher is
    // installed in this test, which is why the replacement is the generated entry.
    writeFileBytes(autostartEntry(), cases[0].entry);
    EXPECT_TRUE(platform::SetLoginStart(start, true));
    EXPECT_EQ(readFileBytes(autostartEntry()), platform::GeneratedEntry(program()));
}

TEST_F(LoginStartTest, UnwritableAutostartFolderLeavesItOff) {
    // A plain file where the folder belongs stops its creation for root as well, which a folder
    // without write permission would not.
    writeFileBytes(root + "config", "a file where the folder should be");
    const platform::LoginStart start = platform::LoginStartFor(inputs(), program());
    EXPECT_FALSE(platform::SetLoginStart(start, true));
    EXPECT_EQ(readFileBytes(root + "config"), "a file where the folder should be");
}

// Root with the HOME of another user (sudo keeps it): the autostart folder is that user's, so root neither writes
// an entry into it nor removes the user's own, whether the folder is there yet or not. A folder others can write is
// refused as well, like a settings folder. As root the folders are given to "nobody"; otherwise the test's own
// folders stand for another user's and the entry is asked for as root.
TEST_F(LoginStartTest, AutostartFolderOfAnotherUserOrThatOthersCanWriteIsLeftAlone) {
    const bool asRoot = ::geteuid() == 0;
    const uid_t someone = asRoot ? 65534 : ::geteuid();
    const QByteArray own = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/usr/bin/true\n";
    const QByteArray hidden = own + "Hidden=true\n";
    struct Case {
        const char* what;
        bool autostartFolder;
        // No value means that no entry file exists, which differs from a file that is there but
        // hidden.
        std::optional<QByteArray> entry;
        bool anotherUsers;
        // Applies to the autostart folder alone, and is unused where that folder isn't made.
        mode_t mode;
    };
    const Case cases[] = {
        {"another user's configuration folder without autostart", false, std::nullopt, true, 0755},
        {"another user's empty autostart folder", true, std::nullopt, true, 0755},
        {"another user's own entry", true, own, true, 0755},
        {"another user's entry switched off", true, hidden, true, 0755},
        {"an autostart folder every user can write", true, own, false, 0777},
        {"an autostart folder its group can write", true, std::nullopt, false, 0775},
    };
    const QString config = root + "config";
    const QString autostart = config + "/autostart";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, including its owner and mode, before the next tree
        // is built.
        ASSERT_TRUE(QDir(config).removeRecursively() || !QFileInfo::exists(config));
        ASSERT_TRUE(QDir().mkpath(c.autostartFolder ? autostart : config));
        if (c.entry) writeFileBytes(autostartEntry(), *c.entry);
        const uid_t owner = c.anotherUsers ? someone : ::geteuid();
        // Ownership is handed over after the files are written. Paths that this case doesn't have
        // are skipped.
        for (const QString& path : {config, autostart, autostartEntry()}) {
            if (QFileInfo::exists(path)) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0);
            }
        }
        if (c.autostartFolder) {
            // Set explicitly, because the umask may take the group's and others' write permission
            // away when the folder is made.
            ASSERT_EQ(::chmod(QFile::encodeName(autostart).constData(), c.mode), 0);
        }
        platform::LocationInputs in = inputs();
        if (c.anotherUsers) in.uid = 0;
        const platform::LoginStart start = platform::LoginStartFor(in, program());
        const bool on = platform::LoginStartOn(start);
        // An optional without a value equals no entry, so on is expected just for the visible one.
        // That includes the folder everyone can write: the state is still read there, and only
        // changes are refused.
        EXPECT_EQ(on, c.entry == own);
        // Both calls have to return the state found before. Switching off therefore still reports
        // true where the user's entry is on, and a caller should show the returned state, not the
        // requested one.
        EXPECT_EQ(platform::SetLoginStart(start, true), on) << "switching on changes nothing";
        EXPECT_EQ(platform::SetLoginStart(start, false), on) << "switching off changes nothing";
        EXPECT_EQ(QFileInfo::exists(autostart), c.autostartFolder);
        if (c.autostartFolder) {
            // Hidden names are listed too, so a temporary file left by a refused write would be
            // noticed.
            EXPECT_EQ(QDir(autostart).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      c.entry ? QStringList{"io.github.horaweld.horaweld.desktop"} : QStringList{});
        }
        if (c.entry) {
            EXPECT_EQ(readFileBytes(autostartEntry()), *c.entry);
            // Content alone wouldn't show that the file had been replaced by an identical one
            // belonging to root; the owner does.
            EXPECT_EQ(QFileInfo(autostartEntry()).ownerId(), owner);
        }
    }
}

// The desktop looks a bare Exec name up along PATH byte for byte: a PATH entry that is no text could hold another
// program of that name before this one, so the installed launcher is not taken for this program's.
TEST_F(LoginStartTest, PathEntryThatIsNoTextKeepsTheInstalledLauncherOut) {
    writeFileBytes(installedEntry(), kInstalledEntry);
    // The byte 0xff can't occur in UTF-8, so this path has no faithful QString form. That is why
    // the folder and file are made with system calls instead of Qt's file classes.
    const QByteArray other = QFile::encodeName(root) + '\xff' + "bin";
    ASSERT_EQ(::mkdir(other.constData(), 0700), 0);
    const QByteArray otherProgram = other + "/horaweld";
    // Executable like the real program, so a byte-for-byte search along PATH would really stop at
    // it.
    const int fd = ::open(otherProgram.constData(), O_WRONLY | O_CREAT | O_EXCL, 0700);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "#!/bin/sh\n", 10), 10);
    ::close(fd);
    // This test goes through ThisProcess, which reads the real environment, so the variables are
    // set in the process and not in a LocationInputs.
    const ScopedVariable home("HOME", QFile::encodeName(root + "home"));
    const ScopedVariable configHome("XDG_CONFIG_HOME", QFile::encodeName(root + "config"));
    const ScopedVariable dataDirs("XDG_DATA_DIRS", QFile::encodeName(root + "share"));
    struct Case {
        const char* what;
        QByteArray path;
        bool used;
    };
    // Order decides. With bin first, the name is found before the odd entry is reached; with the
    // odd entry first, it can't be known whether another program would win, so the launcher is
    // refused.
    const Case cases[] = {
        {"this program first", QFile::encodeName(root + "bin") + ":" + other, true},
        {"an entry that is no text first", other + ":" + QFile::encodeName(root + "bin"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable path("PATH", c.path);
        // Read inside the loop, after PATH is set, because it takes the environment as it is at
        // the call.
        const platform::LocationInputs in = platform::ThisProcess(root + "bin/");
        EXPECT_EQ(platform::LoginStartFor(in, program()).installedEntry, c.used ? installedEntry() : QString());
    }
}

// The entry written for a copy: its names in Japanese too, and a TryExec naming the program the Exec line starts,
// so that a login after the program has gone starts nothing. The validator of desktop entries accepts it.
TEST(LoginStartExec, WrittenEntryNamesItselfInJapaneseAndTriesItsProgramFirst) {
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test instead of skipping it, so the check can't drop out
    // unnoticed.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/setup-debian.sh test installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* program;
        const char* tryExec;  // as written in the entry
    };
    // TryExec is a plain string value: just the backslash is doubled, while blanks, quotes and
    // percent signs stay as they are. Exec is a command line with its own quoting, so it is built
    // by ExecWord.
    const Case cases[] = {
        {"/usr/bin/horaweld", "/usr/bin/horaweld"},
        {"/home/u/my clock/時計 100%/horaweld", "/home/u/my clock/時計 100%/horaweld"},
        {"/a \"b\" $c/h", "/a \"b\" $c/h"},
        {"/a\\b/h", "/a\\\\b/h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = QString::fromUtf8(c.program);
        const QByteArray entry = platform::GeneratedEntry(program);
        QList<QByteArray> lines = entry.split('\n');
        // Splitting text that ends in a line break yields an empty last part. Taking it off here
        // lets the rest be compared line by line, order included.
        ASSERT_EQ(lines.takeLast(), QByteArray()) << "ends with a line break";
        const QList<QByteArray> want = {
            "[Desktop Entry]",
            "Type=Application",
            "Name=Horaweld",
            "Name[ja]=Horaweld",
            "GenericName=Game clock",
            "GenericName[ja]=ゲーム時計",
            "Comment=The game time of Tessary beside the real time, and the moongate timetable",
            "Comment[ja]=現実の時刻の横にテッサリーのゲーム時刻を表示し、ムーンゲート表も開けます",
            "TryExec=" + QByteArray(c.tryExec),
            "Exec=" + platform::ExecWord(program).toUtf8(),
            "Terminal=false",
        };
        EXPECT_EQ(lines, want);
        const QString file = dir.filePath(QStringLiteral("io.github.horaweld.horaweld.desktop"));
        writeFileBytes(file, entry);
        QProcess validate;
        validate.start(validator, {file});
        ASSERT_TRUE(validate.waitForFinished(30000));
        // The message is built only on failure. Reading the output empties it, so on success it is
        // still there for the next check.
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
        EXPECT_EQ(validate.readAllStandardOutput(), QByteArray()) << "no hint either";
    }
}

// Quoted as the desktop entry rules say, then with every backslash doubled as in any string value.
TEST(LoginStartExec, ProgramPathsBecomeOneExecWord) {
    struct Case {
        const char* what;
        const char* program;
        const char* word;
    };
    // Two steps add up. A double quote gains a backslash from the quoting, and doubling makes that
    // two; a backslash becomes two and then four. The percent sign is doubled without quotes, and
    // a single quote needs quotes around the word but no backslash.
    const Case cases[] = {
        {"plain", "/usr/bin/horaweld", "/usr/bin/horaweld"},
        {"Japanese text needs no quotes", "/home/u/時計/horaweld", "/home/u/時計/horaweld"},
        {"a blank", "/home/u/my clock/horaweld", "\"/home/u/my clock/horaweld\""},
        {"a percent sign is doubled", "/home/u/100%/horaweld", "/home/u/100%%/horaweld"},
        {"quote, dollar, backtick", "/a \"b\" $c `d`/h", "\"/a \\\\\"b\\\\\" \\\\$c \\\\`d\\\\`/h\""},
        {"a backslash", "/a\\b/h", "\"/a\\\\\\\\b/h\""},
        {"a single quote", "/it's/h", "\"/it's/h\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::ExecWord(QString::fromUtf8(c.program)), QString::fromUtf8(c.word));
    }
}

}  // namespace
