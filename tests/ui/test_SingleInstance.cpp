#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/desktop/SingleInstance.h"
#include "support/OrdinaryUser.h"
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

// A later copy's call, from the outside: the socket beside the lock, as any program of the user's can reach it.
class InstanceCall : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString socketPath() const { return dir.path() + QStringLiteral("/horaweld-%1.call").arg(::getuid()); }

    // A connection of its own to the socket (of the user who runs the test, as it began), which never waits; -1
    // when it cannot connect (the queue is full).
    int connectRaw() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketName);
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Whether the listener has closed its end of a connection (the next read sees the end).
    static bool closedByListener(int fd) {
        char byte = 0;
        return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

    // The folder's entries with their sizes and times of change, to see that nothing was written.
    QStringList folderState() const {
        QStringList state;
        for (const QFileInfo& entry :
             QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            state << QStringLiteral("%1 %2 %3")
                         .arg(entry.fileName())
                         .arg(entry.size())
                         .arg(entry.lastModified().toMSecsSinceEpoch());
        }
        return state;
    }

    QTemporaryDir dir;
    const QString socketName = socketPath();
    int calls = 0;
};

TEST_F(InstanceCall, ASecondCopysCallReachesTheFirstAndWritesNothing) {
    platform::SingleInstance first(dir.path());
    ASSERT_FALSE(first.PrevInstance());
    first.AnswerCalls([this] { ++calls; });
    ASSERT_TRUE(first.listener() && first.listener()->Listening());
    EXPECT_EQ(QFileInfo(socketPath()).permissions() & 0x0077, 0) << "only the user may reach the socket";
    const QStringList before = folderState();
    {
        const platform::SingleInstance second(dir.path());
        ASSERT_TRUE(second.PrevInstance());
        EXPECT_TRUE(second.CallEarlier());
        // One call is one bringing back, however soon another follows.
        EXPECT_TRUE(second.CallEarlier());
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return calls == 2; }, 5000)) << calls << " calls heard";
    EXPECT_EQ(folderState(), before);
    // The first copy's call reaches nobody; the lock holder does not call itself.
    EXPECT_FALSE(first.CallEarlier());
}

TEST_F(InstanceCall, TheSocketOfACrashedRunIsTakenOverAndTheCallOfAnEndedRunReachesNobody) {
    // What a run that crashed leaves: its lock naming a process that is gone, and its socket, bound and never
    // removed, which nobody listens on.
    QFile stale(dir.path() + QStringLiteral("/horaweld-%1.lock").arg(::getuid()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147480000\nhoraweld\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath());
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    EXPECT_FALSE(platform::CallRunningCopy(socketPath())) << "nobody listens on a crashed run's socket";
    {
        platform::SingleInstance first(dir.path());
        ASSERT_FALSE(first.PrevInstance());
        first.AnswerCalls([this] { ++calls; });
        ASSERT_TRUE(first.listener()->Listening());
        EXPECT_TRUE(platform::SingleInstance(dir.path()).CallEarlier());
        EXPECT_TRUE(QTest::qWaitFor([this] { return calls == 1; }, 5000));
    }
    // The run that ended took its socket away.
    EXPECT_FALSE(QFileInfo::exists(socketPath()));
    EXPECT_FALSE(platform::CallRunningCopy(socketPath()));
}

// Whatever else lies at the socket's name is not the program's: it is left as it is, and nobody is called there.
TEST_F(InstanceCall, AFileInTheSocketsPlaceIsLeftAlone) {
    QFile other(socketPath());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone's");
    other.close();
    platform::SingleInstance first(dir.path());
    first.AnswerCalls([this] { ++calls; });
    EXPECT_FALSE(first.listener()->Listening());
    EXPECT_FALSE(platform::SingleInstance(dir.path()).CallEarlier());
    EXPECT_EQ(QFileInfo(socketPath()).size(), 9);
}

// Callers that misbehave: one that connects and sends nothing, one that sends the wrong word, one that sends more
// than the word, a flood of connections. None of them is heard as a call, none holds the message loop, and a real
// call after them is heard.
TEST_F(InstanceCall, PeersThatSendNothingOrGarbageOrFloodAreDroppedAndACallStillComesThrough) {
    platform::SingleInstance first(dir.path());
    first.AnswerCalls([this] { ++calls; });
    ASSERT_TRUE(first.listener()->Listening());

    const int silent = connectRaw();
    ASSERT_GE(silent, 0);
    const int wrong = connectRaw();
    ASSERT_GE(wrong, 0);
    ASSERT_EQ(::send(wrong, "horaweld:hide\n", 14, MSG_NOSIGNAL), 14);
    const int slow = connectRaw();
    ASSERT_GE(slow, 0);
    ASSERT_EQ(::send(slow, "horaweld:", 9, MSG_NOSIGNAL), 9);
    // The flood: each connection sends a few kilobytes of anything; the listener is let run now and then, as it
    // would be between a flooder's connections.
    std::vector<int> flood;
    for (int i = 0; i < 200; ++i) {
        const int fd = connectRaw();
        if (fd < 0) {
            QApplication::processEvents();  // the queue is full: the kernel refuses more until the listener takes them
            continue;
        }
        const QByteArray garbage(4096, static_cast<char>(i));
        ::send(fd, garbage.constData(), static_cast<size_t>(garbage.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        flood.push_back(fd);
        if (i % 4 == 0) QApplication::processEvents();
    }
    EXPECT_GE(flood.size(), 100U);
    QTest::qWait(100);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(closedByListener(wrong));

    // A word sent in two parts is still a word.
    ASSERT_EQ(::send(slow, "show\n", 5, MSG_NOSIGNAL), 5);
    EXPECT_TRUE(QTest::qWaitFor([this] { return calls == 1; }, 5000));
    EXPECT_TRUE(platform::SingleInstance(dir.path()).CallEarlier());
    EXPECT_TRUE(QTest::qWaitFor([this] { return calls == 2; }, 5000));

    // The one that sent nothing is let go within its second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedByListener(silent); }, 5000));
    EXPECT_EQ(calls, 2);
    for (const int fd : flood) ::close(fd);
    for (const int fd : {silent, wrong, slow}) ::close(fd);
}

// Another user who can reach the socket (a folder and a socket opened to everyone) is not heard: the kernel tells
// who calls, and only the user's own copies count.
TEST_F(InstanceCall, AnotherUsersCallIsNotHeard) {
    platform::SingleInstance first(dir.path());
    first.AnswerCalls([this] { ++calls; });
    ASSERT_TRUE(first.listener()->Listening());
    if (::getuid() != 0) GTEST_SKIP() << "only root can call as another user";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(socketPath()).constData(), 0777), 0);
    int fd = -1;
    {
        const OrdinaryUser nobody;
        ASSERT_TRUE(nobody.active());
        ASSERT_NE(::getuid(), 0U);
        fd = connectRaw();
        ASSERT_GE(fd, 0) << "the socket, opened to everyone, takes the connection: " << std::strerror(errno);
        EXPECT_EQ(::send(fd, "horaweld:show\n", 14, MSG_NOSIGNAL), 14);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedByListener(fd); }, 5000));
    EXPECT_EQ(calls, 0);
    ::close(fd);
}

}  // namespace
