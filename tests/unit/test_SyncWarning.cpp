/*
 * Checks the text that syncWarningText builds from a clock sync reading: empty when there is
 * nothing to warn of, otherwise a Japanese sentence followed by the platform's advice. The error
 * in the reading is in microseconds, while the sentence names whole seconds.
 */
#include <gtest/gtest.h>

#include "clock/SyncWarning.h"

namespace {

TEST(SyncWarning, OnlyAClockKnownToBeOutOfStepIsWarnedOf) {
    struct Case {
        const char* what;
        // Positional order: whether the state could be read, whether the clock is in step, the
        // error, and whether a bound on it exists. Rows without the fourth value behave as having
        // a bound.
        platform::ClockSync sync;
        int32_t seconds;  // the n of the warning; 0 for none
    };
    // In step, 1000000 is still silent and 1000001 rounds up to 2. Out of step always warns, with
    // at least 1, so both 300 and 0 give 1.
    const Case cases[] = {
        {"the kernel cannot be asked", {false, false, 16000000}, 0},
        {"in step, small error", {true, true, 250000}, 0},
        {"in step, error of exactly a second", {true, true, 1000000}, 0},
        {"in step, error just over a second: rounded up", {true, true, 1000001}, 2},
        {"in step, error of 2.5 s", {true, true, 2500000}, 3},
        {"out of step at the kernel's largest error", {true, false, 16000000}, 16},
        {"out of step with a small error still says at least a second", {true, false, 300}, 1},
        {"out of step without an error figure", {true, false, 0}, 1},
        {"where the system gives no bound, in step", {true, true, 0, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString warning = syncWarningText(c.sync);
        if (c.seconds == 0) {
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
            continue;
        }
        EXPECT_EQ(
            warning.toStdString(),
            (QStringLiteral("システムの時計が時刻サーバーと同期していません（誤差 最大 %1 秒）。").arg(c.seconds) +
             platform::ClockSyncAdvice())
                .toStdString());
    }
}

// Where the system gives no bound on the error, the warning names none rather than a made-up one.
TEST(SyncWarning, OutOfStepWithoutABoundNamesNoError) {
    EXPECT_EQ(syncWarningText({true, false, 0, false}),
              QStringLiteral("システムの時計が時刻サーバーと同期していません。") + platform::ClockSyncAdvice());
}

}  // namespace
