#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "strip/frmMain.h"
#include "common/modCommon.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/SettingsFolderTest.h"
#include "ui/StripTexts.h"

namespace {

class StripSchedule : public SettingsFolderTest {
  protected:
    std::unique_ptr<frmMain> start(platform::FixedClock& clock) {
        auto window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, desktop);
        EXPECT_TRUE(window->Form_Load());
        return window;
    }

    FakeDesktop desktop;
};

TEST_F(StripSchedule, ScheduledTicksShowWhatTheTenthSecondTickShows) {
    struct Case {
        const char* what;
        const char* adjust;
        double from;  // seconds since midnight of 2005-07-21
    };
    const Case cases[] = {
        {"a game day turns over, fractional offset", "4.37", 2145.0},
        {"game 06:00 with a large negative offset", "-50000", 50555.0 - 8.0},
        {"across real midnight", "0", 86395.0},
        {"a shadow sector turns", "1.5", 131.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(settingsFilePath(folder), QByteArray("[Setting]\r\nAdjust=") + c.adjust + "\r\n");
        // A moment is a day (0: 2005-07-21, 1: the day after) and the seconds since its midnight, kept apart so the
        // seconds reach the clock exactly as the schedule gave them.
        struct Moment {
            int16_t day;
            double seconds;
            double absolute() const { return day * 86400.0 + seconds; }
        };
        const auto at = [](platform::FixedClock& clock, Moment moment) {
            clock.set(2005, 7, static_cast<int16_t>(21 + moment.day), moment.seconds);
        };
        const auto dueAfter = [](frmMain& window, Moment now) {
            const double next = window.nextTickMoment();
            return next >= 86400.0 ? Moment{static_cast<int16_t>(now.day + 1), next - 86400.0} : Moment{now.day, next};
        };
        platform::FixedClock polledClock(2005, 7, 21, c.from);
        platform::FixedClock scheduledClock(2005, 7, 21, c.from);
        const auto polled = start(polledClock);
        const auto scheduled = start(scheduledClock);
        scheduled->tmrTimer_Timer();
        Moment due = dueAfter(*scheduled, Moment{0, c.from});
        int scheduledTicks = 1;

        for (int tenth = 1; tenth <= 120; ++tenth) {
            const double now = c.from + tenth / 10.0;
            while (due.absolute() <= now) {
                at(scheduledClock, due);
                scheduled->tmrTimer_Timer();
                ++scheduledTicks;
                const Moment next = dueAfter(*scheduled, due);
                ASSERT_GT(next.absolute(), due.absolute());
                due = next;
            }
            at(polledClock, now >= 86400.0 ? Moment{1, now - 86400.0} : Moment{0, now});
            polled->tmrTimer_Timer();
            ASSERT_EQ(shownTexts(*scheduled), shownTexts(*polled)) << "at " << now;
        }
        // Twelve seconds take about a tick a second and one per game minute, not 120.
        EXPECT_LT(scheduledTicks, 30);
    }
}

TEST_F(StripSchedule, ATextThatTurnsWhileATickRunsIsShownAtOnce) {
    // The clock reads just before the first game minute turns as the tick begins, and just after it once the tick
    // is done; the next run is due at once, not at the next real second.
    platform::FixedClock clock(2005, 7, 21, 43201.47);
    const auto window = start(clock);
    QObject::connect(&window->ClockView(), &GameClockView::movedOn, [&clock] { clock.set(2005, 7, 21, 43201.50); });
    window->tmrTimer.fireNow();
    EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 00:00 TT"));
    EXPECT_LE(window->tmrTimer.RemainingTime(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->lblTessary.Caption() == QStringLiteral("Lughnasadh 00:01 TT"); },
                                200));

    // Across real midnight the same: the date turns with the run that comes at once.
    clock.set(2005, 7, 21, 86399.995);
    QObject::connect(&window->ClockView(), &GameClockView::movedOn, [&clock] { clock.set(2005, 7, 22, 0.002); });
    window->tmrTimer.fireNow();
    EXPECT_LE(window->tmrTimer.RemainingTime(), 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->lblReal.Caption() == QStringLiteral("2005/07/22(Fri) 00:00:00"); }, 200));
}

TEST_F(StripSchedule, InputsMovesAndClockStepsShowAtOnce) {
    platform::FixedClock clock(2005, 7, 21, 43200.2);
    const auto window = start(clock);
    window->tmrTimer_Timer();
    EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 00:00 TT"));

    // One click on the down arrow moves the game clock a minute on, without waiting for a tick.
    window->updAdjust.click(false);
    EXPECT_EQ(window->lblTessary.Caption(), QStringLiteral("Lughnasadh 00:01 TT"));

    // The wall clock is set an hour ahead and back again.
    clock.jump(2005, 7, 21, 46800.2);
    EXPECT_EQ(window->lblReal.Caption(), QStringLiteral("2005/07/21(Thu) 13:00:00"));
    clock.jump(2005, 7, 21, 43200.2);
    EXPECT_EQ(window->lblReal.Caption(), QStringLiteral("2005/07/21(Thu) 12:00:00"));

    // A move into the left edge's zone snaps once the window has come to rest there, without waiting for a tick;
    // not while it is on its way, which would tear it from under the pointer of a user dragging it.
    window->show();
    QApplication::processEvents();
    window->setTop(3000);
    window->setLeft(3000);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(window->Left(), 3000);
    window->setLeft(600);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(window->Left(), 600);
    QElapsedTimer waited;
    waited.start();
    while (window->Left() != 0 && waited.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FLOAT_EQ(window->Left(), 0);
    EXPECT_FLOAT_EQ(window->Top(), 3000);
    EXPECT_GE(waited.elapsed(), 200) << "snapped before the move had come to rest";
}

}  // namespace
