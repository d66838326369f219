/*
 * Checks the conversion of real seconds since midnight plus an offset into game time, the texts
 * made from it, and the real date's text and day number. A real day holds 40 game days of 2160
 * seconds, so a game hour lasts 90 real seconds and a game minute 1.5. The clock cases pass their
 * values straight to GameClock::at, while the date cases go through a FixedClock; neither depends
 * on the computer's time.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "clock/GameClock.h"
#include "common/Numeric.h"
#include "clock/RealDate.h"
#include "common/modCommon.h"

namespace {

struct ClockCase {
    const char* what;
    float realSeconds;
    float adjust;
    // 0 marks a case whose exact result isn't stated. Real results start at 1, so the marker can't
    // be mistaken for one.
    int16_t day;
    int16_t hour;
    int16_t minute;
};

const ClockCase kClockCases[] = {
    {"real midnight is day 1 at 00:00", 0.0F, 0.0F, 1, 0, 0},
    {"just before the first game midnight", 2159.4F, 0.0F, 1, 23, 59},
    {"day flips half a second before game midnight", 2159.5F, 0.0F, 2, 23, 59},
    {"second game day starts at 2160 s", 2160.0F, 0.0F, 2, 0, 0},
    {"one real hour in", 3600.0F, 0.0F, 2, 16, 0},
    {"real noon starts day 21", 43200.0F, 0.0F, 21, 0, 0},
    {"last moments of the real day are day 40", 86399.4F, 0.0F, 40, 23, 59},
    {"rounded clock value 86400 stays day 40", 86399.6F, 0.0F, 40, 23, 59},
    {"offset wraps past real midnight", 86390.0F, 30.0F, 1, 0, 13},
    {"offset adds whole hundredths", 12.3F, 1.5F, 1, 0, 9},
    {"offset 4.5 runs three game minutes ahead", 0.0F, 4.5F, 1, 0, 3},
    {"two up-clicks run two game minutes behind", 7.5F, -3.0F, 1, 0, 3},
    // A negative sum wraps into the end of the previous real day instead of going below day 1.
    {"negative sum wraps to the day's end", 10.0F, -12.0F, 40, 23, 58},
    {"negative sum of a whole game day", 0.0F, -2160.0F, 40, 0, 0},
    // Sums whose hundredths leave the 32-bit range are reduced modulo one real day first.
    {"huge positive offset", 0.0F, 86400.0F * 1000.0F + 3600.0F, 2, 16, 0},
    {"huge negative offset", 3600.0F, -86400.0F * 1000.0F, 2, 16, 0},
    {"offset at the float limit", 0.0F, 3.0e38F, 0, -1, -1},
};

TEST(GameClock, DayHourAndMinuteFollowTheRealSeconds) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.what);
        const GameClock clock = GameClock::at(c.realSeconds, c.adjust);
        if (c.day == 0) {
            // Only the ranges can be stated for an offset this far out.
            EXPECT_GE(clock.day, 1);
            EXPECT_LE(clock.day, 40);
            EXPECT_GE(clock.hour, 0);
            EXPECT_LE(clock.hour, 23);
            EXPECT_GE(clock.minute, 0);
            EXPECT_LE(clock.minute, 59);
            continue;
        }
        EXPECT_EQ(clock.day, c.day);
        EXPECT_EQ(clock.hour, c.hour);
        EXPECT_EQ(clock.minute, c.minute);
    }
}

TEST(GameClock, TheGameTimeKeepsItsDayWhileTheDayNumberRunsAhead) {
    struct Case {
        const char* what;
        float realSeconds;
        int16_t day;
        int16_t timeDay;
        int16_t hour;
    };
    // The day number moves at 2159.5, but timeDay and the hour move together at 2159.99. In
    // between, day with hour would name a moment a whole game day too late, so code that needs a
    // point in time has to pair the hour with timeDay.
    const Case cases[] = {
        {"before the early flip", 2159.4F, 1, 1, 23},
        {"the day number has moved on, the game time not", 2159.5F, 2, 1, 23},
        {"the last hundredths before game midnight", 2159.98F, 2, 1, 23},
        {"game midnight", 2159.99F, 2, 2, 0},
        {"the next game day", 2160.0F, 2, 2, 0},
        {"the real day's last game day", 86399.4F, 40, 40, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameClock clock = GameClock::at(c.realSeconds, 0.0F);
        EXPECT_EQ(clock.day, c.day);
        EXPECT_EQ(clock.timeDay, c.timeDay);
        EXPECT_EQ(clock.hour, c.hour);
    }
}

// A sum outside the real day is brought back by 86400: 86390 + 30 becomes 20, and 10 - 12 becomes
// 86398. The float comparison allows for the rounding of sums such as 12.3 + 1.5.
TEST(GameClock, ClockValueIsTheWrappedSumInHundredths) {
    EXPECT_FLOAT_EQ(GameClock::at(0.0F, 0.0F).clockValue, 0.0F);
    EXPECT_FLOAT_EQ(GameClock::at(12.3F, 1.5F).clockValue, 13.8F);
    EXPECT_FLOAT_EQ(GameClock::at(86390.0F, 30.0F).clockValue, 20.0F);
    EXPECT_FLOAT_EQ(GameClock::at(10.0F, -12.0F).clockValue, 86398.0F);
}

TEST(GameClock, StaysInRangeAroundMidnightForNegativeOffsets) {
    // Every tenth of a second through the first minute after midnight with an offset that makes the sum negative.
    for (int32_t tenth = 0; tenth < 600; ++tenth) {
        // The sum is negative up to tenth 449 and exactly zero at 450, so the loop crosses the
        // wrap in mid-run. The upper bounds exclude 86400, which would already belong to the next
        // day.
        const GameClock clock = GameClock::at(static_cast<float>(tenth) / 10.0F, -45.0F);
        ASSERT_GE(clock.clockValue, 0.0F) << tenth;
        ASSERT_LT(clock.clockValue, 86400.0F) << tenth;
        ASSERT_GE(clock.day, 1) << tenth;
        ASSERT_LE(clock.day, 40) << tenth;
        ASSERT_GE(clock.secondOfDay, 0) << tenth;
        ASSERT_LT(clock.secondOfDay, 86400) << tenth;
    }
}

TEST(GameClock, TitleAndGameTimeTexts) {
    EXPECT_EQ(titleText(1), QStringLiteral("Horaweld(1/40)"));
    EXPECT_EQ(titleText(40), QStringLiteral("Horaweld(40/40)"));
    EXPECT_EQ(gameTimeText(QStringLiteral("Alban Eiler"), 7, 5), QStringLiteral("Alban Eiler 07:05 TT"));
    EXPECT_EQ(gameTimeText(QStringLiteral("Samhain"), 23, 59), QStringLiteral("Samhain 23:59 TT"));
}

TEST(GameClock, ShadowDirectionSectorsIncludeTheirEnds) {
    struct Case {
        int32_t gameSecond;
        const char* direction;
    };
    // A sector includes its last second: 5400 is still the first direction and 5401 the next.
    // 86400 is accepted as the end of the last sector, while -1 and 86401 give an empty text.
    const Case cases[] = {
        {0, "南"},         {5400, "南"},      {5401, "南南西"}, {10800, "南南西"}, {15480, "南西"},
        {21600, "西南西"}, {43200, "北北西"}, {43201, "北"},    {64801, "東"},     {86399, "南南東"},
        {86400, "南南東"}, {-1, ""},          {86401, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetShadowDirection(c.gameSecond), QString::fromUtf8(c.direction)) << c.gameSecond;
    }
}

TEST(GameClock, AdjustTextRoundTrips) {
    struct Case {
        float value;
        const char* text;
    };
    // The comparison back to float is exact, so the text must lose no digits, and large values
    // must be written out without an exponent.
    const Case cases[] = {{0.0F, "0"},   {1.5F, "1.5"},   {-3.0F, "-3"},
                          {4.5F, "4.5"}, {-1.5F, "-1.5"}, {1.0e10F, "10000000000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(singleToText(c.value), QString::fromLatin1(c.text)) << c.text;
        EXPECT_EQ(adjustFromText(QString::fromLatin1(c.text)), c.value) << c.text;
    }
    // Many clicks in a row still store the exact value.
    float adjust = 0.0F;
    // The step adds up to 1500 over 1000 clicks. 1.5 and its multiples here are exact in binary,
    // so repeated adding doesn't drift as a step of 0.1 would.
    for (int i = 0; i < 1000; ++i) adjust += kAdjustStep;
    EXPECT_EQ(singleToText(adjust), QStringLiteral("1500"));
}

TEST(GameClock, AdjustFromTextTakesTheLeadingNumber) {
    struct Case {
        const char* text;
        float value;
    };
    // Reading stops at the first character that can't belong to the number, so a decimal comma
    // leaves 1. Text without a number gives 0, and so do nan, inf and values too large for a
    // float, which keeps the offset finite.
    const Case cases[] = {
        {"4.5abc", 4.5F}, {"abc", 0.0F}, {"", 0.0F},     {"  -3 ", -3.0F}, {"+1.5", 1.5F},
        {"nan", 0.0F},    {"inf", 0.0F}, {"-inf", 0.0F}, {"1e99", 0.0F},   {"1,5", 1.0F},
    };
    for (const Case& c : cases) EXPECT_EQ(adjustFromText(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(RealDate, FormatsWithTheLocaleWeekday) {
    // The default locale belongs to the whole process and is read when the text is made, so the
    // same moment gives another weekday name after the switch below. The last line sets the C
    // locale for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The 0.4 shows that a fraction of a second is dropped from the text.
    const platform::FixedClock thursday(2005, 10, 6, 14 * 3600 + 30 * 60 + 27.4);
    EXPECT_EQ(formatRealDate(thursday.now()), QStringLiteral("2005/10/06(Thu) 14:30:27"));
    const platform::FixedClock sunday(2026, 1, 4, 5.0);
    EXPECT_EQ(formatRealDate(sunday.now()), QStringLiteral("2026/01/04(Sun) 00:00:05"));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(formatRealDate(thursday.now()), QStringLiteral("2005/10/06(木) 14:30:27"));
    QLocale::setDefault(QLocale::c());
}

TEST(RealDate, DaySerialCountsDaysFrom1970) {
    struct Case {
        int32_t year;
        int16_t month;
        int16_t day;
        int32_t serial;
    };
    // The cases cover a negative serial before 1970 and a leap day: 29 February and 1 March 2000
    // are neighbours, 11016 and 11017.
    const Case cases[] = {
        {1970, 1, 1, 0}, {1969, 12, 31, -1}, {2005, 7, 21, 12985}, {2000, 2, 29, 11016}, {2000, 3, 1, 11017},
    };
    for (const Case& c : cases) EXPECT_EQ(daySerial(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month;
}

}  // namespace
