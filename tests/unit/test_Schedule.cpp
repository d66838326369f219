#include <gtest/gtest.h>

#include "clock/GameClock.h"
#include "moongate/Schedule.h"

namespace {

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

// Rows 1 to 40 as the timetable shows them, with the game day the main window computes for the moment.
std::vector<RowTexts> rowsAt(int32_t year, int16_t month, int16_t day, float seconds, float adjust,
                             const QStringList& names) {
    const int32_t today = daySerial(year, month, day);
    const int32_t d = daysSinceMoongateReference(year, month, day);
    const FirstGate gate = firstGate(today, d, GameClock::at(seconds, adjust).day, seconds, adjust);
    std::vector<RowTexts> rows;
    GateRow row = gate.row;
    for (int i = 1; i <= kTimetableRows; ++i) {
        const bool opened = i == 1 && gate.opened;
        rows.push_back({opened ? openedText() : openingText(row.opening), closingText(row.closing),
                        timetableName(names, row.destination)});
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
    {"a negative adjusted time is the end of day 40 of the previous real day",
     2005,
     7,
     21,
     1.0F,
     -3.0F,
     {" OPENED", "00:09", "P13"},
     {" 07/21 00:27", "00:45", "P14"},
     {" 07/21 23:15", "23:33", "P10"}},
    {"an offset past real midnight starts day 1 of the next real day",
     2005,
     7,
     21,
     86399.0F,
     4.5F,
     {" OPENED", "00:09", "P15"},
     {" 07/22 00:27", "00:45", "P16"},
     {" 07/22 23:15", "23:33", "P12"}},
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

TEST(Schedule, RowsFollowTheAdjustedMomentAndTheRealDate) {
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

TEST(Schedule, RowsStayWhileTheDayNumberRunsAheadOfGameMidnight) {
    // Game day 1 ends at 2160 s; the day number the main window shows is 2 from 2159.5 s on. The gate of day 1 is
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

TEST(Schedule, MainWindowDayOutsideItsRangeFallsBackToTheMomentsDay) {
    // Before the main window's first tick its day is 0.
    const int32_t today = daySerial(2005, 7, 21);
    const FirstGate fallback = firstGate(today, 0, 0, 43200.0F, 0.0F);
    const FirstGate ticked = firstGate(today, 0, 21, 43200.0F, 0.0F);
    EXPECT_EQ(fallback.row.opening, ticked.row.opening);
    EXPECT_EQ(fallback.row.closing, ticked.row.closing);
    EXPECT_EQ(fallback.row.destination, ticked.row.destination);
    EXPECT_EQ(fallback.opened, ticked.opened);
}

TEST(Schedule, AHugeOffsetStillGivesRowsOfOneRealDay) {
    const int32_t today = daySerial(2005, 7, 21);
    for (const float adjust : {3.0e38F, -3.0e38F, 86400.0F * 1000.0F}) {
        SCOPED_TRACE(adjust);
        const FirstGate gate = firstGate(today, 0, GameClock::at(43200.0F, adjust).day, 43200.0F, adjust);
        EXPECT_GE(gate.row.opening, int64_t{today - 1} * 86400);
        EXPECT_LT(gate.row.opening, int64_t{today + 1} * 86400);
        EXPECT_GE(gate.row.destination, 0);
        EXPECT_LT(gate.row.destination, 21);
    }
}

TEST(Schedule, Texts) {
    platform::FixedClock clock(2005, 7, 21, 43200.0);
    EXPECT_EQ(timetableTitle(clock.now()), QStringLiteral("ムーンゲートリスト - 07/21 12:00:00"));
    clock.set(2005, 1, 2, 3 * 3600 + 4 * 60 + 5);
    EXPECT_EQ(timetableTitle(clock.now()), QStringLiteral("ムーンゲートリスト - 01/02 03:04:05"));
    // The gate that opened before real midnight of the first day shown.
    EXPECT_EQ(openingText(int64_t{daySerial(2005, 7, 21)} * 86400 - 540), QStringLiteral(" 07/20 23:51"));
    EXPECT_EQ(closingText(0), QStringLiteral("00:00"));
    EXPECT_EQ(closingText(86399), QStringLiteral("23:59"));
}

TEST(Schedule, NamesAreTheTextAfterTheFirstEqualsSign) {
    const QStringList names =
        timetableNames({QStringLiteral("g=Alpha=Beta"), QStringLiteral("NoEquals"), QStringLiteral("k=")});
    EXPECT_EQ(names, QStringList({QStringLiteral("Alpha=Beta"), QStringLiteral("NoEquals"), QString()}));
    EXPECT_EQ(timetableName(names, 2), QString());
    EXPECT_EQ(timetableName(names, 3), QString());
    EXPECT_EQ(timetableName(names, -1), QString());
}

}  // namespace
