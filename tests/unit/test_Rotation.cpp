/*
 * Checks the moongate rotation as a calculation from plain numbers: real days since 2005-07-21,
 * game day, game hour and list length go in, a destination and an open flag come out. A table of
 * chosen moments fixes the boundaries, and two sweeps then test the rule over long runs of days
 * and over list lengths up to 21. The remaining tests cover the calendar count that such a real
 * day number comes from, and the texts shown for a gate. No state is shared between tests, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "moongate/Rotation.h"

namespace {

using moongate::gateAt;

struct GateCase {
    const char* what;
    int32_t count;
    // Real days from the reference date, negative before it; each holds 40 game days, numbered
    // from 1.
    int32_t realDay;
    int16_t gameDay;
    int16_t gameHour;
    // Counted from 1, so 0 is free to mean that the list is empty.
    int16_t destination;
    bool open;
};

class MoongateRotation : public ::testing::TestWithParam<GateCase> {};

TEST_P(MoongateRotation, GivesTheStripsDestinationAndState) {
    const GateCase& c = GetParam();
    const moongate::Gate gate = gateAt(c.realDay, c.gameDay, c.gameHour, c.count);
    EXPECT_EQ(gate.destination, c.destination);
    EXPECT_EQ(gate.open, c.open);
}

const GateCase kGateCases[] = {
    {"reference day, game noon: this day's gate opens next", 21, 0, 1, 12, 16, false},
    {"reference day, game 03:00: the previous day's gate is open", 21, 0, 1, 3, 15, true},
    {"last hour before 06:00 keeps the previous gate", 21, 0, 1, 5, 15, true},
    {"game 06:00 moves on to this day's gate", 21, 0, 1, 6, 16, false},
    {"game 17:00 still waits", 21, 0, 1, 17, 16, false},
    {"game 18:00 opens the same gate", 21, 0, 1, 18, 16, true},
    {"a remainder of 0 is the last destination", 21, 0, 6, 12, 21, false},
    {"the previous of destination 1 wraps to 21", 21, 0, 7, 2, 21, true},
    {"last game day of a real day, at night", 21, 0, 40, 20, 13, true},
    {"after real midnight the same gate is still open", 21, 1, 1, 3, 13, true},
    {"after real midnight the next gate comes at 06:00", 21, 1, 1, 12, 14, false},
    {"21 real days on, the cycle repeats", 21, 21, 1, 12, 16, false},
    {"a day before the reference date continues the rotation", 21, -1, 40, 20, 15, true},
    {"a day before the reference date, after its midnight", 21, 0, 1, 3, 15, true},
    {"21 days before the reference date is the reference day", 21, -21, 1, 12, 16, false},
    {"far in the past: -38554 mod 21 is 2, offset 11", 21, -38554, 1, 12, 12, false},
    {"five names", 5, 7, 3, 12, 4, false},
    {"five names before the reference date", 5, -3, 3, 12, 4, false},
    {"one name at night", 1, 12345, 17, 2, 1, true},
    {"one name by day", 1, 12345, 17, 12, 1, false},
    {"more than 21 names rotate through the first 21", 30, 0, 6, 12, 21, false},
    {"no names: no destination", 0, 0, 1, 12, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MoongateRotation, ::testing::ValuesIn(kGateCases));

// Over any stretch of game days, across real midnights and the reference date, the gate moves on by exactly
// one place per game day: destination ((G + 15) mod 21) + 1 with G the game days since 2005-07-21 00:00.
TEST(MoongateRotation, MovesOnePlacePerGameDayAcrossRealDays) {
    // These 91 real days span more than two full cycles on either side of the reference date, as
    // the rotation repeats after 21 real days (840 game days, a multiple of 21).
    for (int32_t realDay = -45; realDay <= 45; ++realDay) {
        for (int16_t gameDay = 1; gameDay <= 40; ++gameDay) {
            const int64_t g = int64_t{realDay} * 40 + (gameDay - 1);
            // The remainder of a negative number is negative in C++, so 21 is added before the
            // second remainder. For real day -1, game day 40: g is -1, -1 + 21 + 15 is 35, 35 % 21
            // is 14, and the destination is 15, as in the table above.
            const auto expected = static_cast<int16_t>((g % 21 + 21 + 15) % 21 + 1);
            ASSERT_EQ(gateAt(realDay, gameDay, 12, 21).destination, expected) << realDay << " " << gameDay;
            // Before 06:00 the previous game day's gate, after 18:00 this one's.
            const auto previous = static_cast<int16_t>(expected == 1 ? 21 : expected - 1);
            ASSERT_EQ(gateAt(realDay, gameDay, 0, 21).destination, previous) << realDay << " " << gameDay;
            ASSERT_EQ(gateAt(realDay, gameDay, 23, 21).destination, expected) << realDay << " " << gameDay;
        }
    }
}

TEST(MoongateRotation, StaysWithinTheListForEveryLength) {
    for (int32_t count = 1; count <= 21; ++count) {
        for (int32_t realDay = -30; realDay <= 30; ++realDay) {
            // Hours 0 and 5 on game day 1 reach back to the last gate of the previous real day,
            // where stepping back from destination 1 must give the list's length and not 0.
            for (int16_t hour : {int16_t{0}, int16_t{5}, int16_t{6}, int16_t{18}, int16_t{23}}) {
                const int16_t d = gateAt(realDay, 1, hour, count).destination;
                ASSERT_GE(d, 1);
                ASSERT_LE(d, count);
            }
        }
    }
}

TEST(MoongateRotation, RealDayCountCountsCalendarDaysFromTheReferenceDate) {
    struct Case {
        int32_t year;
        int16_t month;
        int16_t day;
        int32_t count;
    };
    // From 1899-12-30 to 1900-03-01 is 61 days (2 + 31 + 28); a leap day in 1900 would make it 62.
    const Case cases[] = {
        {2005, 7, 21, 0},
        {2005, 7, 22, 1},
        {2005, 7, 20, -1},
        {2005, 8, 11, 21},
        // Day 0 of the toolkit's date numbering is 38554 days before.
        {1899, 12, 30, -38554},
        {2026, 12, 20, 7822},
        // Leap days: 2008 has one, 1900 none.
        {2008, 3, 1, 954},
        {1900, 3, 1, -38493},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moongate::realDayCount(c.year, c.month, c.day), c.count) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(MoongateRotation, StateTextIsOpenOrNext) {
    EXPECT_EQ(moongate::stateText(true), QStringLiteral("開門中"));
    EXPECT_EQ(moongate::stateText(false), QStringLiteral("次は..."));
}

// The name at index i is P(i + 1), so a wrong index shows directly in the tip.
QStringList names(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i) list << QStringLiteral("P%1").arg(i);
    return list;
}

TEST(MoongateRotation, GateTipNamesTheGateAndTheNextTwo) {
    struct Case {
        const char* what;
        int count;
        // Counted from 0, unlike a gate's destination; with 21 names, position 19 is P20, and two
        // places on wraps to index 0, P1.
        int32_t position;
        const char* tip;
    };
    const Case cases[] = {
        {"wraps after the last", 21, 19, "[P20] - P21 - P1"},
        {"the last", 21, 20, "[P21] - P1 - P2"},
        {"the first", 21, 0, "[P1] - P2 - P3"},
        {"no selection", 21, -1, ""},
        {"one name", 1, 0, "[P1] - P1 - P1"},
        {"two names", 2, 1, "[P2] - P1 - P2"},
        {"empty list", 0, 0, ""},
        {"past the end", 5, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Qt treats a null and an empty QString as equal, so the cases without a tip accept
        // either.
        EXPECT_EQ(moongate::gateTip(names(c.count), c.position), QString::fromUtf8(c.tip));
    }
}

}  // namespace
