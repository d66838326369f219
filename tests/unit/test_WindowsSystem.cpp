// The Windows forms of the system room, where they decide differently from the POSIX ones: where the settings file
// lives (beside the program, or the user's own copy when the program's folder cannot be written), the honest try of
// a folder's rights, and the clock's steps heard through the window message Windows sends every top-level window.
#include <gtest/gtest.h>
#include <windows.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/system/ClockSource.h"
#include "platform/system/Environment.h"
#include "settings/SettingsLocation.h"
#include "support/FileBytes.h"
#include "support/ScopedVariable.h"

namespace {

using settings::SettingsLocation;
using settings::SettingsPlace;

const QByteArray kBeside("[MoonGate]\r\nGate01=\x83\x65\x83\x42\r\n");

class WindowsSettingsLocation : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(root + "program"));
        ASSERT_TRUE(QDir().mkpath(root + "roaming"));
    }
    void TearDown() override { settings::useSettingsLocation({}); }

    platform::LocationInputs inputs(bool writable) const {
        platform::LocationInputs in;
        in.environment.insert("APPDATA", QDir::toNativeSeparators(root + "roaming"));
        in.programFolder = root + "program/";
        in.accountHome = root + "account";
        in.programFolderWritable = writable;
        return in;
    }
    QString beside() const { return root + "program/Horaweld.ini"; }

    QTemporaryDir dir;
    QString root;
};

TEST_F(WindowsSettingsLocation, DecisionFollowsWhetherTheProgramsFolderCanBeWritten) {
    struct Case {
        const char* what;
        bool besideFile;
        bool writable;
        const char* appData;  // "" leaves APPDATA unset; "/x" stands for x in the temporary folder
        SettingsPlace place;
        const char* folder;  // below the temporary folder
        bool seeded;         // the file beside the program is the delivered one
    };
    const Case cases[] = {
        {"a writable folder with its file", true, true, "/roaming", SettingsPlace::BesideProgram, "program/", false},
        {"a writable folder without a file", false, true, "/roaming", SettingsPlace::BesideProgram, "program/", false},
        {"a folder that cannot be written", true, false, "/roaming", SettingsPlace::UserConfig, "roaming/Horaweld/",
         true},
        {"nothing beside an unwritable program", false, false, "/roaming", SettingsPlace::UserConfig,
         "roaming/Horaweld/", false},
        {"APPDATA unset: the shell's folder", true, false, "", SettingsPlace::UserConfig, "account/Horaweld/", true},
        {"APPDATA relative: the shell's folder", true, false, "relative", SettingsPlace::UserConfig,
         "account/Horaweld/", true},
        {"APPDATA without its drive: the shell's folder", true, false, "\\Users\\someone", SettingsPlace::UserConfig,
         "account/Horaweld/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(beside());
        if (c.besideFile) writeFileBytes(beside(), kBeside);
        platform::LocationInputs in = inputs(c.writable);
        const QString appData = QString::fromUtf8(c.appData);
        if (appData.isEmpty()) {
            in.environment.remove("APPDATA");
        } else {
            in.environment.insert("APPDATA", appData.startsWith('/') ? root + appData.mid(1) : appData);
        }
        const SettingsLocation location = settings::decideSettingsLocation(in);
        EXPECT_EQ(location.place, c.place);
        EXPECT_EQ(location.folder, root + QString::fromUtf8(c.folder));
        EXPECT_EQ(location.deliveredFile, c.seeded ? beside() : QString());
        EXPECT_TRUE(location.problem.isEmpty()) << location.problem.toStdString();
    }
}

TEST_F(WindowsSettingsLocation, UnwritableProgramFolderSeedsTheUsersCopyAndWritesGoThere) {
    writeFileBytes(beside(), kBeside);
    const platform::LocationInputs in = inputs(false);
    const SettingsLocation location = settings::prepareSettingsLocation(settings::decideSettingsLocation(in), in.uid);
    ASSERT_EQ(location.place, SettingsPlace::UserConfig);
    EXPECT_TRUE(location.problem.isEmpty()) << location.problem.toStdString();
    EXPECT_EQ(readFileBytes(location.file()), kBeside) << "a byte-for-byte copy of the file beside the program";

    settings::useSettingsLocation(location);
    writeFileBytes(location.file(), kBeside + "[Setting]\r\nAdjust=1\r\n");  // a change of the user's own
    const SettingsLocation again = settings::prepareSettingsLocation(settings::decideSettingsLocation(in), in.uid);
    EXPECT_EQ(readFileBytes(again.file()), kBeside + "[Setting]\r\nAdjust=1\r\n") << "a copy is made only once";
    EXPECT_EQ(readFileBytes(beside()), kBeside);
}

TEST_F(WindowsSettingsLocation, ProgramFolderIsTriedForWriting) {
    EXPECT_TRUE(platform::ThisProcess(root + "program/").programFolderWritable);
    EXPECT_FALSE(platform::ThisProcess(root + "missing/").programFolderWritable);
    EXPECT_EQ(QDir(root + "program").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{})
        << "the try leaves nothing behind";
}

// WM_TIMECHANGE, as Windows sends it to every top-level window when the clock is set, and the resume from
// suspend reach the clock's listeners from the message loop; other power messages do not.
TEST(WindowsClock, StepsAndResumesReachTheListeners) {
    int argc = 1;
    char name[] = "unit_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const platform::SystemClock clock;
    QObject context;
    int steps = 0;
    clock.onStep(&context, [&steps] { ++steps; });
    HWND window = ::FindWindowW(L"HoraweldClockSteps", nullptr);
    if (!window) {
        // Wine without an X display makes no window at all; a plain one shows whether that is so here.
        HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (!plain) GTEST_SKIP() << "no window can be made in this session (Wine without a display)";
        ::DestroyWindow(plain);
    }
    ASSERT_NE(window, nullptr);
    const auto delivered = [&](UINT message, WPARAM wParam) {
        const int before = steps;
        ::SendMessageW(window, message, wParam, 0);
        EXPECT_EQ(steps, before) << "not inside the sending call";
        QCoreApplication::processEvents();
        return steps - before;
    };
    EXPECT_EQ(delivered(WM_TIMECHANGE, 0), 1);
    EXPECT_EQ(delivered(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC), 1);
    EXPECT_EQ(delivered(WM_POWERBROADCAST, PBT_APMSUSPEND), 0);
}

// The clock shows the zone Windows is set to, as the taskbar's clock and the toolkit do, also when the
// environment holds a TZ variable (as shells from POSIX worlds set it), which the C library would read instead.
TEST(WindowsClock, LocalTimeAgreesWithTheToolkit) {
    const ScopedVariable zone("TZ", QByteArray("XYZ+5"));
    const platform::SystemClock clock;
    // Two readings of the toolkit's clock around ours: ours lies between them unless a second boundary
    // falls in between, which the second try leaves out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QDateTime before = QDateTime::currentDateTime();
        const platform::LocalDateTime now = clock.now();
        const QDateTime after = QDateTime::currentDateTime();
        if (before.time().second() != after.time().second()) continue;
        EXPECT_EQ(now.year, before.date().year());
        EXPECT_EQ(now.month, before.date().month());
        EXPECT_EQ(now.day, before.date().day());
        EXPECT_EQ(now.dayOfWeek, before.date().dayOfWeek() % 7 + 1);
        EXPECT_EQ(now.hour, before.time().hour());
        EXPECT_EQ(now.minute, before.time().minute());
        EXPECT_EQ(now.second, before.time().second());
        EXPECT_GE(now.exactSeconds, before.time().msecsSinceStartOfDay() / 1000.0 - 0.001);
        EXPECT_LE(now.exactSeconds, after.time().msecsSinceStartOfDay() / 1000.0 + 0.001);
        return;
    }
    FAIL() << "two readings both fell across a second boundary";
}

}  // namespace
