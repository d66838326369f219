#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "clock/WakeSchedule.h"
#include "moongate/Rotation.h"
#include "moongate/Schedule.h"
#include "platform/system/ClockSource.h"
#include "support/GateMoments.h"

namespace {

using namespace moongate;

GateCountdown countdownAt(int32_t year, int16_t month, int16_t day, double seconds, float adjust) {
    const platform::FixedClock clock(year, month, day, seconds);
    return gateCountdown(clock.now(), adjust);
}

QString textAt(int32_t year, int16_t month, int16_t day, double seconds, float adjust) {
    return countdownText(countdownAt(year, month, day, seconds, adjust));
}

double hms(int h, int m, double s) { return h * 3600.0 + m * 60.0 + s; }

// Without an offset game day 1 begins at real midnight: its gate opens at 00:27:00 and shuts at 00:45:00; the gate
// of the day before opened at 23:51:00 and shuts at 00:09:00.
TEST(GateCountdown, CountsTheComputersSecondsToTheNextChange) {
    struct Case {
        const char* what;
        int16_t day;
        double seconds;
        float adjust;
        const char* text;
    };
    const Case cases[] = {
        {"just before an opening", 21, hms(0, 26, 59), 0.0F, "開門まで 00:01"},
        {"within the last second before it", 21, hms(0, 26, 59.9), 0.0F, "開門まで 00:01"},
        {"at the opening", 21, hms(0, 27, 0), 0.0F, "閉門まで 18:00"},
        {"just after it", 21, hms(0, 27, 0.5), 0.0F, "閉門まで 18:00"},
        {"a second after it", 21, hms(0, 27, 1), 0.0F, "閉門まで 17:59"},
        {"just before a closing", 21, hms(0, 44, 59.5), 0.0F, "閉門まで 00:01"},
        {"at the closing", 21, hms(0, 45, 0), 0.0F, "開門まで 18:00"},
        {"after it", 21, hms(0, 45, 1), 0.0F, "開門まで 17:59"},
        {"the last second of the real day, open across midnight", 20, hms(23, 59, 59), 0.0F, "閉門まで 09:01"},
        {"real midnight", 21, hms(0, 0, 0), 0.0F, "閉門まで 09:00"},
        {"the first gate of the day shut since 00:09", 21, hms(0, 9, 0), 0.0F, "開門まで 18:00"},
        // Half a second ahead: the gate opens at 00:26:59.5, in the second the timetable prints, 00:26:59.
        {"ahead by half a second, the second of the opening", 21, hms(0, 26, 59.2), 0.5F, "開門まで 00:00"},
        {"ahead by half a second, after the opening", 21, hms(0, 26, 59.6), 0.5F, "閉門まで 18:00"},
        {"ahead by half a second, the second before", 21, hms(0, 26, 58.9), 0.5F, "開門まで 00:01"},
        // Half a minute behind: every change comes 30 s later on the computer's clock.
        {"behind, before its opening", 21, hms(0, 27, 0), -30.0F, "開門まで 00:30"},
        {"behind, at its opening", 21, hms(0, 27, 30), -30.0F, "閉門まで 18:00"},
        {"behind, across midnight", 21, hms(0, 0, 10), -30.0F, "閉門まで 09:20"},
        {"ahead a game hour, across midnight backwards", 20, hms(23, 58, 0), 90.0F, "閉門まで 09:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textAt(2026, 12, c.day, c.seconds, c.adjust), QString::fromUtf8(c.text));
    }
}

// At every whole second the computer's clock plus the count is the second the timetable prints for the opening
// (or, while open, the closing) of its first row, the state is its row's, and the alerts' opening falls in that
// second; over whole real days, around midnight, with offsets of either sign and any fraction.
TEST(GateCountdown, AgreesWithTheTimetableAndTheAlertsAtEverySecond) {
    for (const float adjust : {0.0F, 0.5F, -0.25F, 266.37F, -30.0F, -50000.0F, 123456.789F}) {
        SCOPED_TRACE(testing::Message() << "adjust " << adjust);
        int failures = 0;
        for (int32_t second = 86400 - 3000; second < 86400 + 3000 && failures < 5; ++second) {
            const int16_t day = second < 86400 ? 20 : 21;
            const int32_t within = second % 86400;
            const platform::FixedClock clock(2026, 12, day, within);
            const platform::LocalDateTime now = clock.now();
            const GateCountdown countdown = gateCountdown(now, adjust);
            const float reading = now.secondsSinceMidnight;
            const GameClock game = GameClock::at(reading, adjust);
            const FirstGate first = firstGate(daySerial(2026, 12, day), realDayCount(2026, 12, day), game.day, reading,
                                              adjust);
            const int64_t shown = int64_t{daySerial(2026, 12, day)} * 86400 + within;
            const int64_t printed = first.row.opening + (first.opened ? 1080 : 0);
            const std::vector<GateOpening> alerts = openingsFrom(localSeconds(now), adjust, 21, 2);
            const GateOpening& next = alerts[0].opens <= localSeconds(now) ? alerts[1] : alerts[0];
            const bool ok = countdown.open == first.opened && shown + countdown.seconds == printed &&
                            (countdown.open || std::floor(next.opens) == static_cast<double>(printed)) &&
                            countdown.open == gateAt(0, game.timeDay, game.hour, 21).open;
            if (!ok) {
                ++failures;
                ADD_FAILURE() << "at " << within << " on day " << day << ": " << countdownText(countdown).toStdString()
                              << ", timetable " << printed - shown << (first.opened ? " open" : " shut");
            }
        }
    }
}

// Between whole seconds, and at the very readings the strip wakes at (where its game hour turns, a few hundredths
// from the exact moment the alerts count with), the state is the strip's and the count never runs backwards or
// jumps.
TEST(GateCountdown, FollowsTheStripsStateAtItsOwnReadings) {
    std::mt19937 random(24);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (const float adjust : {0.0F, 0.013F, -0.007F, 4.37F, -86399.99F}) {
        SCOPED_TRACE(testing::Message() << "adjust " << adjust);
        const double from = localAt(2026, 12, 21, 0.0);
        for (const GateOpening& o : openingsIn(from + 600.0, from + 80000.0, adjust, 21)) {
            for (const double edge : {o.opens, o.closes}) {
                for (const double delta : {-0.02, -0.01, -0.005, 0.0, 0.005, 0.01, 0.02, 0.4 * fraction(random)}) {
                    const double seconds = edge - from + delta;
                    const platform::FixedClock clock(2026, 12, 21, seconds);
                    const platform::LocalDateTime now = clock.now();
                    const GameClock game = GameClock::at(now.secondsSinceMidnight, adjust);
                    const GateCountdown countdown = gateCountdown(now, adjust);
                    SCOPED_TRACE(testing::Message() << "at " << seconds << " (" << delta << " from a change)");
                    EXPECT_EQ(countdown.open, game.hour >= 18 || game.hour < 6);
                    // Next to a change the count is 0 or a whole gate's time, never a stray value.
                    EXPECT_TRUE(countdown.seconds <= 1 || countdown.seconds >= 1079) << countdown.seconds;
                }
            }
        }
    }
}

// The field needs no wake-up of its own: between one of the strip's wake-up moments and the next its text stays
// as the first reading gave it.
TEST(GateCountdown, ChangesOnlyAtTheStripsOwnWakeUps) {
    for (const float adjust : {0.0F, 0.485F, -0.013F, 266.37F}) {
        SCOPED_TRACE(testing::Message() << "adjust " << adjust);
        double now = 1500.0;
        int failures = 0;
        while (now < 3000.0 && failures < 5) {
            const double next = nextStripChange(now, adjust);
            const QString text = textAt(2026, 12, 21, now, adjust);
            for (const double part : {0.25, 0.5, 0.75, 0.999}) {
                const double between = now + (next - now) * part;
                if (static_cast<float>(between) >= static_cast<float>(next)) continue;
                if (textAt(2026, 12, 21, between, adjust) != text) {
                    ++failures;
                    ADD_FAILURE() << "the text changed at " << between << ", between the wake-ups at " << now
                                  << " and " << next;
                }
            }
            now = next;
        }
    }
}

TEST(GateCountdown, TextsNeverExceedTheirFiveCharacters) {
    EXPECT_EQ(countdownText({false, 0}), QStringLiteral("開門まで 00:00"));
    EXPECT_EQ(countdownText({true, 1080}), QStringLiteral("閉門まで 18:00"));
    EXPECT_EQ(countdownText({true, 59}), QStringLiteral("閉門まで 00:59"));
    // Never given, but held within the field all the same.
    EXPECT_EQ(countdownText({false, 100 * 60}), QStringLiteral("開門まで 99:59"));
    EXPECT_EQ(countdownText({false, -5}), QStringLiteral("開門まで 00:00"));
}

}  // namespace
