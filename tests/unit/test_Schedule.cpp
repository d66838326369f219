#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "moongate/Destinations.h"
#include "moongate/Rotation.h"
#include "moongate/Schedule.h"
#include "support/GameMoments.h"
#include "support/GateMoments.h"

namespace {

using namespace moongate;

QStringList namesP(int count) {
    QStringList names;
    for (int i = 1; i <= count; ++i) names.append(QStringLiteral("P%1").arg(i));
    return names;
}

struct RowTexts {
    QString opening;
    QString closing;
    QString destination;
};

// Rows 1 to 40 as the timetable shows them, with the game day the strip computes for the moment.
std::vector<RowTexts> rowsAt(int32_t year, int16_t month, int16_t day, float seconds, float adjust,
                             const QStringList& names) {
    const int32_t today = daySerial(year, month, day);
    const int32_t d = realDayCount(year, month, day);
    const FirstGate gate = firstGate(today, d, GameClock::at(seconds, adjust).day, seconds, adjust);
    std::vector<RowTexts> rows;
    TimetableRow row = gate.row;
    for (int i = 1; i <= kTimetableRows; ++i) {
        const bool opened = i == 1 && gate.opened;
        rows.push_back({opened ? openedText() : openingText(row.opening), closingText(row.closing),
                        nameAt(names, row.destination)});
        row = nextRow(row);
    }
    return rows;
}

struct Case {
    const char* what;
    int32_t year;
    int16_t month;
    int16_t day;
    float seconds;
    float adjust;
    RowTexts row1;
    RowTexts row2;
    RowTexts row40;
};

const Case kCases[] = {
    {"a negative adjusted time is the end of day 40 of the previous real day, its gates 3 s later",
     2005,
     7,
     21,
     1.0F,
     -3.0F,
     {" OPENED", "00:09", "P13"},
     {" 07/21 00:27", "00:45", "P14"},
     {" 07/21 23:15", "23:33", "P10"}},
    {"an offset past real midnight starts day 1 of the next real day, its gates 4.5 s sooner by the computer's "
     "clock",
     2005,
     7,
     21,
     86399.0F,
     4.5F,
     {" OPENED", "00:08", "P15"},
     {" 07/22 00:26", "00:44", "P16"},
     {" 07/22 23:14", "23:32", "P12"}},
    {"a day before the reference date is the last of a 21-day cycle",
     2005,
     7,
     20,
     43200.0F,
     0.0F,
     {" OPENED", "12:09", "P16"},
     {" 07/20 12:27", "12:45", "P17"},
     {" 07/21 11:15", "11:33", "P13"}},
    {"21 days after the reference the cycle starts again",
     2005,
     8,
     11,
     43200.0F,
     0.0F,
     {" OPENED", "12:09", "P14"},
     {" 08/11 12:27", "12:45", "P15"},
     {" 08/12 11:15", "11:33", "P11"}},
    {"the year turns between row 1 and row 40",
     2005,
     12,
     31,
     43200.0F,
     0.0F,
     {" OPENED", "12:09", "P3"},
     {" 12/31 12:27", "12:45", "P4"},
     {" 01/01 11:15", "11:33", "P21"}},
};

TEST(TimetableSchedule, RowsFollowTheAdjustedMomentAndTheRealDate) {
    const QStringList names = namesP(21);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<RowTexts> rows = rowsAt(c.year, c.month, c.day, c.seconds, c.adjust, names);
        const std::pair<const RowTexts*, const RowTexts*> checks[] = {
            {&c.row1, &rows[0]}, {&c.row2, &rows[1]}, {&c.row40, &rows[39]}};
        for (const auto& [want, got] : checks) {
            EXPECT_EQ(got->opening, want->opening);
            EXPECT_EQ(got->closing, want->closing);
            EXPECT_EQ(got->destination, want->destination);
        }
    }
}

TEST(TimetableSchedule, RowsStayWhileTheDayNumberRunsAheadOfGameMidnight) {
    // Game day 1 ends at 2160 s; the day number the strip shows is 2 from 2159.5 s on. The gate of day 1 is
    // open from its 18:00 to day 2's 06:00, so row 1 and all below it stay as they are across game midnight.
    const QStringList names = namesP(21);
    const std::vector<RowTexts> before = rowsAt(2005, 7, 21, 2159.4F, 0.0F, names);
    EXPECT_EQ(before[0].opening, QStringLiteral(" OPENED"));
    for (const float seconds : {2159.5F, 2159.8F, 2159.99F, 2160.0F, 2160.5F}) {
        SCOPED_TRACE(seconds);
        const std::vector<RowTexts> rows = rowsAt(2005, 7, 21, seconds, 0.0F, names);
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].opening, before[i].opening) << "row " << i + 1;
            EXPECT_EQ(rows[i].closing, before[i].closing) << "row " << i + 1;
            EXPECT_EQ(rows[i].destination, before[i].destination) << "row " << i + 1;
        }
    }
}

// One row as it reads across the window: opening, closing, destination.
QString rowLine(const RowTexts& row) { return row.opening + QStringLiteral(" ～ ") + row.closing + QLatin1Char(' ') + row.destination; }

// With no offset the rows read as they always have: the computer's clock and the game clock's real day are one.
// The times of the day where the rows turn, around real midnight and on a leap day.
TEST(TimetableWithoutOffset, RowsReadAsTheyAlwaysHave) {
    struct Case {
        int32_t year;
        int16_t month;
        int16_t day;
        float seconds;
        const char* row1;
        const char* row2;
        const char* row40;
    };
    const Case cases[] = {
        {2005, 7, 21, 0.0F, " OPENED ～ 00:09 P15", " 07/21 00:27 ～ 00:45 P16", " 07/21 23:15 ～ 23:33 P12"},
        {2005, 7, 21, 539.99F, " OPENED ～ 00:09 P15", " 07/21 00:27 ～ 00:45 P16", " 07/21 23:15 ～ 23:33 P12"},
        {2005, 7, 21, 540.0F, " 07/21 00:27 ～ 00:45 P16", " 07/21 01:03 ～ 01:21 P17", " 07/21 23:51 ～ 00:09 P13"},
        {2005, 7, 21, 1619.98F, " 07/21 00:27 ～ 00:45 P16", " 07/21 01:03 ～ 01:21 P17", " 07/21 23:51 ～ 00:09 P13"},
        {2005, 7, 21, 1620.0F, " OPENED ～ 00:45 P16", " 07/21 01:03 ～ 01:21 P17", " 07/21 23:51 ～ 00:09 P13"},
        {2005, 7, 21, 43200.0F, " OPENED ～ 12:09 P14", " 07/21 12:27 ～ 12:45 P15", " 07/22 11:15 ～ 11:33 P11"},
        {2005, 7, 21, 51234.56F, " 07/21 14:15 ～ 14:33 P18", " 07/21 14:51 ～ 15:09 P19", " 07/22 13:39 ～ 13:57 P15"},
        {2005, 7, 21, 85859.99F, " 07/21 23:51 ～ 00:09 P13", " 07/22 00:27 ～ 00:45 P14", " 07/22 23:15 ～ 23:33 P10"},
        {2005, 7, 21, 85860.0F, " OPENED ～ 00:09 P13", " 07/22 00:27 ～ 00:45 P14", " 07/22 23:15 ～ 23:33 P10"},
        {2005, 7, 21, 86399.99F, " OPENED ～ 00:09 P13", " 07/22 00:27 ～ 00:45 P14", " 07/22 23:15 ～ 23:33 P10"},
        {2005, 12, 31, 86399.0F, " OPENED ～ 00:09 P2", " 01/01 00:27 ～ 00:45 P3", " 01/01 23:15 ～ 23:33 P20"},
        {2024, 2, 29, 49020.0F, " 02/29 13:39 ～ 13:57 P10", " 02/29 14:15 ～ 14:33 P11", " 03/01 13:03 ～ 13:21 P7"},
    };
    const QStringList names = namesP(21);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day << ' ' << c.seconds);
        for (const float adjust : {0.0F, -0.0F}) {
            const std::vector<RowTexts> rows = rowsAt(c.year, c.month, c.day, c.seconds, adjust, names);
            EXPECT_EQ(rowLine(rows[0]), QString::fromUtf8(c.row1));
            EXPECT_EQ(rowLine(rows[1]), QString::fromUtf8(c.row2));
            EXPECT_EQ(rowLine(rows[39]), QString::fromUtf8(c.row40));
        }
    }
}

// What the strip shows at a moment of the computer's clock (local seconds: days since 1970-01-01 times 86400 plus
// the seconds since that day's midnight), worked out as the strip does it from the real date and the
// single-precision seconds since midnight, for a list of count names.
Gate stripAt(double local, float adjust, int32_t count = kRotationLength) {
    const double serial = std::floor(local / 86400.0);
    const auto seconds = static_cast<float>(local - serial * 86400.0);
    const GameClock game = GameClock::at(seconds, adjust);
    return gateAt(static_cast<int32_t>(serial) - daySerial(2005, 7, 21), game.timeDay, game.hour, count);
}

// After a calibration the offset has a fraction of a second, and the rows are on the computer's clock, to the second:
// each row's opening is the second of the computer's clock in which the strip turns to "開門中" for that gate, and
// its closing the second in which the strip stops showing it. The strip is checked a little before that second and
// at the start of the next one: it turns up to 15 ms before the moment itself, rounding the clock to hundredths and
// game seconds.
TEST(TimetableOnTheComputersClock, EveryRowAgreesWithTheStripToTheSecond) {
    const float offsets[] = {266.37F, 4.37F, -3.0F, -0.3F, 1.5F, 0.01F, -0.01F, -50000.0F, 123456.789F, 86400.0F * 3 + 0.25F};
    const double moments[] = {30.0, 43200.0, 15 * 3600.0 + 50 * 60, 86100.0};
    for (const float adjust : offsets) {
        for (const double moment : moments) {
            SCOPED_TRACE(testing::Message() << "adjust " << adjust << " at " << moment);
            const int32_t today = daySerial(2005, 7, 21);
            const auto seconds = static_cast<float>(moment);
            const FirstGate first = firstGate(today, 0, GameClock::at(seconds, adjust).day, seconds, adjust);
            TimetableRow row = first.row;
            for (int i = 1; i <= kTimetableRows; ++i, row = nextRow(row)) {
                if (i > 3 && i < kTimetableRows) continue;
                SCOPED_TRACE(testing::Message() << "row " << i);
                const auto opens = static_cast<double>(row.opening);
                const Gate before = stripAt(opens - 0.05, adjust);
                const Gate open = stripAt(opens + 1.0, adjust);
                EXPECT_FALSE(before.open);
                EXPECT_TRUE(open.open);
                // An offset of more than some nine minutes puts a gate between the real midnight and the game
                // clock's: the strip's rotation turns with the real date, the rows run on with the game days.
                const double apart = std::fabs(std::remainder(static_cast<double>(adjust), 86400.0));
                if (apart < 540.0) {
                    EXPECT_EQ(open.destination - 1, row.destination);
                }
                // The closing is printed as a time of day; it falls 18 minutes after the opening.
                const double closes = opens + 1080.0;
                EXPECT_EQ(static_cast<int64_t>(closes) % 86400, row.closing);
                EXPECT_TRUE(stripAt(closes - 0.05, adjust).open);
                EXPECT_FALSE(stripAt(closes + 1.0, adjust).open);
            }
        }
    }
}

// The calibration of the report: with Adjust 266.37 the strip turns to "開門中" at 15:58:33 by the computer's clock,
// for the gate of game day 27, which opens at 16:03 on the game clock's real day; it closes at 16:16:33.
TEST(TimetableOnTheComputersClock, AfterACalibrationTheRowsNameTheComputersMinutes) {
    const QStringList names = namesP(21);
    const std::vector<RowTexts> waiting = rowsAt(2005, 7, 21, 15 * 3600.0F + 50 * 60, 266.37F, names);
    EXPECT_EQ(rowLine(waiting[0]), QStringLiteral(" 07/21 15:58 ～ 16:16 P21"));
    EXPECT_EQ(rowLine(waiting[1]), QStringLiteral(" 07/21 16:34 ～ 16:52 P1"));
    const std::vector<RowTexts> open = rowsAt(2005, 7, 21, 57513.63F, 266.37F, names);
    EXPECT_EQ(rowLine(open[0]), QStringLiteral(" OPENED ～ 16:16 P21"));
    EXPECT_EQ(rowLine(open[1]), rowLine(waiting[1]));
}

TEST(TimetableSchedule, AStripDayOutsideItsRangeFallsBackToTheMomentsDay) {
    // Before the strip's first tick its day is 0.
    const int32_t today = daySerial(2005, 7, 21);
    const FirstGate fallback = firstGate(today, 0, 0, 43200.0F, 0.0F);
    const FirstGate ticked = firstGate(today, 0, 21, 43200.0F, 0.0F);
    EXPECT_EQ(fallback.row.opening, ticked.row.opening);
    EXPECT_EQ(fallback.row.closing, ticked.row.closing);
    EXPECT_EQ(fallback.row.destination, ticked.row.destination);
    EXPECT_EQ(fallback.opened, ticked.opened);
}

TEST(TimetableSchedule, AHugeOffsetStillGivesRowsOfOneRealDay) {
    const int32_t today = daySerial(2005, 7, 21);
    const float huge[] = {3.0e38F, -3.0e38F, 86400.0F * 1000.0F, 1.0e20F, -1.0e20F, 9.3e15F, -9.3e15F,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const float adjust : huge) {
        SCOPED_TRACE(adjust);
        const FirstGate gate = firstGate(today, 0, GameClock::at(43200.0F, adjust).day, 43200.0F, adjust);
        EXPECT_GE(gate.row.opening, int64_t{today - 1} * 86400);
        EXPECT_LT(gate.row.opening, int64_t{today + 1} * 86400);
        EXPECT_GE(gate.row.destination, 0);
        EXPECT_LT(gate.row.destination, 21);
    }
}

TEST(TimetableSchedule, Texts) {
    platform::FixedClock clock(2005, 7, 21, 43200.0);
    EXPECT_EQ(timetableTitle(clock.now()), QStringLiteral("ムーンゲートリスト - 07/21 12:00:00"));
    clock.set(2005, 1, 2, 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(timetableTitle(clock.now()), QStringLiteral("ムーンゲートリスト - 01/02 03:04:05"));
    // The gate that opened before real midnight of the first day shown.
    EXPECT_EQ(openingText(int64_t{daySerial(2005, 7, 21)} * 86400 - 540), QStringLiteral(" 07/20 23:51"));
    EXPECT_EQ(closingText(0), QStringLiteral("00:00"));
    EXPECT_EQ(closingText(86399), QStringLiteral("23:59"));
}

// The timetable's names at the rows' positions (see MoongateNames for how they are read).
TEST(TimetableSchedule, PositionsBeyondTheListHaveNoName) {
    const QStringList names =
        destinationNames({QStringLiteral("a=P1"), QStringLiteral("b=P2"), QStringLiteral("c=")}).whole;
    EXPECT_EQ(nameAt(names, 0), QStringLiteral("P1"));
    EXPECT_EQ(nameAt(names, 1), QStringLiteral("P2"));
    EXPECT_EQ(nameAt(names, 2), QString());
    EXPECT_EQ(nameAt(names, 3), QString());
    EXPECT_EQ(nameAt(names, -1), QString());
}

// Row 1 of the timetable: what its three labels are made from, one to one.
std::tuple<bool, int64_t, int32_t, int16_t> firstRow(int16_t tessaryDay, double moment, float adjust) {
    const FirstGate gate = firstGate(daySerial(2005, 7, 21), realDayCount(2005, 7, 21), tessaryDay,
                                     static_cast<float>(moment), adjust);
    return {gate.opened, gate.row.opening, gate.row.closing, gate.row.destination};
}

TEST(TimetableSchedule, NextChangeIsTheFirstMomentRowOneDiffers) {
    const int32_t today = daySerial(2005, 7, 21);
    const int32_t d = realDayCount(2005, 7, 21);
    std::mt19937 random(20050721);
    std::uniform_real_distribution<double> anywhere(0.0, 86400.0 - 1300.0);
    const float offsets[] = {0.0F, 4.37F, -50000.0F, -0.3F, 123456.789F};
    for (const float adjust : offsets) {
        // Just before game 06:00 and 18:00 of some game day, and anywhere.
        std::vector<double> moments = {momentFor(540.0 - 0.004, adjust), momentFor(1620.0 - 0.3, adjust),
                                       momentFor(2160.0 * 20 + 540.0 - 2.0, adjust)};
        for (int i = 0; i < 4; ++i) moments.push_back(anywhere(random));
        for (double now : moments) {
            if (now > 86400.0 - 1300.0) now -= 1300.0;  // the day's end is the strip's tick
            const int16_t day = GameClock::at(static_cast<float>(now), adjust).day;
            SCOPED_TRACE(testing::Message() << "adjust " << adjust << " now " << now);
            const auto shown = firstRow(day, now, adjust);
            const double next = nextTimetableChange(today, d, day, now, adjust);
            ASSERT_GT(next, now);
            EXPECT_NE(firstRow(day, next, adjust), shown);
            double scanned = now;
            while (firstRow(day, scanned, adjust) == shown) scanned += 0.01;
            EXPECT_LE(next, scanned);
            EXPECT_GT(next, scanned - 0.01);
        }
    }
}


// The strip and the timetable count from the one rotation: at every moment the gate in the timetable's row 1 is
// the gate the strip shows, across real midnight, days before the reference date and a whole 21-day cycle.
TEST(TimetableSchedule, RowOneIsTheGateTheStripShows) {
    for (const int32_t d : {0, 1, 7, 20, 21, -1, -22}) {
        const int32_t today = daySerial(2005, 7, 21) + d;
        for (int32_t second = 0; second < 86400; second += 7) {
            const auto seconds = static_cast<float>(second);
            const GameClock game = GameClock::at(seconds, 0.0F);
            const FirstGate gate = firstGate(today, d, game.day, seconds, 0.0F);
            const Gate strip = gateAt(d, game.timeDay, game.hour, kRotationLength);
            ASSERT_EQ(gate.row.destination, strip.destination - 1) << "day " << d << " second " << second;
            // And both call it open at the same moments.
            ASSERT_EQ(gate.opened, strip.open) << "day " << d << " second " << second;
        }
    }
}

struct Seen {
    double opens;
    int16_t destination;  // list position
};

// Every opening the strip shows in [from, to): a scan by seconds, each change of state narrowed to the millisecond,
// with the destination the strip shows just after it.
std::vector<Seen> openingsTheStripShows(double from, double to, float adjust, int32_t count) {
    std::vector<Seen> seen;
    bool wasOpen = stripAt(from, adjust, count).open;
    for (double t = from + 1.0; t < to; t += 1.0) {
        const bool open = stripAt(t, adjust, count).open;
        if (open && !wasOpen) {
            double first = t;
            for (double ms = t - 1.0; ms <= t; ms += 0.001) {
                if (stripAt(ms, adjust, count).open) {
                    first = ms;
                    break;
                }
            }
            seen.push_back({first, static_cast<int16_t>(stripAt(first + 0.05, adjust, count).destination - 1)});
        }
        wasOpen = open;
    }
    return seen;
}

// The openings are those the strip shows, each with its destination, over a day and two hours, for lists of
// every length the strip rotates and offsets that carry the game clock's day across the real one.
TEST(GateOpenings, AreTheOpeningsTheStripShows) {
    struct Case {
        const char* what;
        int32_t year;
        int16_t month;
        int16_t day;
        double from;  // seconds since that day's midnight
        float adjust;
        int32_t count;
    };
    const Case cases[] = {
        {"reference day, no offset", 2005, 7, 21, 12.0 * 3600, 0.0F, 21},
        {"a fractional offset", 2005, 7, 21, 3600.0, 4.37F, 21},
        {"a large negative offset, across real midnight", 2005, 7, 21, 20.0 * 3600, -50000.0F, 21},
        {"across real midnight late in a cycle of 21 days", 2024, 3, 9, 22.5 * 3600, 0.0F, 21},
        {"five names: the destination comes again every five game days", 2005, 7, 28, 7200.0, 1.5F, 5},
        {"one name: every gate leads there", 2010, 1, 1, 40000.0, -3.0F, 1},
        {"more than the rotation's names count as 21", 2005, 7, 21, 0.0, 0.0F, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double from = localAt(c.year, c.month, c.day, c.from);
        const double to = from + 26.0 * 3600;
        const std::vector<Seen> seen = openingsTheStripShows(from, to, c.adjust, std::min(c.count, kRotationLength));
        const std::vector<GateOpening> listed = openingsIn(from, to, c.adjust, c.count);
        ASSERT_EQ(listed.size(), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "opening " << i);
            EXPECT_NEAR(listed[i].opens, seen[i].opens, 0.02);
            EXPECT_EQ(listed[i].destination, seen[i].destination);
            EXPECT_NEAR(listed[i].closes - listed[i].opens, 1080.0, 1e-6);
            if (i > 0) {
                EXPECT_EQ(listed[i].gate, listed[i - 1].gate + 1);
            }
        }
    }
}

// The openings from a moment are the timetable's rows from it, to the second: the same gate first (the one open
// now or the next), each opening in the second the row prints, each closing at the row's time of day, for offsets
// of any fraction and size and the game day the strip last showed.
TEST(GateOpenings, AreTheTimetablesRowsToTheSecond) {
    struct Case {
        const char* what;
        double seconds;
        float adjust;
        int16_t tessaryDay;  // 0: the strip's day for the moment
    };
    std::vector<Case> cases = {
        {"the previous game day's gate still open", 43200.0, 0.0F, 0},
        {"between two gates", 43800.0, 0.0F, 0},
        {"this game day's gate open", 45000.0, 0.0F, 0},
        {"the last game day, its gate closing tomorrow", 86100.0, 0.0F, 0},
        {"a negative offset just after midnight", 1.0, -3.0F, 0},
        {"the strip's day before its first tick", 43200.0, 0.0F, -1},
    };
    for (const float adjust : {0.0F, 266.37F, 4.37F, -0.01F, 0.01F, -50000.0F, 123456.789F, 1.0e7F + 0.5F}) {
        for (const double seconds : {100.0, 43200.0, 86000.0}) cases.push_back({"an offset", seconds, adjust, 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << ": adjust " << c.adjust << " at " << c.seconds);
        const auto seconds = static_cast<float>(c.seconds);
        const int16_t day = c.tessaryDay == 0 ? GameClock::at(seconds, c.adjust).day : c.tessaryDay;
        const FirstGate first = firstGate(daySerial(2005, 7, 21), 0, day, seconds, c.adjust);
        const double now = localAt(2005, 7, 21, static_cast<double>(seconds));
        const std::vector<GateOpening> openings = openingsFrom(now, c.adjust, 21, kTimetableRows);
        ASSERT_EQ(openings.size(), size_t{kTimetableRows});
        EXPECT_EQ(openings[0].opens <= now, first.opened);
        const double shift = std::remainder(static_cast<double>(c.adjust), 86400.0);
        const bool sameDay = std::floor((now + shift) / 86400.0) == std::floor(now / 86400.0);
        TimetableRow row = first.row;
        for (size_t i = 0; i < openings.size(); ++i, row = nextRow(row)) {
            SCOPED_TRACE(testing::Message() << "row " << i + 1);
            const GateOpening& o = openings[i];
            EXPECT_EQ(static_cast<int64_t>(std::floor(o.opens)), row.opening);
            EXPECT_EQ(o.openingShown, static_cast<int32_t>(row.opening % 86400));
            EXPECT_EQ(o.closingShown, row.closing);
            // Both name the gate the strip shows at the opening while no gate lies between the real midnight and
            // the game clock's (an offset within some nine minutes of whole days) and the two clocks are on the
            // same real day now. In the seconds between the two midnights the strip shows the open gate under the
            // new real date, and the rows run on from that, while an opening keeps the name it opened with.
            if (std::fabs(shift) < 540.0 && sameDay) {
                EXPECT_EQ(o.destination, row.destination);
            }
        }
    }
    // At 12:00:00 the gate that opened at 11:51 and closes at 12:09, destination P14, then two more.
    const double noon = localAt(2005, 7, 21, 43200.0);
    const std::vector<GateOpening> three = openingsFrom(noon, 0.0F, 21, 3);
    ASSERT_EQ(three.size(), 3U);
    const double midnight = localAt(2005, 7, 21, 0.0);
    EXPECT_EQ(three[0].opens, midnight + 11 * 3600 + 51 * 60);
    EXPECT_EQ(three[0].closes, midnight + 12 * 3600 + 9 * 60);
    EXPECT_EQ(three[0].destination, 13);
    EXPECT_EQ(three[2].opens, midnight + 13 * 3600 + 3 * 60);
}

TEST(GateOpenings, NoneForNoRowsOrAnEmptyList) {
    const double noon = localAt(2005, 7, 21, 43200.0);
    EXPECT_TRUE(openingsFrom(noon, 0.0F, 21, 0).empty());
    EXPECT_TRUE(openingsFrom(noon, 0.0F, 0, 4).empty());
}

// Moments are local seconds that run on across real midnight.
TEST(GateOpenings, LocalSecondsCountOnAcrossMidnight) {
    const platform::FixedClock late(2005, 7, 21, 86399.5);
    const platform::FixedClock early(2005, 7, 22, 0.25);
    EXPECT_DOUBLE_EQ(localSeconds(late.now()), localAt(2005, 7, 21, 86399.5));
    EXPECT_DOUBLE_EQ(localSeconds(early.now()) - localSeconds(late.now()), 0.75);
}

}  // namespace
