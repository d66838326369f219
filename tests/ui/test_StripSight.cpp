// The strip and the timetable while nobody can see them: the program wakes only when the title's game day turns,
// and the first frame in sight again shows the present texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <memory>

#include "clock/RealDate.h"
#include "moongate/frmMoongateList.h"
#include "strip/frmMain.h"
#include "support/FakeDesktop.h"
#include "support/FileBytes.h"
#include "support/PaintCounter.h"
#include "support/SettingsFolderTest.h"
#include "ui/StripTexts.h"

namespace {

// A moment as the fake clock takes it: a day (0: 2005-07-21, 1: the day after) and the seconds since its midnight.
struct Moment {
    int16_t day;
    double seconds;
    double absolute() const { return day * 86400.0 + seconds; }
};

void set(platform::FixedClock& clock, Moment moment) {
    clock.set(2005, 7, static_cast<int16_t>(21 + moment.day), moment.seconds);
}

QByteArray settings(const char* adjust) {
    QByteArray text = QByteArray("[Setting]\r\nAdjust=") + adjust + "\r\n[MoonGate]\r\n";
    for (int i = 1; i <= 21; ++i) text += QByteArray::number(100 + i) + "=P" + QByteArray::number(i) + "\r\n";
    return text;
}

class StripOutOfSight : public SettingsFolderTest {
  protected:
    std::unique_ptr<frmMain> start(platform::FixedClock& clock, const platform::Desktop& on) {
        auto window = std::make_unique<frmMain>(
            clock, folder, [] { return false; }, on);
        EXPECT_TRUE(window->Form_Load());
        return window;
    }

    // A strip shown and through its first tick, with nothing left to paint.
    std::unique_ptr<frmMain> startShown(platform::FixedClock& clock, const platform::Desktop& on) {
        auto window = start(clock, on);
        window->show();
        QApplication::processEvents();
        window->tmrTimer.fireNow();
        QApplication::processEvents();
        return window;
    }

    FakeDesktop desktop;
};

TEST_F(StripOutOfSight, WakesOnlyForTheTitleAndShowsThePresentAtOnceWhenSeenAgain) {
    struct Case {
        const char* what;
        const char* adjust;
        Moment hidden;
        Moment seen;
    };
    const Case cases[] = {
        {"five minutes", "0", {0, 43200.2}, {0, 43500.2}},
        {"more than a game day: the title turns twice", "0", {0, 43200.2}, {0, 43200.2 + 2 * 2160.0 + 7.0}},
        {"across real midnight", "0", {0, 86100.3}, {1, 180.4}},
        {"a fractional offset, the title turning", "4.37", {0, 2000.0}, {0, 2400.0}},
        {"a large negative offset", "-50000", {0, 50000.0}, {0, 53000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(iniPath(), settings(c.adjust));
        platform::FixedClock clock(2005, 7, 21, 0.0);
        platform::FixedClock referenceClock(2005, 7, 21, 0.0);
        set(clock, c.hidden);
        const auto strip = startShown(clock, desktop);
        // Always in sight and ticked by hand: what the strip shows at a moment.
        const auto reference = start(referenceClock, desktop);
        const auto shownAt = [&](Moment moment) {
            set(referenceClock, moment);
            reference->tmrTimer_Timer();
            return shownTexts(*reference);
        };

        desktop.sight(*strip).setSeen(false);
        // The next run is the title's, not the next second's.
        EXPECT_GT(strip->tmrTimer.RemainingTime(), 60000);
        const QStringList frozen = shownTexts(*strip).mid(1);
        PaintCounter paints;
        for (QWidget* child : strip->findChildren<QWidget*>()) paints.watch(*child);

        // The wake-ups the timer brings until the strip is seen again.
        int wakes = 0;
        Moment now = c.hidden;
        for (;;) {
            const double next = strip->nextTickMoment();
            ASSERT_GT(next, now.seconds);
            const Moment due = next >= 86400.0 ? Moment{static_cast<int16_t>(now.day + 1), next - 86400.0}
                                               : Moment{now.day, next};
            if (due.absolute() > c.seen.absolute()) break;
            // Not late: just before the wake-up the title still has the present day.
            EXPECT_EQ(strip->Caption(), shownAt(Moment{due.day, due.seconds - 0.002}).front());
            set(clock, due);
            strip->tmrTimer.fireNow();
            ++wakes;
            EXPECT_EQ(strip->Caption(), shownAt(due).front()) << "at " << due.absolute();
            EXPECT_EQ(shownTexts(*strip).mid(1), frozen) << "at " << due.absolute();
            now = due;
        }
        QApplication::processEvents();
        EXPECT_EQ(paints.paints, 0);
        // One wake-up for each game day that begins, and one for the real day's end.
        EXPECT_LE(wakes, static_cast<int>((c.seen.absolute() - c.hidden.absolute()) / 2160.0) + 2);

        set(clock, c.seen);
        PaintRecorder recorder(strip->lblReal);
        desktop.sight(*strip).setSeen(true);
        const QStringList present = shownAt(c.seen);
        EXPECT_EQ(shownTexts(*strip), present);
        QApplication::processEvents();
        ASSERT_FALSE(recorder.painted.isEmpty());
        EXPECT_EQ(recorder.painted.front(), reference->lblReal.Caption());
        // Back to the strip's own moments.
        EXPECT_LE(strip->tmrTimer.RemainingTime(), 1000);
    }
}

TEST_F(StripOutOfSight, AClockStepWhileHiddenShowsInTheTitleOnly) {
    writeFileBytes(iniPath(), settings("0"));
    platform::FixedClock clock(2005, 7, 21, 43200.2);
    const auto strip = startShown(clock, desktop);
    EXPECT_EQ(strip->Caption(), QStringLiteral("Horaweld(21/40)"));
    desktop.sight(*strip).setSeen(false);
    const QStringList frozen = shownTexts(*strip).mid(1);

    // Set an hour on: two game days later.
    clock.jump(2005, 7, 21, 46800.2);
    EXPECT_EQ(strip->Caption(), QStringLiteral("Horaweld(22/40)"));
    EXPECT_EQ(shownTexts(*strip).mid(1), frozen);
    EXPECT_GT(strip->tmrTimer.RemainingTime(), 60000);

    desktop.sight(*strip).setSeen(true);
    EXPECT_EQ(strip->lblReal.Caption(), QStringLiteral("2005/07/21(Thu) 13:00:00"));
}

TEST_F(StripOutOfSight, ATimetableInSightKeepsTheSecondsComingUntilItIsHiddenToo) {
    writeFileBytes(iniPath(), settings("0"));
    platform::FixedClock clock(2005, 7, 21, 43200.2);
    const auto strip = startShown(clock, desktop);
    strip->mnuPopupMoongateList_Click();
    QPointer<frmMoongateList> list = strip->windows().timetable();
    ASSERT_FALSE(list.isNull());
    list->tmrOnceTimer_Timer();
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:00"));

    // The strip is covered, the timetable is not: its title still follows the seconds, through the strip's ticks.
    desktop.sight(*strip).setSeen(false);
    const QString stripTime = strip->lblReal.Caption();
    EXPECT_LE(strip->tmrTimer.RemainingTime(), 1000);
    clock.set(2005, 7, 21, 43203.0);
    strip->tmrTimer.fireNow();
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:03"));
    EXPECT_EQ(strip->lblReal.Caption(), stripTime);

    // Both out of sight: no pass, and neither timer runs before the title's game day turns.
    desktop.sight(*list).setSeen(false);
    EXPECT_GT(strip->tmrTimer.RemainingTime(), 60000);
    EXPECT_EQ(list->tmrPassTimer.RemainingTime(), -1);
    clock.set(2005, 7, 21, 43740.2);  // game 06:00: row 1 turns
    strip->tmrTimer.fireNow();
    list->tmrPassTimer.fireNow();
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:00:03"));
    EXPECT_EQ(list->lblOpen[1]->Caption(), QStringLiteral(" OPENED"));

    // In sight again, the timetable is up to date at once and its own timer waits for the next turn of row 1.
    desktop.sight(*list).setSeen(true);
    EXPECT_EQ(list->Caption(), QStringLiteral("ムーンゲートリスト - 07/21 12:09:00"));
    EXPECT_EQ(list->lblOpen[1]->Caption(), QStringLiteral(" 07/21 12:27"));
    EXPECT_GT(list->tmrPassTimer.RemainingTime(), 0);
    EXPECT_LE(strip->tmrTimer.RemainingTime(), 1000);
    list->close();
}

// The system's own watch on the offscreen platform, where Qt's exposed state is all there is.
TEST_F(StripOutOfSight, HiddenAndMinimisedStripsSleepAndTheirFirstFrameBackIsPresent) {
    writeFileBytes(iniPath(), settings("0"));
    platform::FixedClock clock(2005, 7, 21, 43200.2);
    const auto strip = startShown(clock, platform::SystemDesktop());
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->sight().Seen(); }, 2000));

    struct Case {
        const char* what;
        void (*hide)(QWidget&);
        void (*show)(QWidget&);
    };
    const Case cases[] = {
        {"hidden", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
        {"minimised", [](QWidget& w) { w.showMinimized(); }, [](QWidget& w) { w.showNormal(); }},
    };
    double seconds = 43200.2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide(*strip);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !strip->sight().Seen(); }, 2000));
        EXPECT_GT(strip->tmrTimer.RemainingTime(), 60000);
        seconds += 600.0;
        clock.set(2005, 7, 21, seconds);
        const QString before = strip->lblReal.Caption();
        PaintRecorder recorder(strip->lblReal);
        c.show(*strip);
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->sight().Seen(); }, 2000));
        QApplication::processEvents();
        EXPECT_NE(strip->lblReal.Caption(), before);
        EXPECT_EQ(strip->lblReal.Caption(), formatRealDate(clock.now()));
        ASSERT_FALSE(recorder.painted.isEmpty());
        EXPECT_EQ(recorder.painted.front(), strip->lblReal.Caption());
    }
}

}  // namespace
