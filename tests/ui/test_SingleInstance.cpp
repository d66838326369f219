#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include "platform/SingleInstance.h"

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

}  // namespace
