// Which settings file the program uses, its first copy, the runs that write nothing, and a file deleted while the
// program runs. Every home, program folder and data folder is a temporary folder; the user is given, not taken.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>

#include "settings/SettingsLocation.h"
#include "settings/clsIniFile.h"
#include "support/FileBytes.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedVariable.h"

// Lets a failed comparison print a QString as readable text. GoogleTest finds it by
// argument-dependent lookup, so it has to stay in the global namespace beside QString; inside the
// unnamed namespace below it would not be found.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using settings::SettingsLocation;
using settings::SettingsPlace;

// The CRLF line ends and the non-ASCII bytes make a copy that passes through a text conversion
// show up in the byte comparisons. Tests derive their expected bytes by replacing "Adjust=0", and
// replace() changes every occurrence, so that text must stay in here exactly once.
const QByteArray kDelivered = "[Setting]\r\nAdjust=0\r\n[MoonGate]\r\nGate01=\xe3\x83\x86\xe3\x82\xa3\xe3\x83\xab\r\n"
                              "Gate02=Dunbarton\r\n";

// Follows links, and keeps the set-id and sticky bits along with the permissions. A path that
// cannot be examined gives 0, the same as a file with no permissions at all.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Uses chmod because, unlike the mode given to mkdir, it is not cut down by the umask. A failed
// ASSERT here leaves only this helper: the failure is recorded, but the calling test goes on.
void setMode(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// lstat looks at the link itself, so a link whose target is missing still counts as one.
bool isLink(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// What one folder holds, names only, as the file system has them.
QList<QByteArray> rawEntries(const QByteArray& folder) {
    // Works on bytes from opendir to the result, so names that are not valid UTF-8 come back
    // unchanged, which a QString could not promise.
    QList<QByteArray> names;
    // A folder that cannot be opened gives an empty list, just like an empty folder.
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names << name;
        }
        ::closedir(dir);
    }
    // readdir promises no order, and the lists are compared whole.
    std::sort(names.begin(), names.end());
    return names;
}

// What one folder holds, names only.
QStringList entries(const QString& folder) {
    // Hidden and System are needed to see dot files and broken links, which QDir otherwise leaves
    // out; a leftover temporary file could be either. A missing folder also gives an empty list,
    // so an empty result does not prove that the folder exists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// One start for the comparison of checking with starting: arrange prepares the folders and may
// change the inputs, writable is the expected answer, and asOrdinaryUser asks for the check and
// the start to run without root's powers.
struct CheckCase {
    const char* what;
    std::function<void(platform::LocationInputs&)> arrange;
    bool writable;
    bool asOrdinaryUser = false;
};
// Gives each test its own tree with an empty bin and home and one delivered file under share. The
// usual path is inputs(), then started(), then settings::useSettingsLocation, after which
// setAdjust writes under the rules of that location. That last setting outlives the fixture
// object, so TearDown clears it.
class SettingsLocationTest : public ::testing::Test {
  protected:
    // The cases of the --help test (below it); the arrangements hold the fixture, so they last as long as it.
    std::vector<CheckCase> checkCases(uid_t someone);

    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-built tree.
        ASSERT_TRUE(dir.isValid());
        // root ends in a slash, so paths are made by plain appending: root + "bin". dir.path() has
        // none, which the decision test relies on when it appends "/config".
        root = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(root + "bin"));
        ASSERT_TRUE(QDir().mkpath(root + "home"));
        ASSERT_TRUE(QDir().mkpath(root + "share/horaweld"));
        writeFileBytes(deliveredFile(), kDelivered);
    }
    // Runs after a failed or skipped test body too, so a location set there does not carry over
    // into the next test of the same process.
    void TearDown() override { settings::useSettingsLocation({}); }

    QString deliveredFile() const { return root + "share/horaweld/Horaweld.ini"; }

    // A process of this user with a home, the temporary data folder and the program in bin/.
    platform::LocationInputs inputs() const {
        // XDG_CONFIG_HOME is left out, so unless a test adds it the settings folder is
        // home/.config/horaweld below root.
        platform::LocationInputs in;
        in.environment.insert("HOME", root + "home");
        in.environment.insert("XDG_DATA_DIRS", root + "share");
        in.programFolder = root + "bin/";
        in.uid = ::geteuid();
        // Differs from HOME and is not created by SetUp, so a result below "account" can only come
        // from the fallback to the account's home.
        in.accountHome = root + "account";
        return in;
    }

    // Decided and prepared, as a start-up does it.
    SettingsLocation started(const platform::LocationInputs& in) const {
        // Deciding only picks a location; preparing makes the folder and the first copy. The same
        // uid goes to both, as preparing judges the ownership of folders by it.
        return settings::prepareSettingsLocation(settings::decideSettingsLocation(in), in.uid);
    }

    // "none" is the default handed to GetString, so it shows that no value was found. The
    // delivered file says 0, which keeps the two apart.
    static QString adjustIn(const QString& file) {
        clsIniFile ini;
        ini.FileName(file);
        ini.Section("Setting");
        return ini.GetString("Adjust", "none");
    }
    // Uses a new clsIniFile for each write, so no object state carries over between calls. The
    // answer depends on the location last given to settings::useSettingsLocation: the same call
    // gives false once a read-only location is in use.
    static bool setAdjust(const QString& file, const QString& value) {
        clsIniFile ini;
        ini.FileName(file);
        ini.Section("Setting");
        return ini.SetString("Adjust", value);
    }

    // Removes the whole tree when the fixture is destroyed, so tests that take permissions away
    // from a folder give them back first.
    QTemporaryDir dir;
    QString root;
};

TEST_F(SettingsLocationTest, DecisionFollowsTheFileBesideTheProgramThenTheXdgVariables) {
    struct Case {
        const char* what;
        bool fileBesideProgram;
        // XDG_CONFIG_HOME and HOME: "/x" stands for x in the temporary folder, anything else is taken as it is.
        std::optional<const char*> configHome;
        std::optional<const char*> home;
        const char* expectedFolder;             // below root
    };
    const Case cases[] = {
        {"a file beside the program wins over every variable", true, "/config", "/home", "bin/"},
        {"XDG_CONFIG_HOME set", false, "/config", "/home", "config/horaweld/"},
        {"XDG_CONFIG_HOME unset: ~/.config", false, std::nullopt, "/home", "home/.config/horaweld/"},
        {"XDG_CONFIG_HOME empty: ~/.config", false, "", "/home", "home/.config/horaweld/"},
        {"XDG_CONFIG_HOME relative is ignored: ~/.config", false, "relative/config", "/home", "home/.config/horaweld/"},
        {"HOME unset: the account's home", false, std::nullopt, std::nullopt, "account/.config/horaweld/"},
        {"HOME relative: the account's home", false, std::nullopt, "home", "account/.config/horaweld/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one tree, and the first leaves a file beside the program that would win
        // in all the later ones.
        QFile::remove(root + "bin/Horaweld.ini");
        if (c.fileBesideProgram) writeFileBytes(root + "bin/Horaweld.ini", "[Setting]\r\n");
        platform::LocationInputs in = inputs();
        // inputs() has already set HOME; without this the cases for an unset HOME would still find
        // it.
        in.environment.remove("HOME");
        // No value leaves the variable unset, while "" sets it to an empty text; both have their
        // own case. A leading slash is put under the temporary folder, so "/config" becomes
        // dir.path() + "/config", and "relative/config" goes in unchanged to be ignored.
        const auto set = [&](const char* name, std::optional<const char*> given) {
            if (!given) return;
            const QString value = QString::fromUtf8(*given);
            in.environment.insert(name, value.startsWith('/') ? dir.path() + value : value);
        };
        set("XDG_CONFIG_HOME", c.configHome);
        set("HOME", c.home);
        const SettingsLocation location = settings::decideSettingsLocation(in);
        EXPECT_EQ(location.folder, root + c.expectedFolder);
        EXPECT_EQ(location.file(), root + c.expectedFolder + "Horaweld.ini");
        EXPECT_EQ(location.place, c.fileBesideProgram ? SettingsPlace::BesideProgram : SettingsPlace::UserConfig);
        EXPECT_TRUE(location.problem.isEmpty());
    }
    // Only deciding has run so far, so config, account and home/.config must not have appeared,
    // although the results named them.
    EXPECT_EQ(entries(root), (QStringList{"bin", "home", "share"})) << "deciding makes no folder";
    EXPECT_EQ(entries(root + "bin"), QStringList{}) << "deciding writes nothing beside the program";
}

TEST_F(SettingsLocationTest, DeliveredFileIsTheFirstUnderTheAbsoluteDataFolders) {
    ASSERT_TRUE(QDir().mkpath(root + "second/horaweld"));
    writeFileBytes(root + "second/horaweld/Horaweld.ini", "[Setting]\r\n");
    // A folder that carries the file's name: a test for mere existence would accept it.
    ASSERT_TRUE(QDir().mkpath(root + "folder-only/horaweld/Horaweld.ini"));
    struct Case {
        const char* what;
        QString dataDirs;
        QString expected;
    };
    // In the first case "none" holds nothing, so share answers before second is reached. "second/"
    // with its slash must give the same path as without, with no doubled slash. In the third case
    // "share" is relative and the entry after it is empty, so only second is left.
    const Case cases[] = {
        {"the first folder that has one", root + "none:" + root + "share:" + root + "second", deliveredFile()},
        {"order decides", root + "second/:" + root + "share", root + "second/horaweld/Horaweld.ini"},
        {"relative and empty entries are skipped", "share::" + root + "second", root + "second/horaweld/Horaweld.ini"},
        {"a folder of that name is no file", root + "folder-only", QString()},
        {"none anywhere", root + "none", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Environment environment;
        environment.insert("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(settings::findDeliveredFile(environment), c.expected);
    }
    // An unset variable and an empty one both give the two standard folders, each ending in a
    // slash.
    EXPECT_EQ(platform::DataDirs(platform::Environment()), (QStringList{"/usr/local/share/", "/usr/share/"}));
    platform::Environment empty;
    empty.insert("XDG_DATA_DIRS", "");
    EXPECT_EQ(platform::DataDirs(empty), (QStringList{"/usr/local/share/", "/usr/share/"}));
}

TEST_F(SettingsLocationTest, FirstStartCopiesTheDeliveredFileIntoAPrivateFolderAndLaterStartsKeepTheUsersFile) {
    const SettingsLocation location = started(inputs());
    const QString folder = root + "home/.config/horaweld/";
    ASSERT_EQ(location.place, SettingsPlace::UserConfig);
    EXPECT_TRUE(location.problem.isEmpty()) << location.problem.toStdString();
    EXPECT_EQ(location.file(), folder + "Horaweld.ini");
    EXPECT_EQ(readFileBytes(location.file()), kDelivered) << "byte for byte";
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(root + "home/.config"), 0700u) << "a missing ~/.config is made private too";
    EXPECT_EQ(entries(folder), QStringList{"Horaweld.ini"}) << "no temporary file is left";
    EXPECT_EQ(entries(root + "bin"), QStringList{});

    // The added line makes the user's file differ from the delivered one, so a second copy at the
    // next start would be noticed.
    const QByteArray changed = kDelivered + "; the user's own note\r\n";
    writeFileBytes(location.file(), changed);
    const SettingsLocation again = started(inputs());
    EXPECT_EQ(again.file(), location.file());
    EXPECT_EQ(readFileBytes(location.file()), changed) << "an existing file is never replaced";
}

TEST_F(SettingsLocationTest, ExistingFolderKeepsItsModeAndAMissingDeliveredFileGivesTheBuiltInDefaults) {
    const QString folder = root + "home/.config/horaweld";
    ASSERT_TRUE(QDir().mkpath(folder));
    // 0750 lets the group read but not write, so the folder is accepted, and it differs from the
    // 0700 that a newly made folder gets.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    QFile::remove(deliveredFile());

    const SettingsLocation location = started(inputs());
    EXPECT_EQ(location.place, SettingsPlace::UserConfig);
    EXPECT_TRUE(location.deliveredFile.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(location.file())) << "nothing to copy: no file until the first change";
    EXPECT_EQ(modeOf(folder), 0750u) << "a folder the user made keeps the user's mode";
    EXPECT_EQ(adjustIn(location.file()), "none");

    // Up to here the file was only read. From now on writes to it follow this location, and with
    // nothing to copy the first change creates a file holding just its own section and key.
    settings::useSettingsLocation(location);
    EXPECT_TRUE(setAdjust(location.file(), "1.5"));
    EXPECT_EQ(readFileBytes(location.file()), "[Setting]\r\nAdjust=1.5\r\n");
}

// A folder that cannot be made or written: the delivered settings, read and never written, said once.
TEST_F(SettingsLocationTest, UnusableConfigFolderRunsWithTheDeliveredFileAndWritesNothing) {
    // A plain file where a folder is needed stops root as well, so these cases need no change of
    // user, unlike those built on permission bits.
    writeFileBytes(root + "a-file", "not a folder");
    ASSERT_TRUE(QDir().mkpath(root + "config"));
    writeFileBytes(root + "config/horaweld", "not a folder");
    struct Case {
        const char* what;
        QString configHome;
        bool delivered;
        QString readFrom;  // the file the run reads
    };
    const Case cases[] = {
        {"under a file: cannot be made", root + "a-file/config", true, deliveredFile()},
        {"the settings folder is a file", root + "config", true, deliveredFile()},
        {"no delivered file either: the built-in defaults", root + "a-file/config", false,
         root + "a-file/config/horaweld/Horaweld.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share the delivered file, so each one writes or removes it instead of relying
        // on the case before.
        if (c.delivered) {
            writeFileBytes(deliveredFile(), kDelivered);
        } else {
            QFile::remove(deliveredFile());
        }
        platform::LocationInputs in = inputs();
        in.environment.insert("XDG_CONFIG_HOME", c.configHome);
        const SettingsLocation location = started(in);
        EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
        EXPECT_FALSE(location.writable());
        EXPECT_TRUE(location.problem.startsWith("horaweld: ")) << location.problem.toStdString();
        EXPECT_FALSE(location.problem.contains('\n')) << "one line";
        // Both sides are cleaned first, so a doubled slash in either path does not count as a
        // difference.
        EXPECT_EQ(QDir::cleanPath(location.file()), QDir::cleanPath(c.readFrom));
        EXPECT_EQ(adjustIn(location.file()), c.delivered ? "0" : "none");

        settings::useSettingsLocation(location);
        EXPECT_FALSE(setAdjust(location.file(), "3"));
        // In the case without a delivered file this expects empty bytes, and the next line expects
        // an empty folder: the refused write must not have created the file either.
        EXPECT_EQ(readFileBytes(deliveredFile()), c.delivered ? kDelivered : QByteArray());
        EXPECT_EQ(entries(root + "share/horaweld"), c.delivered ? QStringList{"Horaweld.ini"} : QStringList{});
        EXPECT_EQ(readFileBytes(root + "a-file"), "not a folder");
        settings::useSettingsLocation({});
    }
}

// Permission bits stop nobody who runs as root, so the user becomes an ordinary one for the check.
TEST_F(SettingsLocationTest, ConfigFolderWithoutWritePermissionIsReadButNeverWritten) {
    const QString folder = root + "home/.config/horaweld";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray theirs = "[Setting]\r\nAdjust=4.5\r\n";
    writeFileBytes(folder + "/Horaweld.ini", theirs);
    // A normal run keeps its own id and already owns the tree. Under root, the home and everything
    // down to the settings file go to 65534, so that missing permission, not foreign ownership, is
    // what makes the folder unusable.
    uid_t user = ::geteuid();
    if (user == 0) {
        user = 65534;
        for (const QString& path : {root, root + "home", root + "home/.config", folder, folder + "/Horaweld.ini"}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), user, user), 0);
        }
    }
    // QTemporaryDir makes its folder for the owner only. Others need to pass through it to reach
    // the delivered file and the home once the user has changed.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // 0500 allows listing and entering but no new or replaced files, so the settings can be read
    // and not saved.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    SettingsLocation location;
    {
        // The inner block limits how long the process acts as the ordinary user; the chmod and the
        // checks after it run as the original user again.
        OrdinaryUser ordinary;
        if (!ordinary.active()) GTEST_SKIP() << "as root, and unable to become an ordinary user";
        platform::LocationInputs in = inputs();
        in.uid = user;
        location = started(in);
        settings::useSettingsLocation(location);
        EXPECT_FALSE(setAdjust(location.file(), "6"));
    }
    // Write permission comes back before the checks, and the temporary folder could not be removed
    // by an ordinary user without it. The place was decided earlier, so this does not change the
    // result.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
    EXPECT_FALSE(location.problem.isEmpty());
    EXPECT_EQ(location.file(), folder + "/Horaweld.ini") << "the user's own file is read, not the delivered one";
    EXPECT_EQ(adjustIn(location.file()), "4.5");
    EXPECT_EQ(readFileBytes(location.file()), theirs);
    EXPECT_EQ(entries(folder), QStringList{"Horaweld.ini"});
}

// Root is held to the same rules: never beside the program, never into a folder of another user.
TEST_F(SettingsLocationTest, RootUsesItsConfigFolderAndStaysOutOfOtherUsersFolders) {
    // The uid is stated as 0 whoever runs the test, so the ownership rules for root are tried in
    // an ordinary run too. Only the part that needs folders really owned by root depends on the
    // real user.
    platform::LocationInputs in = inputs();
    in.uid = 0;
    // A home that belongs to root, as /root does.
    if (::geteuid() == 0) {
        const SettingsLocation own = started(in);
        EXPECT_EQ(own.place, SettingsPlace::UserConfig);
        EXPECT_EQ(own.file(), root + "home/.config/horaweld/Horaweld.ini");
        EXPECT_EQ(readFileBytes(own.file()), kDelivered);
    }
    EXPECT_EQ(entries(root + "bin"), QStringList{}) << "the program's folder, writable for root, stays empty";

    // The home of another user (HOME kept by sudo): root neither makes folders in it nor writes in its own.
    ASSERT_TRUE(QDir().mkpath(root + "user/.config/horaweld"));
    ASSERT_TRUE(QDir().mkpath(root + "other"));
    // Has to be an id other than the 0 given in the inputs. An ordinary runner's own id already
    // is, so the chown below is needed only when the real user is root.
    const uid_t someone = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (::geteuid() == 0) {
        for (const QString& path : {root + "user", root + "user/.config", root + "user/.config/horaweld", root + "other"}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), someone, someone), 0);
        }
    }
    struct Case {
        const char* what;
        QString home;
    };
    // The first home already has a settings folder that root must not write in; the second has
    // none, and root must not create one. Both end with the delivered file, read only.
    const Case cases[] = {
        {"a settings folder of another user", root + "user"},
        {"a home of another user without one", root + "other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.environment.insert("HOME", c.home);
        const SettingsLocation location = started(in);
        EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
        EXPECT_FALSE(location.problem.isEmpty());
        EXPECT_EQ(location.file(), deliveredFile());
        settings::useSettingsLocation(location);
        EXPECT_FALSE(setAdjust(location.file(), "3"));
        settings::useSettingsLocation({});
    }
    EXPECT_EQ(entries(root + "user/.config/horaweld"), QStringList{});
    EXPECT_EQ(entries(root + "other"), QStringList{});
    EXPECT_EQ(readFileBytes(deliveredFile()), kDelivered);
}

TEST_F(SettingsLocationTest, NoHomeAtAllRunsWithTheDeliveredFile) {
    platform::LocationInputs in = inputs();
    in.environment.remove("HOME");
    // Removing HOME alone would lead to the account's home, so both sources have to go before no
    // folder can be named.
    in.accountHome.clear();
    // Preparing is not called: deciding by itself already answers read-only here, with the
    // delivered file to read and a problem to report.
    SettingsLocation location = settings::decideSettingsLocation(in);
    EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
    EXPECT_EQ(location.file(), deliveredFile());
    EXPECT_FALSE(location.problem.isEmpty());

    QFile::remove(deliveredFile());
    location = settings::decideSettingsLocation(in);
    EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
    EXPECT_EQ(adjustIn(location.file()), "none") << "the built-in defaults";
    settings::useSettingsLocation(location);
    EXPECT_FALSE(setAdjust(location.file(), "3"));
}

// A write to a settings file deleted while the program runs: the delivered file first, then the change, so the
// moongate names are still there at the next start.
TEST_F(SettingsLocationTest, WriteToADeletedFileMakesItAgainFromTheDeliveredCopy) {
    const SettingsLocation location = started(inputs());
    settings::useSettingsLocation(location);
    const QString folder = root + "home/.config/horaweld";
    // replace() works in place, so it is applied to a copy of the constant. The result differs
    // from the delivered bytes in one value only and still has both gate lines.
    const QByteArray changed = QByteArray(kDelivered).replace("Adjust=0", "Adjust=1.5");
    struct Case {
        const char* what;
        bool removeFolder;
    };
    const Case cases[] = {{"the file deleted", false}, {"its whole folder deleted", true}};
    // The first case leaves a restored file behind, and the second deletes it with its folder.
    // Both must end in the same bytes, and the folder, remade or not, must be private.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removeFolder) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else {
            ASSERT_TRUE(QFile::remove(location.file()));
        }
        EXPECT_TRUE(setAdjust(location.file(), "1.5"));
        EXPECT_EQ(readFileBytes(location.file()), changed);
        EXPECT_EQ(entries(folder), QStringList{"Horaweld.ini"});
        EXPECT_EQ(modeOf(folder), 0700u);
    }

    // A file that is there is only changed; another settings file is left to the engine alone.
    EXPECT_TRUE(setAdjust(location.file(), "3"));
    EXPECT_EQ(readFileBytes(location.file()), QByteArray(kDelivered).replace("Adjust=0", "Adjust=3"));
    // Lies outside the location in use, so the delivered contents are not put in first: the new
    // file holds only the section and key that were written.
    const QString other = root + "other.ini";
    EXPECT_TRUE(setAdjust(other, "3"));
    EXPECT_EQ(readFileBytes(other), "[Setting]\r\nAdjust=3\r\n");
}

TEST_F(SettingsLocationTest, WithoutADeliveredCopyADeletedFileIsMadeWithTheOneChange) {
    const SettingsLocation location = started(inputs());
    // The start ran while the delivered file was still there, so the location names a copy that is
    // gone by the time of the write. The write has to cope with that and must not depend on what
    // was found at the start.
    ASSERT_TRUE(QFile::remove(deliveredFile()));
    settings::useSettingsLocation(location);
    ASSERT_TRUE(QFile::remove(location.file()));
    EXPECT_TRUE(setAdjust(location.file(), "1.5"));
    EXPECT_EQ(readFileBytes(location.file()), "[Setting]\r\nAdjust=1.5\r\n");
}

// ---------------------------------------------------------------------------------------------------------------
// A delivered file that the user cannot read: no settings file is made from nothing, which would hide the delivered
// destinations for good, and the file is made from it as soon as it can be read.

class UnreadableDeliveredFileTest : public SettingsLocationTest {
  protected:
    // The base SetUp comes first, since it creates the folders and the file whose owner and mode
    // change here.
    void SetUp() override {
        SettingsLocationTest::SetUp();
        // Permission bits stop nobody who runs as root: the home goes to the ordinary user the checks run as.
        if (::geteuid() == 0) {
            // Only the tree's top and the home change hands. The delivered file keeps its owner,
            // so with mode 0 the ordinary user can neither read it nor change its mode.
            for (const QString& path : {root, root + "home"}) {
                ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
            }
        }
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        setDeliveredReadable(false);
    }

    // Mode 0 stops an ordinary owner as well, so it works whether or not the test started as root.
    // Changing it takes the owner or root, so calls belong outside the scopes that hold an
    // OrdinaryUser.
    void setDeliveredReadable(bool readable) const {
        ASSERT_EQ(::chmod(QFile::encodeName(deliveredFile()).constData(), readable ? 0644 : 0), 0);
    }

    platform::LocationInputs userInputs() const {
        platform::LocationInputs in = inputs();
        // Gives the same id inside and outside an OrdinaryUser scope: under root it is kNobody,
        // and an ordinary runner keeps its own.
        in.uid = ::geteuid() == 0 ? kNobody : ::geteuid();
        return in;
    }

    QString userFolder() const { return root + "home/.config/horaweld"; }

    static constexpr uid_t kNobody = 65534;
};

TEST_F(UnreadableDeliveredFileTest, RunsWithTheBuiltInSettingsAndMakesTheFileOnceItCanBeRead) {
    struct Case {
        const char* what;
        bool readableAgainDuringTheRun;
    };
    const Case cases[] = {
        {"readable again at the next start: that start copies it", false},
        {"readable again during the run: the next change starts from it", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left the file readable, so each one takes the permission away again.
        setDeliveredReadable(false);
        SettingsLocation location;
        {
            OrdinaryUser user;
            if (!user.active()) GTEST_SKIP() << "as root, and unable to become an ordinary user";
            location = started(userInputs());
            settings::useSettingsLocation(location);
            EXPECT_EQ(adjustIn(location.file()), "none") << "the built-in defaults";
            // The place is UserConfig, yet the write fails. Success would leave a file with this
            // one value, and later starts keep an existing file, so the delivered entries would
            // never be copied.
            EXPECT_FALSE(setAdjust(location.file(), "1.5")) << "the change is kept for the run only";
        }
        EXPECT_EQ(location.place, SettingsPlace::UserConfig);
        EXPECT_TRUE(location.problem.startsWith("horaweld: ")) << location.problem.toStdString();
        EXPECT_TRUE(location.problem.contains(deliveredFile())) << location.problem.toStdString();
        EXPECT_FALSE(location.problem.contains('\n')) << "one line";
        EXPECT_EQ(entries(userFolder()), QStringList{}) << "no file made from nothing, no temporary file";

        // Done after the first user scope has ended, because under root the ordinary user does not
        // own the delivered file.
        setDeliveredReadable(true);
        {
            OrdinaryUser user;
            // In the first branch the location of the failed start is still in use, and the write
            // itself must copy the file and then set Adjust to 3. In the other branch a new start
            // does the copying, so the old location is dropped first.
            if (c.readableAgainDuringTheRun) {
                EXPECT_TRUE(setAdjust(location.file(), "3"));
                EXPECT_EQ(readFileBytes(location.file()), QByteArray(kDelivered).replace("Adjust=0", "Adjust=3"));
            } else {
                settings::useSettingsLocation({});
                const SettingsLocation next = started(userInputs());
                EXPECT_TRUE(next.problem.isEmpty()) << next.problem.toStdString();
                EXPECT_EQ(readFileBytes(next.file()), kDelivered) << "byte for byte";
            }
        }
        EXPECT_EQ(entries(userFolder()), QStringList{"Horaweld.ini"});
        settings::useSettingsLocation({});
        // Both cases need a user without a settings file; one left here would be kept by the next
        // start and hide the copying.
        ASSERT_TRUE(QFile::remove(location.file()));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// A copy of the program with its settings file beside it has no delivered file to start again from: a file deleted
// while it runs comes back from the bytes read at start-up, with the change in it.

class PortableCopyTest : public SettingsLocationTest {
  protected:
    QString portableFile() const { return root + "bin/Horaweld.ini"; }
    // The note and the [Alert] section do not occur in the delivered file, so a file restored from
    // the wrong source would lack them.
    const QByteArray kOwn = kDelivered + "; the user's own note\r\n[Alert]\r\nWatched=Gate02\r\n";
};

TEST_F(PortableCopyTest, FileDeletedWhileRunningComesBackFromItsStartUpBytes) {
    // The file has to be there before started(), since its presence beside the program is what
    // decides for BesideProgram.
    writeFileBytes(portableFile(), kOwn);
    // Neither 0600 nor 0644, the modes new files commonly get, so finding 0640 afterwards means it
    // was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(portableFile()).constData(), 0640), 0);
    const SettingsLocation location = started(inputs());
    ASSERT_EQ(location.place, SettingsPlace::BesideProgram);
    settings::useSettingsLocation(location);

    ASSERT_TRUE(QFile::remove(location.file()));
    EXPECT_TRUE(setAdjust(location.file(), "1.5"));
    EXPECT_EQ(readFileBytes(location.file()), QByteArray(kOwn).replace("Adjust=0", "Adjust=1.5"));
    EXPECT_EQ(modeOf(location.file()), 0640u) << "with the mode it had";
    EXPECT_EQ(entries(root + "bin"), QStringList{"Horaweld.ini"}) << "no temporary file is left";
    EXPECT_FALSE(QFileInfo::exists(root + "home/.config")) << "a portable copy writes nothing into the home";

    // A file that is there is only changed, also one made anew while the program runs.
    writeFileBytes(location.file(), "[Setting]\r\n");
    // The file was made anew with an empty section, and it stays the base: only Adjust is added,
    // and neither the gates nor the note return from the start-up bytes.
    EXPECT_TRUE(setAdjust(location.file(), "3"));
    EXPECT_EQ(readFileBytes(location.file()), "[Setting]\r\nAdjust=3\r\n");
}

// Empty start-up bytes must not be taken for a failure to read them: the write succeeds and the
// file holds only the change.
TEST_F(PortableCopyTest, FileEmptyAtStartUpDeletedIsMadeWithTheOneChange) {
    writeFileBytes(portableFile(), QByteArray());
    const SettingsLocation location = started(inputs());
    ASSERT_EQ(location.place, SettingsPlace::BesideProgram);
    settings::useSettingsLocation(location);
    ASSERT_TRUE(QFile::remove(location.file()));
    EXPECT_TRUE(setAdjust(location.file(), "1.5"));
    EXPECT_EQ(readFileBytes(location.file()), "[Setting]\r\nAdjust=1.5\r\n");
}

// A folder others can write: whatever is in it may have been put there by them, so nothing in it is written, and a
// Horaweld.ini there that is a link to one of the user's files is not even read.
TEST_F(SettingsLocationTest, SettingsFolderOthersCanWriteIsRefusedAndALinkPlantedThereIsNotFollowed) {
    const QString folder = root + "home/.config/horaweld";
    // Stands for a file of the user that matters. Reading settings through the planted link would
    // take this text as settings, and writing through it would damage the file.
    const QString bashrc = root + "home/.bashrc";
    const QByteArray shell = "export PATH=$HOME/bin:$PATH\n";
    writeFileBytes(bashrc, shell);
    struct Case {
        const char* what;
        mode_t mode;
    };
    const Case cases[] = {
        {"every user can write it", 0777},
        {"its group can write it", 0770},
        {"others, not its group, can write it", 0703},
        {"a sticky folder every user can write", 01777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(folder));
        // Removes the link of the case before and not the file it points to, so .bashrc survives
        // from case to case.
        QFile::remove(folder + "/Horaweld.ini");
        ASSERT_TRUE(QFile::link(bashrc, folder + "/Horaweld.ini"));
        // Put there by another user; only root can make it so, and only that tells a sticky folder's links apart.
        if (::geteuid() == 0) {
            // lchown changes the owner of the link itself; chown would follow it and give .bashrc
            // away instead.
            ASSERT_EQ(::lchown(QFile::encodeName(folder + "/Horaweld.ini").constData(), 65534, 65534), 0);
        } else if (c.mode & S_ISVTX) {
            // An ordinary user cannot make a link owned by someone else, so the sticky case would
            // have nothing to tell apart and is left out.
            continue;
        }
        setMode(folder, c.mode);
        const SettingsLocation location = started(inputs());
        // The folder is private again before the write is tried, so the refusal below comes from
        // the location decided at the start and not from the folder's present mode.
        setMode(folder, 0700);
        EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
        EXPECT_TRUE(location.problem.contains(folder)) << location.problem.toStdString();
        EXPECT_TRUE(location.problem.contains("chmod go-w")) << "says how to mend it: " << location.problem.toStdString();
        EXPECT_FALSE(location.problem.contains('\n')) << "one line";
        EXPECT_EQ(location.file(), deliveredFile()) << "the planted link is not read";
        settings::useSettingsLocation(location);
        EXPECT_FALSE(setAdjust(location.file(), "3"));
        settings::useSettingsLocation({});
        EXPECT_EQ(readFileBytes(bashrc), shell);
        // Still a link: neither the start nor the refused write replaced it with a plain file.
        EXPECT_TRUE(isLink(folder + "/Horaweld.ini"));
        EXPECT_EQ(readFileBytes(deliveredFile()), kDelivered);
    }
}

// The places a linked settings file may lead: the user's dotfiles (and a link to them), a folder everyone can
// write with a link in it, a sticky folder with a private one inside, a folder for another user's file.
void makeLinkTargets(const QString& root, const QString& dotfiles) {
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    ASSERT_TRUE(QFile::link(dotfiles, root + "home/dotlink"));
    ASSERT_TRUE(QDir().mkpath(root + "shared"));
    // The mode is set after the folder is made, because mkpath is subject to the umask and might
    // leave out the write bits for others.
    setMode(root + "shared", 0777);
    ASSERT_TRUE(QFile::link(dotfiles + "/Horaweld.ini", root + "shared/link"));
    ASSERT_TRUE(QDir().mkpath(root + "sticky/mine"));
    // In a sticky folder others cannot rename or remove an entry they do not own, so the private
    // folder "mine" inside it stays where it is. That is why a file in "mine" is accepted while
    // one directly in "sticky" is refused.
    setMode(root + "sticky", 01777);
    setMode(root + "sticky/mine", 0700);
    ASSERT_TRUE(QDir().mkpath(root + "theirs"));
}

// A Horaweld.ini that is a link the user made (a dotfile manager's): written through only while no one else can
// change where it leads, that is when its target is the user's own file and every folder on the way, and every
// link on the way, belongs to the user (or root) and nobody else can write it.
TEST_F(SettingsLocationTest, LinkedSettingsFileIsUsedOnlyWhenNoOneElseCanChangeWhereItLeads) {
    const QString folder = root + "home/.config/horaweld";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The settings folder itself has to pass the check for foreign write access, so that the
    // results depend only on where the link leads.
    setMode(folder, 0700);
    const QString dotfiles = root + "home/dotfiles";
    makeLinkTargets(root, dotfiles);
    const bool asRoot = ::geteuid() == 0;
    struct Case {
        const char* what;
        QString target;  // what the link says
        QString file;    // the file it leads to, written with kDelivered first; empty: none
        bool used;
    };
    // The relative target is resolved from the link's own folder: two steps up from
    // home/.config/horaweld is home, which leads to home/dotfiles. The case of another user's file
    // turns on asRoot, as only root can give a file away; in an ordinary run the file stays the
    // user's own and is accepted.
    const Case cases[] = {
        {"the user's file in a private folder", dotfiles + "/Horaweld.ini", dotfiles + "/Horaweld.ini", true},
        {"a relative link", "../../dotfiles/Horaweld.ini", dotfiles + "/Horaweld.ini", true},
        {"through a link to a folder", root + "home/dotlink/Horaweld.ini", dotfiles + "/Horaweld.ini", true},
        {"the user's folder inside a sticky folder", root + "sticky/mine/Horaweld.ini",
         root + "sticky/mine/Horaweld.ini", true},
        {"a file in a folder others can write", root + "shared/Horaweld.ini", root + "shared/Horaweld.ini", false},
        {"a link on the way in a folder others can write", root + "shared/link", dotfiles + "/Horaweld.ini", false},
        {"a file directly in a sticky folder", root + "sticky/Horaweld.ini", root + "sticky/Horaweld.ini", false},
        {"a file of another user", root + "theirs/Horaweld.ini", root + "theirs/Horaweld.ini", !asRoot},
        {"a target that is missing", dotfiles + "/none.ini", QString(), false},
        {"a target that is a folder", dotfiles, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = folder + "/Horaweld.ini";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.target, link));
        if (!c.file.isEmpty()) {
            writeFileBytes(c.file, kDelivered);
            if (asRoot && c.file.startsWith(root + "theirs/")) {
                ASSERT_EQ(::chown(QFile::encodeName(c.file).constData(), 65534, 65534), 0);
            }
        }
        const SettingsLocation location = started(inputs());
        settings::useSettingsLocation(location);
        if (c.used) {
            EXPECT_EQ(location.place, SettingsPlace::UserConfig) << location.problem.toStdString();
            EXPECT_TRUE(location.problem.isEmpty()) << location.problem.toStdString();
            // The location keeps the path of the link and not of its target, so callers go on
            // using the name in the settings folder.
            EXPECT_EQ(location.file(), link);
            EXPECT_TRUE(setAdjust(location.file(), "1.5"));
            EXPECT_EQ(readFileBytes(c.file), QByteArray(kDelivered).replace("Adjust=0", "Adjust=1.5"));
            // Replacing the file by renaming a new one over this path would turn the link into a
            // plain file and leave the target unchanged.
            EXPECT_TRUE(isLink(link)) << "the link stays, its target takes the change";
        } else {
            EXPECT_EQ(location.place, SettingsPlace::ReadOnly);
            EXPECT_TRUE(location.problem.contains("Horaweld.ini")) << location.problem.toStdString();
            EXPECT_FALSE(location.problem.contains('\n')) << "one line";
            EXPECT_FALSE(setAdjust(location.file(), "1.5"));
            if (!c.file.isEmpty()) {
                EXPECT_EQ(readFileBytes(c.file), kDelivered);
            }
            EXPECT_TRUE(isLink(link));
        }
        settings::useSettingsLocation({});
        // Several cases share one target, so it is removed and written afresh each time, without
        // the change or the owner that the last case gave it.
        if (!c.file.isEmpty()) QFile::remove(c.file);
    }
}

// A folder name from the environment that is not UTF-8 cannot be held by the program's file names without
// changing it; it is refused with a message rather than turned into the name of another folder.
TEST_F(SettingsLocationTest, FolderNamesFromTheEnvironmentThatAreNoTextAreRefusedNotChanged) {
    const QByteArray raw = QFile::encodeName(root);
    // The byte 0xFF never occurs in UTF-8. The escape ends at "h" and, in the next line, at "s"
    // because those are not hex digits; a name starting with a to f would be swallowed by it and
    // need a split literal.
    ASSERT_EQ(::mkdir(raw + "\xffhome", 0700), 0);
    ASSERT_EQ(::mkdir(raw + "\xffshare", 0700), 0);
    // The names these would become through a lossy conversion: the folders a faulty reading would use.
    ASSERT_TRUE(QDir().mkpath(root + QString::fromUtf8("\xef\xbf\xbdshare/horaweld")));
    // Adjust=99 marks the wrong file: its folder is named with the character that decoders put in
    // place of invalid bytes, so a lossy reading of XDG_DATA_DIRS would find it.
    writeFileBytes(root + QString::fromUtf8("\xef\xbf\xbdshare/horaweld/Horaweld.ini"), "[Setting]\r\nAdjust=99\r\n");
    const QByteArray home = QFile::encodeName(root + "home");
    const QByteArray share = QFile::encodeName(root + "share");
    struct Case {
        const char* what;
        // Kept as bytes and not as QString, since a conversion would change the very names under
        // test.
        std::optional<QByteArray> home, configHome, dataDirs;
        const char* named;  // the variable the message names
        bool writable;
    };
    const Case cases[] = {
        {"HOME", raw + "\xffhome", std::nullopt, share, "HOME", false},
        {"XDG_CONFIG_HOME", home, raw + "\xffhome/.config", share, "XDG_CONFIG_HOME", false},
        {"an entry of XDG_DATA_DIRS is skipped", home, std::nullopt, raw + "\xffshare:" + share, "XDG_DATA_DIRS", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<QByteArray> before = rawEntries(raw);
        // These variables go into the real environment, because ThisProcess reads it from there;
        // inputs() takes QStrings and could not carry the bad byte. The objects must live until
        // the end of the loop body, past the call that reads them.
        const ScopedVariable homeVariable("HOME", c.home);
        const ScopedVariable configVariable("XDG_CONFIG_HOME", c.configHome);
        const ScopedVariable dataVariable("XDG_DATA_DIRS", c.dataDirs);
        const platform::LocationInputs in = platform::ThisProcess(root + "bin/");
        const SettingsLocation location = started(in);
        EXPECT_EQ(location.writable(), c.writable);
        EXPECT_TRUE(location.problem.contains(c.named)) << location.problem.toStdString();
        EXPECT_TRUE(location.problem.contains("\\xFF")) << "names the byte: " << location.problem.toStdString();
        // Also holds for the case with a bad entry in XDG_DATA_DIRS: that entry is skipped, and
        // the valid one after the colon is still searched.
        EXPECT_EQ(location.deliveredFile, deliveredFile());
        if (c.writable) {
            EXPECT_EQ(location.file(), root + "home/.config/horaweld/Horaweld.ini");
            EXPECT_EQ(readFileBytes(location.file()), kDelivered);
            ASSERT_TRUE(QDir(root + "home/.config").removeRecursively());
        } else {
            EXPECT_EQ(location.file(), deliveredFile());
        }
        // Looks at the raw names below root, so a folder made under a converted form of the bad
        // name would show up as an extra entry.
        EXPECT_EQ(rawEntries(raw), before) << "no folder made beside the named one";
        EXPECT_EQ(rawEntries(raw + "\xffhome"), QList<QByteArray>{});
    }
}

// --help runs the checks of a start without making anything: whatever the folders are like, it gives the location
// and the message of the start that follows.
// What --help is checked against: the folders of a first and a later start, and of each start that writes
// nothing or reads no delivered file.
std::vector<CheckCase> SettingsLocationTest::checkCases(uid_t someone) {
    // The order matters, as only the home is made anew between cases. The last one leaves the
    // delivered file with mode 0, which would spoil any case after it.
    return {
        {"a first start", [](platform::LocationInputs&) {}, true},
        {"a later start", [this](platform::LocationInputs& in) { started(in); }, true},
        {"XDG_CONFIG_HOME is a file",
         [this](platform::LocationInputs& in) {
             writeFileBytes(root + "config-file", "not a folder");
             in.environment.insert("XDG_CONFIG_HOME", root + "config-file");
         },
         false},
        {"a settings folder others can write",
         [this](platform::LocationInputs&) {
             ASSERT_TRUE(QDir().mkpath(root + "home/.config/horaweld"));
             setMode(root + "home/.config/horaweld", 0777);
         },
         false},
        {"a home of another user, run by root",
         [this, someone](platform::LocationInputs& in) {
             ASSERT_TRUE(QDir().mkpath(root + "other"));
             // For an ordinary runner this gives the folder to its present owner and changes
             // nothing; the uid of 0 set below is what makes the home a stranger's.
             ASSERT_EQ(::chown(QFile::encodeName(root + "other").constData(), someone, someone), 0);
             in.environment.insert("HOME", root + "other");
             in.uid = 0;
         },
         false},
        {"a home the user cannot write",
         [this, someone](platform::LocationInputs& in) {
             for (const QString& path : {root, root + "home"}) {
                 ASSERT_EQ(::chown(QFile::encodeName(path).constData(), someone, someone), 0);
             }
             setMode(root, 0755);
             // The user owns the home but may not create anything in it, so .config cannot be made
             // and the start becomes read-only.
             setMode(root + "home", 0500);
             in.uid = someone;
         },
         false, true},
        {"a delivered file the user cannot read",
         [this, someone](platform::LocationInputs& in) {
             for (const QString& path : {root, root + "home"}) {
                 ASSERT_EQ(::chown(QFile::encodeName(path).constData(), someone, someone), 0);
             }
             setMode(root, 0755);
             setMode(root + "home", 0700);
             // The home can be written, so the location still counts as writable, although there
             // is nothing to copy and the start reports a problem.
             setMode(deliveredFile(), 0);
             in.uid = someone;
         },
         true, true},
    };
}

TEST_F(SettingsLocationTest, CheckWithoutMakingGivesWhatTheStartThatFollowsGives) {
    // Lists every path below root, hidden ones and broken links included, so a new file or folder
    // anywhere in the tree shows. The iterator gives no fixed order, hence the sort. Contents and
    // modes are not part of the comparison.
    const auto everything = [&] {
        QStringList paths;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) paths << it.next();
        paths.sort();
        return paths;
    };
    const uid_t someone = ::geteuid() == 0 ? 65534 : ::geteuid();
    for (const CheckCase& c : checkCases(someone)) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(root + "home").removeRecursively());
        ASSERT_TRUE(QDir().mkpath(root + "home"));
        platform::LocationInputs in = inputs();
        // Comes before the change of user, because giving folders away needs root.
        c.arrange(in);
        // Optional, so that the change of user happens only in the cases that ask for it and can
        // be ended by reset() in the middle of the loop body.
        std::optional<OrdinaryUser> ordinary;
        if (c.asOrdinaryUser) {
            ordinary.emplace();
            if (!ordinary->active()) GTEST_SKIP() << "as root, and unable to become an ordinary user";
        }
        // Taken after the arrangement, which makes folders of its own, so that only what the check
        // makes could differ.
        const QStringList before = everything();
        // The check has to run before the start: once the start has made the folders and the copy,
        // a check would find a different tree, and a first start could no longer be compared.
        const SettingsLocation checked = settings::checkSettingsLocation(settings::decideSettingsLocation(in), in.uid);
        EXPECT_EQ(everything(), before) << "checking makes nothing";
        const SettingsLocation start = started(in);
        // Root's powers must be back before the next case, whose arrangement may change owners
        // again.
        ordinary.reset();
        EXPECT_EQ(checked.writable(), c.writable) << checked.problem.toStdString();
        EXPECT_EQ(checked.place, start.place);
        EXPECT_EQ(checked.file(), start.file());
        EXPECT_EQ(checked.problem, start.problem);
    }
    setMode(root + "home", 0700);
}

}  // namespace
