#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "clock/Calibration.h"
#include "clock/GameClock.h"

namespace {

// What the strip's game-time field shows for a reading and an offset (the weekday does not depend on them).
QString stripTime(float realSeconds, float adjust) {
    const GameClock clock = GameClock::at(realSeconds, adjust);
    return gameTimeText(QStringLiteral("Lughnasadh"), clock.hour, clock.minute);
}

bool showsMinute(float realSeconds, float adjust, int16_t hour, int16_t minute) {
    const GameClock clock = GameClock::at(realSeconds, adjust);
    return clock.hour == hour && clock.minute == minute;
}

// How far a new offset moves the clock against the old one, whole real days left out.
double movedWithinTheDay(float before, float after) {
    double moved = std::fmod(static_cast<double>(after) - std::fmod(static_cast<double>(before), 86400.0), 86400.0);
    if (moved > 43200) moved -= 86400;
    if (moved < -43200) moved += 86400;
    return moved;
}

// Game day n after day d, on the 40-day round of the real day.
int16_t dayAfter(int16_t day, int16_t shift) { return static_cast<int16_t>((day - 1 + shift + 40) % 40 + 1); }

struct Case {
    const char* what;
    float realSeconds;
    float adjust;
    const char* typed;
    int16_t dayShift;  // how the title's game day moves: -1 back over game midnight, +1 forward, 0 not at all
};

// 52227 s is 14:30:27 real: game day 25 at 04:18 with no offset.
const Case kCases[] = {
    {"later the same game day", 52227.0F, 0.0F, "07:05", 0},
    {"earlier the same game day", 52227.0F, 0.0F, "01:00", 0},
    {"the minute already shown is centred", 52227.0F, 0.0F, "04:18", 0},
    {"not quite half a game day ahead", 52227.0F, 0.0F, "16:17", 0},
    {"not quite half a game day back goes over midnight", 52227.0F, 0.0F, "16:19", -1},
    {"23:59 typed at 00:01 goes back over game midnight", 2160.0F * 10 + 2.0F, 0.0F, "23:59", -1},
    {"00:02 typed at 23:58 goes forward over game midnight", 2160.0F * 11 - 2.5F, 0.0F, "00:02", 1},
    {"23:59 typed at real midnight goes back into the previous real day", 0.0F, 0.0F, "23:59", -1},
    {"00:30 typed in the real day's last second goes on into the next", 86399.0F, 0.0F, "00:30", 1},
    {"a fractional offset", 52227.0F, 4.37F, "07:05", 0},
    {"a fractional offset, the minute it already shows", 52227.37F, 4.37F, "04:18", 0},
    {"a large negative offset", 52227.0F, -50000.0F, "12:34", 0},
    {"a negative offset that takes the sum below zero", 100.0F, -50000.0F, "00:00", 1},
    {"a huge offset single precision still holds to a second", 52227.0F, 12345678.0F, "09:41", 0},
    {"a huge negative offset", 52227.25F, -9876543.0F, "21:07", 0},
    {"h:mm", 52227.0F, 0.0F, "7:05", 0},
    {"full-width digits and colon", 52227.0F, 0.0F, "０７：０５", 0},
    {"full-width h:mm with ideographic blanks around it", 52227.0F, 0.0F, "　７：０５　", 0},
    {"mixed widths", 52227.0F, 0.0F, "0７:0５", 0},
};

// Every change of the offset by whole hundredths within half a game day either way that makes the strip show
// the minute, as a window [low, high] around the one nearest to no change at all.
struct Window {
    bool found;
    double low;
    double high;
};

Window nearestWindowByBruteForce(float realSeconds, float adjust, int16_t hour, int16_t minute) {
    const auto shows = [&](int32_t hundredths) {
        const auto candidate = static_cast<float>(static_cast<double>(adjust) + hundredths / 100.0);
        return showsMinute(realSeconds, candidate, hour, minute);
    };
    for (int32_t distance = 0; distance <= 108000; ++distance) {
        for (const int32_t step : {distance, -distance}) {
            if (!shows(step)) continue;
            int32_t low = step;
            int32_t high = step;
            while (low > -108000 && shows(low - 1)) --low;
            while (high < 108000 && shows(high + 1)) ++high;
            return {true, low / 100.0, high / 100.0};
        }
    }
    return {false, 0, 0};
}

TEST(Calibration, TheStripShowsTheTypedMinuteWithTheSmallestChange) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const TypedTime typed = parseGameTime(QString::fromUtf8(c.typed));
        ASSERT_EQ(typed.error, TypedTimeError::None);
        const float calibrated = calibratedAdjust(c.realSeconds, c.adjust, typed.hour, typed.minute);
        const double change = static_cast<double>(calibrated) - static_cast<double>(c.adjust);

        // Recomputed with the strip's own arithmetic, at the very reading the dialog used.
        EXPECT_EQ(stripTime(c.realSeconds, calibrated).toStdString(),
                  gameTimeText(QStringLiteral("Lughnasadh"), typed.hour, typed.minute).toStdString());
        EXPECT_EQ(GameClock::at(c.realSeconds, calibrated).day,
                  dayAfter(GameClock::at(c.realSeconds, c.adjust).day, c.dayShift));
        EXPECT_LE(std::fabs(change), 1080.0);

        // The occurrence of the minute nearest to no change at all, found by trying every hundredth.
        const Window window = nearestWindowByBruteForce(c.realSeconds, c.adjust, typed.hour, typed.minute);
        ASSERT_TRUE(window.found);
        const double spacing =
            std::fabs(static_cast<double>(calibrated) - static_cast<double>(std::nextafter(calibrated, 0.0F)));
        EXPECT_GE(change, window.low - spacing);
        EXPECT_LE(change, window.high + spacing);

        // The game clock stands in the middle of the game minute, to the clock's hundredths and the offset's
        // precision: at most 0.75 s from any moment of the minute the game may be at.
        const double clock = static_cast<double>(GameClock::at(c.realSeconds, calibrated).clockValue);
        const double middle = typed.hour * 90.0 + typed.minute * 1.5 + 0.75;
        double off = std::fmod(clock - middle, 2160.0);
        if (off > 1080) off -= 2160;
        if (off < -1080) off += 2160;
        EXPECT_LE(std::fabs(off), 0.005 + spacing / 2 + 1e-6) << "clock value " << clock;
    }
}

TEST(Calibration, AnOffsetTooLargeForTheMinuteComesBackByWholeRealDays) {
    struct Far {
        const char* what;
        float adjust;
    };
    const Far cases[] = {
        {"two seconds between neighbouring values", 3.0e7F},
        {"a minute between neighbouring values", 1.0e9F},
        {"negative and far", -4.0e12F},
        {"the largest single", std::numeric_limits<float>::max()},
        {"the lowest single", std::numeric_limits<float>::lowest()},
        {"beyond the reach of double precision's seconds", 9.3e15F},
        {"beyond it, negative", -9.3e15F},
        {"beyond the 64-bit integers", 1.0e20F},
        {"far beyond them, negative", -3.0e38F},
    };
    for (const Far& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* time : {"00:00", "07:05", "12:34", "23:59"}) {
            SCOPED_TRACE(time);
            const TypedTime typed = parseGameTime(QString::fromLatin1(time));
            const float calibrated = calibratedAdjust(52227.0F, c.adjust, typed.hour, typed.minute);
            EXPECT_TRUE(showsMinute(52227.0F, calibrated, typed.hour, typed.minute));
            EXPECT_LE(std::fabs(movedWithinTheDay(c.adjust, calibrated)), 1080.0);
            // As few days taken away as single precision needs: it still holds the offset to a second.
            EXPECT_LT(std::fabs(calibrated), 16777216.0F);
            EXPECT_GT(std::fabs(calibrated), 16777216.0F - 86400.0F - 2 * 1080.0F);
            EXPECT_EQ(std::signbit(calibrated), std::signbit(c.adjust));
        }
    }
}

TEST(Calibration, EveryMinuteOfTheGameDayCanBeSetFromAnywhere) {
    // A sweep: from several readings and offsets, each of the 1440 minutes is hit.
    const float readings[] = {0.0F, 0.37F, 2159.5F, 43200.0F, 86399.99F};
    // The last one lies where single precision starts to run out.
    const float offsets[] = {0.0F, 4.37F, -50000.0F, 16777215.0F};
    for (const float reading : readings) {
        for (const float adjust : offsets) {
            for (int16_t minute = 0; minute < 1440; ++minute) {
                const auto h = static_cast<int16_t>(minute / 60);
                const auto m = static_cast<int16_t>(minute % 60);
                const float calibrated = calibratedAdjust(reading, adjust, h, m);
                ASSERT_TRUE(showsMinute(reading, calibrated, h, m))
                    << "reading " << reading << " offset " << adjust << " minute " << minute;
                ASSERT_LE(std::fabs(movedWithinTheDay(adjust, calibrated)), 1080.0 + 0.5);
            }
        }
    }
}

TEST(Calibration, TypedTimesAreReadOrRefusedWithAReason) {
    struct Typed {
        const char* what;
        const char* text;
        TypedTimeError error;
        int16_t hour;
        int16_t minute;
    };
    const Typed cases[] = {
        {"hh:mm", "07:05", TypedTimeError::None, 7, 5},
        {"h:mm", "7:05", TypedTimeError::None, 7, 5},
        {"midnight", "00:00", TypedTimeError::None, 0, 0},
        {"the day's last minute", "23:59", TypedTimeError::None, 23, 59},
        {"blanks around it", "  12:30 ", TypedTimeError::None, 12, 30},
        {"full width", "１２：３０", TypedTimeError::None, 12, 30},
        {"full-width colon only", "12：30", TypedTimeError::None, 12, 30},
        {"empty", "", TypedTimeError::Empty, 0, 0},
        {"only blanks", " 　 ", TypedTimeError::Empty, 0, 0},
        {"hour 24", "24:00", TypedTimeError::HourOutOfRange, 0, 0},
        {"hour 25", "25:00", TypedTimeError::HourOutOfRange, 0, 0},
        {"full-width hour 25", "２５：００", TypedTimeError::HourOutOfRange, 0, 0},
        {"minute 60", "12:60", TypedTimeError::MinuteOutOfRange, 0, 0},
        {"hour and minute both too large: the hour is named", "99:99", TypedTimeError::HourOutOfRange, 0, 0},
        {"letters", "ab:cd", TypedTimeError::NotATime, 0, 0},
        {"a letter among digits", "12:3a", TypedTimeError::NotATime, 0, 0},
        {"a word", "noon", TypedTimeError::NotATime, 0, 0},
        {"one minute digit", "12:5", TypedTimeError::NotATime, 0, 0},
        {"three hour digits", "123:45", TypedTimeError::NotATime, 0, 0},
        {"no hour", ":30", TypedTimeError::NotATime, 0, 0},
        {"no colon", "1230", TypedTimeError::NotATime, 0, 0},
        {"another separator", "12.30", TypedTimeError::NotATime, 0, 0},
        {"seconds too", "12:30:00", TypedTimeError::NotATime, 0, 0},
        {"a sign", "-1:30", TypedTimeError::NotATime, 0, 0},
        {"a blank inside", "12 :30", TypedTimeError::NotATime, 0, 0},
        {"digits of another script", "١٢:٣٠", TypedTimeError::NotATime, 0, 0},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.what);
        const TypedTime typed = parseGameTime(QString::fromUtf8(c.text));
        EXPECT_EQ(typed.error, c.error);
        if (c.error != TypedTimeError::None) {
            EXPECT_FALSE(typedTimeMessage(typed.error).isEmpty());
            continue;
        }
        EXPECT_EQ(typed.hour, c.hour);
        EXPECT_EQ(typed.minute, c.minute);
        EXPECT_TRUE(typedTimeMessage(typed.error).isEmpty());
    }
    // Each reason has words of its own.
    EXPECT_NE(typedTimeMessage(TypedTimeError::Empty), typedTimeMessage(TypedTimeError::NotATime));
    EXPECT_NE(typedTimeMessage(TypedTimeError::HourOutOfRange), typedTimeMessage(TypedTimeError::MinuteOutOfRange));
}

TEST(Calibration, TheChangeReadsInHundredthsOfARealSecond) {
    struct Shown {
        double change;
        const char* text;
    };
    const Shown cases[] = {
        {0.0, "0.00 秒"},    {-0.004, "0.00 秒"},      {1077.75, "+1077.75 秒"}, {-3.0, "-3.00 秒"},
        {0.125, "+0.12 秒"}, {-1080.0, "-1080.00 秒"}, {4.37, "+4.37 秒"},
    };
    for (const Shown& c : cases) {
        EXPECT_EQ(adjustChangeText(c.change).toStdString(), c.text) << c.change;
    }
}

}  // namespace
