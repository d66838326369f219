#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "platform/desktop/SingleInstance.h"
#include "support/ScopedVariable.h"

namespace {

TEST(SingleInstance, SecondInstanceSeesTheFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const platform::SingleInstance first(dir.path());
    EXPECT_FALSE(first.PrevInstance());
    const platform::SingleInstance second(dir.path());
    EXPECT_TRUE(second.PrevInstance());
}

TEST(SingleInstance, LockOfAnEndedRunDoesNotBlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const platform::SingleInstance ended(dir.path());
        EXPECT_FALSE(ended.PrevInstance());
    }
    EXPECT_FALSE(platform::SingleInstance(dir.path()).PrevInstance());
}

TEST(SingleInstance, LockLeftByACrashedRunDoesNotBlock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // What a run that crashed leaves behind: the lock file naming a process that no longer exists.
    QFile stale(dir.path() + QStringLiteral("/horaweld-%1.lock").arg(::getuid()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147480000\nhoraweld\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    EXPECT_FALSE(platform::SingleInstance(dir.path()).PrevInstance());
}

// A runtime folder whose name is no UTF-8 text: the lock is still taken, and no folder is made under another name
// (the name with U+FFFD for the stray byte, beside the one the environment names).
TEST(SingleInstance, RuntimeFolderNamedByBytesThatAreNoTextMakesNoOtherFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray runtime = QFile::encodeName(dir.path()) + "/\xffrun";
    ASSERT_EQ(::mkdir(runtime.constData(), 0700), 0);
    const ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
    const ScopedVariable temporary("TMPDIR", QFile::encodeName(dir.path()));
    {
        const platform::SingleInstance first;
        EXPECT_FALSE(first.PrevInstance());
        EXPECT_TRUE(platform::SingleInstance().PrevInstance()) << "a second run sees the first";
    }
    // The folder's entries as bytes: Qt's own listing cannot name an entry that is no text.
    std::vector<std::string> made;
    if (DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData())) {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") made.push_back(name);
        }
        ::closedir(folder);
    }
    EXPECT_EQ(made, std::vector<std::string>{"\xffrun"});
    ::rmdir(runtime.constData());
}

}  // namespace
