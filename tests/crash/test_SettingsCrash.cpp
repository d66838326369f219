// Settings survive a writer killed at any moment: a child process stores the clock offset in a tight loop, the
// way the offset arrows do, and is killed with SIGKILL at varied moments. After every kill the file must read
// back whole, and the temporary files of killed writers must not pile up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>
#include <random>
#include <thread>

#include "clock/GameClock.h"
#include "common/Numeric.h"
#include "common/modCommon.h"
#include "support/FileBytes.h"

namespace {

// What the writer tells the test through memory shared across the fork.
struct WriterState {
    std::atomic<int> started{0};
    std::atomic<int> insideWrite{0};  // 1 from just before a write until just after it
    std::atomic<long> writes{0};
    std::atomic<long> failedWrites{0};
};

// The offsets the writer stores, in order: -30 to 30 seconds in arrow steps, so that each one differs from the
// one before and every store really rewrites the file.
constexpr int kSteps = 41;
float offsetAt(long k) { return 1.5F * static_cast<float>(k % kSteps - kSteps / 2); }

QStringList temporaryFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".Horaweld.ini.tmp-*")}, QDir::Files | QDir::Hidden);
}

[[noreturn]] void writeForever(const QString& folder, WriterState& state) {
    state.started = 1;
    for (long k = 0;; ++k) {
        state.insideWrite = 1;
        const bool ok = settingsAccess(folder, QStringLiteral("Setting"))
                            .SetString(QStringLiteral("Adjust"), singleToText(offsetAt(k)));
        state.insideWrite = 0;
        state.writes.fetch_add(1);
        if (!ok) state.failedWrites.fetch_add(1);
    }
}

TEST(SettingsCrash, KilledWriterLeavesAWholeFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    const QByteArray delivered = readFileBytes(QStringLiteral(HORAWELD_DELIVERED_INI));
    ASSERT_TRUE(delivered.startsWith("[MoonGate]\r\n") && delivered.endsWith("\r\n"));
    writeFileBytes(settingsFilePath(folder), delivered);

    // Every file a finished write can leave: the delivered file with one of the offsets after it.
    QSet<QByteArray> wholeFiles;
    QSet<QString> offsetTexts;
    for (long k = 0; k < kSteps; ++k) {
        const QString text = singleToText(offsetAt(k));
        offsetTexts.insert(text);
        wholeFiles.insert(delivered + "[Setting]\r\nAdjust=" + text.toLatin1() + "\r\n");
    }
    QStringList gates;
    ASSERT_EQ(settingsAccess(folder, QStringLiteral("MoonGate")).EnumSectionString(gates), 21);
    // The first store happens here, before any fork, so that each child starts with the engine ready.
    ASSERT_TRUE(settingsAccess(folder, QStringLiteral("Setting"))
                    .SetString(QStringLiteral("Adjust"), singleToText(offsetAt(kSteps / 2))));

    auto* state = static_cast<WriterState*>(
        ::mmap(nullptr, sizeof(WriterState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(state, MAP_FAILED);

    std::mt19937 random(20051006);
    std::uniform_int_distribution<int> delayMicroseconds(300, 6000);
    // At least 200 kills, and more until 20 of them fell between the creation of the temporary file and its
    // rename, the moment that matters most (on a file system in memory that stretch is short).
    constexpr int kKills = 200;
    constexpr int kKillsBeforeRename = 20;
    constexpr int kMostKills = 2000;
    int survived = 0;
    int insideWrite = 0;
    int leftTemporary = 0;
    long writes = 0;
    int run = 0;
    for (; run < kKills || (leftTemporary < kKillsBeforeRename && run < kMostKills); ++run) {
        new (state) WriterState();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForever(folder, *state);

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!state->started && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ran until it was killed";
        ASSERT_EQ(state->failedWrites.load(), 0) << "run " << run;

        SCOPED_TRACE(testing::Message() << "kill " << run << " after " << state->writes << " writes");
        const QByteArray bytes = readFileBytes(settingsFilePath(folder));
        ASSERT_TRUE(wholeFiles.contains(bytes)) << "the file is the delivered one with a stored offset after it:\n"
                                                << bytes.toStdString();
        EXPECT_TRUE(offsetTexts.contains(
            settingsAccess(folder, QStringLiteral("Setting")).GetString(QStringLiteral("Adjust"), QString())));
        QStringList gatesNow;
        settingsAccess(folder, QStringLiteral("MoonGate")).EnumSectionString(gatesNow);
        EXPECT_EQ(gatesNow, gates);
        // A killed writer may leave its own temporary file, but the next write removes it.
        const QStringList temporaries = temporaryFiles(folder);
        ASSERT_LE(temporaries.size(), 1) << temporaries.join(u' ').toStdString();

        ++survived;
        insideWrite += state->insideWrite.load();
        leftTemporary += int(temporaries.size());
        writes += state->writes.load();
    }
    ::munmap(state, sizeof(WriterState));

    std::printf("kills survived: %d of %d (inside a write: %d, before the rename: %d; %ld writes)\n", survived, run,
                insideWrite, leftTemporary, writes);
    EXPECT_EQ(survived, run);
    // The writer does nothing but write, so most kills must land inside a write; otherwise the test did not test
    // what it says.
    EXPECT_GE(insideWrite, run / 2);
    EXPECT_GE(leftTemporary, kKillsBeforeRename);

    ASSERT_TRUE(settingsAccess(folder, QStringLiteral("Setting")).SetString(QStringLiteral("Adjust"), "1.5"));
    EXPECT_EQ(temporaryFiles(folder), QStringList{}) << "the next write removed what killed writers left";
}

}  // namespace
