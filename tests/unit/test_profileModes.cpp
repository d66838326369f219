// The settings engine's writes where POSIX permissions decide: permission bits kept and new files under the
// umask, read-only files and folders (as root too), a write that fails part way, and writes through a symbolic
// link. Windows has no such bits; its read-only mark is tested with the rest of the engine (test_profile.cpp).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>

#include "settings/profile.h"
#include "support/FileBytes.h"
#include "support/OrdinaryUser.h"
#include "support/ProfileFileTest.h"

namespace {

// File bytes with ⏎ standing for CRLF.
QByteArray ini(const char* text) {
    QByteArray bytes(text);
    bytes.replace("⏎", "\r\n");
    return bytes;
}

// Hidden and system entries are listed too, so a temporary file left behind shows up even under a
// dotted name; sorting by name lets the result be compared with a fixed list.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class ProfileModes : public ProfileFileTest {};

// Each case tries the four kinds of write: changing a key, adding a section, deleting a key (no
// value) and deleting a section (no key). In the second case the file itself is writable, yet the
// folder's mode alone must make them fail.
TEST_F(ProfileModes, ReadOnlyFileOrFolderWritesFailAndChangeNothing) {
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
    };
    const Case cases[] = {
        {"a read-only file in a writable folder", 0777, 0444},
        {"a writable file in a read-only folder", 0555, 0666},
    };
    const QByteArray folderPath = QFile::encodeName(dir.path());
    const QByteArray filePath = QFile::encodeName(path);
    const QByteArray old = ini("[MoonGate]⏎Gate01=x⏎[Setting]⏎Adjust=1.5⏎");
    // A round begins by writing the file anew, so it relies on the round before having made folder
    // and file writable again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(path, old);
        ASSERT_EQ(::chmod(filePath.constData(), c.fileMode), 0);
        ASSERT_EQ(::chmod(folderPath.constData(), c.folderMode), 0);
        {
            // Root passes permission checks whatever the bits say, so the writes run as an
            // ordinary user. The block ends that before the folder's mode is changed back, which
            // takes its owner or root.
            OrdinaryUser user;
            if (!user.active()) GTEST_SKIP() << "as root, and unable to become an ordinary user";
            EXPECT_FALSE(settings::WritePrivateProfileString("Setting", QString("Adjust"), QString("3"), path));
            EXPECT_FALSE(settings::WritePrivateProfileString("New", QString("k"), QString("v"), path));
            EXPECT_FALSE(settings::WritePrivateProfileString("Setting", QString("Adjust"), std::nullopt, path));
            EXPECT_FALSE(settings::WritePrivateProfileString("MoonGate", std::nullopt, std::nullopt, path));
            QString value;
            // The default "0" differs from the stored 1.5, so a read that failed could not pass
            // for a good one.
            settings::GetPrivateProfileString("Setting", "Adjust", "0", value, 32767, path);
            EXPECT_EQ(value, "1.5") << "reads go on";
        }
        ASSERT_EQ(::chmod(folderPath.constData(), 0700), 0);
        EXPECT_EQ(readFileBytes(path), old);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{"Horaweld.ini"});
        ASSERT_EQ(::chmod(filePath.constData(), 0600), 0);
    }
}

TEST_F(ProfileModes, KeepsPermissionBits) {
    writeFileBytes(path, ini("[s]⏎k=1⏎"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("2"), path));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    // 0640 also differs from the 0644 a new file gets under umask 022.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ProfileModes, NewFileFollowsUmask) {
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("1"), path));
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // 0666 less the umask's 022 gives 0644; a private temporary file moved into place with mode
    // 0600 would fail here.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(ProfileModes, FailedWriteLeavesOldFileIntact) {
    // A file-size limit makes writing the temporary file fail part way, as a full disk would.
    const QByteArray old = ini("[s]⏎k=1⏎");
    writeFileBytes(path, old);
    const QString bigValue(100000, QChar(u'v'));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit return an
    // error instead.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // The value's 100000 characters cannot fit in 4096 bytes. Only the soft limit is lowered, so
    // it can be raised again without privilege.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked once the limit is lifted, so that test output going to a file
    // is not cut off as well.
    const bool written = settings::WritePrivateProfileString("s", QString("k"), bigValue, path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{"Horaweld.ini"});
}

TEST_F(ProfileModes, WritesThroughSymbolicLink) {
    const QString target = dir.filePath("real.ini");
    writeFileBytes(target, ini("[s]⏎k=1⏎"));
    ASSERT_TRUE(QFile::link(target, path));
    ASSERT_TRUE(settings::WritePrivateProfileString("s", QString("k"), QString("2"), path));
    // Renaming a new file over the link would leave a plain file here and k=1 in real.ini, so both
    // the link and the target's bytes are checked.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFileBytes(target), ini("[s]⏎k=2⏎"));
    EXPECT_EQ(folderEntries(dir.path()), (QStringList{"Horaweld.ini", "real.ini"}));
}

}  // namespace
