#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "clock/WakeSchedule.h"
#include "common/modCommon.h"
#include "support/GameMoments.h"

namespace {

using namespace std::chrono;

// Everything the strip shows at a moment of a real day, as the 100 ms tick would have shown it; moments past the
// day's end belong to the next day.
QStringList stripTexts(year_month_day date, double moment, float adjust) {
    if (moment >= 86400.0) {
        date = year_month_day{sys_days{date} + days{1}};
        moment -= 86400.0;
    }
    const platform::FixedClock clock(static_cast<int32_t>(date.year()), static_cast<int16_t>(unsigned(date.month())),
                                     static_cast<int16_t>(unsigned(date.day())), moment);
    const platform::LocalDateTime now = clock.now();
    const GameClock game = GameClock::at(now.secondsSinceMidnight, adjust);
    return {formatRealDate(now), titleText(game.day), gameTimeText(GetWeekdayName(now.dayOfWeek), game.hour, game.minute),
            GetShadowDirection(game.secondOfDay)};
}

TEST(WakeSchedule, NextStripChangeIsTheFirstMomentAnyTextDiffers) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const year_month_day date{year{2005}, month{7}, day{21}};
    const float offsets[] = {0.0F, 4.37F,       -50000.0F, 1.5F,   -0.3F,  0.004F,
                             1.0F, 123456.789F, -86400e3F, 3.0e9F, 2.5e7F, -4.5F};
    // Clock values where something turns over: game midnight (the day number half a second earlier), game 06:00 and
    // 18:00, a shadow sector, the real day's end.
    const double turns[] = {0.0, 2159.5, 2160.0, 540.0, 1620.0, 135.0, 135.025, 2160.0 * 39 + 1620.0, 86399.5, 86400.0};
    std::mt19937 random(20051021);
    std::uniform_real_distribution<double> anywhere(0.0, 86400.0);
    std::uniform_real_distribution<double> shortly(0.0, 1.2);

    int checked = 0;
    for (const float adjust : offsets) {
        std::vector<double> moments;
        for (const double turn : turns) {
            for (const double before : {0.0005, 0.004, 0.01, 0.3, 0.99})
                moments.push_back(momentFor(turn - before, adjust));
        }
        for (int i = 0; i < 40; ++i) moments.push_back(anywhere(random));
        for (int i = 0; i < 10; ++i) moments.push_back(86400.0 - shortly(random));  // across real midnight

        for (const double now : moments) {
            SCOPED_TRACE(testing::Message() << "adjust " << adjust << " now " << now);
            const QStringList shown = stripTexts(date, now, adjust);
            const double next = nextStripChange(now, adjust);
            ASSERT_GT(next, now);
            // Not early: something has changed at the computed moment.
            EXPECT_NE(stripTexts(date, next, adjust), shown);
            // Not late: on a 10 ms scan nothing changes before it.
            double scanned = now;
            while (stripTexts(date, scanned, adjust) == shown) scanned += 0.01;
            EXPECT_LE(next, scanned);
            EXPECT_GT(next, scanned - 0.01);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    QLocale::setDefault(QLocale::c());
}

TEST(WakeSchedule, NextGameDayChangeIsTheFirstMomentTheTitleDiffers) {
    struct Case {
        const char* what;
        float adjust;
        double now;
    };
    const Case cases[] = {
        {"just after a change", 0.0F, 2159.6},
        {"the middle of a game day", 0.0F, 40000.0},
        {"half a second before the change", 0.0F, 2159.0},
        {"fractional offset", 4.37F, 2145.0},
        {"large negative offset", -50000.0F, 1000.0},
        {"the last game day turns half a second before midnight", 0.0F, 85000.0},
        {"the real day ends before the game day turns", 1000.0F, 86000.0},
        {"offset that puts a change just before midnight", 3.25F, 84200.0},
        {"offset beyond a real day", 123456.789F, 300.0},
    };
    const auto day = [](double moment, float adjust) {
        return GameClock::at(static_cast<float>(moment), adjust).day;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double next = nextGameDayChange(c.now, c.adjust);
        ASSERT_GT(next, c.now);
        ASSERT_LE(next, 86400.0);
        // A scan in seconds, then in milliseconds: the first reading with another day, or the day's end.
        const int16_t first = day(c.now, c.adjust);
        double scanned = c.now;
        while (scanned + 1.0 < 86400.0 && day(scanned + 1.0, c.adjust) == first) scanned += 1.0;
        while (scanned < 86400.0 && day(scanned, c.adjust) == first) scanned += 0.001;
        if (scanned >= 86400.0) {
            EXPECT_DOUBLE_EQ(next, 86400.0);
        } else {
            EXPECT_NE(day(next, c.adjust), first);
            EXPECT_GT(next, scanned - 0.001);
            EXPECT_LE(next, scanned);
            // Never further off than one game day.
            EXPECT_LE(next - c.now, 2160.0);
        }
    }
}

TEST(WakeSchedule, WakesForEverySecondAndEveryGameMinute) {
    // Without an offset the seconds turn every second and the game minutes every 1.5 s; the clock value is rounded
    // to hundredths and the game time to whole game seconds, so each new game minute shows 15 ms early.
    std::vector<double> wakes;
    double now = 0.2;
    while (now < 6.0) {
        now = nextStripChange(now, 0.0F);
        wakes.push_back(now);
    }
    ASSERT_GE(wakes.size(), 8U);
    const double expected[] = {1.0, 1.485, 2.0, 2.985, 3.0, 4.0, 4.485, 5.0};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_NEAR(wakes[i], expected[i], 0.0001) << i;
}

TEST(WakeSchedule, MillisecondsAreRoundedUp) {
    EXPECT_EQ(millisecondsUntil(1.0, 1.0001), 1);
    EXPECT_EQ(millisecondsUntil(1.0, 1.5), 500);
    EXPECT_EQ(millisecondsUntil(1.0, 1.5004), 501);
    EXPECT_EQ(millisecondsUntil(2.0, 1.0), 1);  // a moment already past runs at once
}

}  // namespace
