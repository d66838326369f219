#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cerrno>
#include <ctime>

#include "platform/system/ClockSource.h"

namespace {

// Sets the wall clock to what it reads now: a step of a few microseconds, which the kernel reports as a clock change
// all the same. Needs the right to set the clock.
bool stepTheWallClock() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ::clock_settime(CLOCK_REALTIME, &now) == 0;
}

bool waitFor(const bool& flag, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (!flag && waited.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return flag;
}

TEST(ClockSteps, SystemClockReportsASetClock) {
    const platform::SystemClock clock;
    QObject listener;
    bool stepped = false;
    clock.onStep(&listener, [&stepped] { stepped = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(stepped) << "no step without a change of the clock";
    // Setting the clock changes the machine the tests run on, so it waits to be asked for.
    if (qgetenv("HORAWELD_TEST_SET_SYSTEM_CLOCK") != "1") {
        GTEST_SKIP() << "sets the machine's real-time clock; run with HORAWELD_TEST_SET_SYSTEM_CLOCK=1 (as root) "
                        "to include it";
    }
    if (!stepTheWallClock()) GTEST_SKIP() << "setting the clock is not allowed here (errno " << errno << ")";
    EXPECT_TRUE(waitFor(stepped, 2000));

    // The watch is armed again: a second step is reported too.
    stepped = false;
    ASSERT_TRUE(stepTheWallClock());
    EXPECT_TRUE(waitFor(stepped, 2000));
}

TEST(ClockSteps, FixedClockJumpTellsListenersAndSetDoesNot) {
    platform::FixedClock clock(2005, 7, 21, 100.0);
    int steps = 0;
    {
        QObject listener;
        clock.onStep(&listener, [&steps] { ++steps; });
        clock.set(2005, 7, 21, 200.0);
        EXPECT_EQ(steps, 0);
        clock.jump(2005, 7, 21, 3800.0);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(clock.now().hour, 1);
    }
    // A listener that is gone hears nothing.
    clock.jump(2005, 7, 21, 100.0);
    EXPECT_EQ(steps, 1);
}

}  // namespace

namespace {

TEST(ClockSteps, SystemClockFollowsANewTimeZoneWithinASecond) {
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "UTC0");
    const platform::SystemClock clock;
    const int16_t utcHour = clock.now().hour;
    // Five hours east of UTC, written the POSIX way.
    qputenv("TZ", "HWT-5");
    QElapsedTimer waited;
    waited.start();
    int16_t hour = clock.now().hour;
    while (hour == utcHour && waited.elapsed() < 1500) hour = clock.now().hour;
    EXPECT_LE(waited.elapsed(), 1100);
    EXPECT_EQ(hour, (utcHour + 5) % 24);
    if (hadZone) {
        qputenv("TZ", saved);
    } else {
        qunsetenv("TZ");
    }
    ::tzset();
}

}  // namespace
