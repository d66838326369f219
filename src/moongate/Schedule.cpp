#include "moongate/Schedule.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "clock/WakeSchedule.h"
#include "common/Numeric.h"
#include "moongate/Rotation.h"

namespace moongate {

namespace {

// Game 06:00 and 18:00 in the hundredths of a second the clock value is read in.
constexpr int32_t kHundredthsPerGameDay = kRealSecondsPerGameDay * 100;
constexpr int32_t kMorningHundredths = kGameMorning * 100;
constexpr int32_t kEveningHundredths = kGameEvening * 100;

// Real second of game 18:00 of game day k (1..40), from the midnight of the game clock's real day.
constexpr int32_t openingSecond(int16_t k) { return kGameEvening + kRealSecondsPerGameDay * (k - 1); }

char16_t* putTwo(char16_t* out, int32_t value) {
    *out++ = static_cast<char16_t>(u'0' + value / 10 % 10);
    *out++ = static_cast<char16_t>(u'0' + value % 10);
    return out;
}

struct CivilDate {
    int16_t month;
    int16_t day;
};

CivilDate civilDate(int32_t serial) {
    using namespace std::chrono;
    const year_month_day date{sys_days{days{serial}}};
    return {static_cast<int16_t>(static_cast<unsigned>(date.month())),
            static_cast<int16_t>(static_cast<unsigned>(date.day()))};
}

// A gate is open from game 18:00 to game 06:00 of the next game day.
constexpr int32_t kOpenFor = kRealSecondsPerGameDay - (kGameEvening - kGameMorning);
// Far beyond any date the clock source gives: a moment outside it has no openings.
constexpr double kFarMoment = 1.0e15;

// How far the game clock's real day is ahead of the computer's clock at this reading: the offset less the whole
// real days that bring the reading plus it to the strip's clock value. An offset that carries the moment over real
// midnight (a positive one just before it, a negative one just after it) moves the game-day numbering to the
// neighbouring real day, and this takes it back. Within a real day either way, whatever the offset.
double offsetOfTheDay(float realSeconds, float adjust, const GameClock& clock) {
    const auto reading = static_cast<double>(realSeconds);
    const auto shown = static_cast<double>(clock.clockValue);
    const double offset = offsetWithinDay(adjust);
    double within = offset - std::floor((reading + offset) / kRealSecondsPerDay) * kRealSecondsPerDay;
    // The two agree to the clock's hundredths, or lie a day apart when one of them has just passed midnight.
    double apart = reading + within - shown;
    if (apart > kRealSecondsPerDay / 2) {
        within -= kRealSecondsPerDay;
        apart -= kRealSecondsPerDay;
    } else if (apart < -kRealSecondsPerDay / 2) {
        within += kRealSecondsPerDay;
        apart += kRealSecondsPerDay;
    }
    // An offset so large that the strip's sum loses the reading (beyond some 3.5e13 s its clock moves in steps,
    // beyond some 1e20 s it stands still): the rows count from the clock value it shows.
    if (!(std::fabs(apart) <= 1.0)) within = shown - reading;
    return std::isfinite(within) ? within : 0.0;
}

int64_t remainderUp(int64_t value, int64_t divisor) {
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

}  // namespace

FirstGate firstGate(int32_t today, int32_t d, int16_t tessaryDay, float realSeconds, float adjust) {
    const GameClock clock = GameClock::at(realSeconds, adjust);
    int16_t day = tessaryDay >= 1 && tessaryDay <= kGameDaysPerRealDay ? tessaryDay : clock.day;

    // The clock value is already brought into the real day, so a negative adjusted time falls at the end of the
    // previous day, in step with the day number the strip shows for it.
    const int32_t q = toInteger<int32_t>(static_cast<double>(clock.clockValue) * 100.0);
    const int32_t r = q % kHundredthsPerGameDay;
    // The day number moves on up to half a second before the game day ends; in that half second the moment is
    // still the evening of the ending day, whose gate is open, and the rows stay as they are.
    const auto positionDay = static_cast<int16_t>(q / kHundredthsPerGameDay + 1);
    if (day == clock.day && positionDay == day - 1) day = positionDay;

    // The timetable always counts with the full rotation, whatever the length of its list.
    int16_t n = gameDayDestination(d, day, kRotationLength);

    // The game clock's moments of the gate, from the midnight of its real day, are printed on the computer's clock:
    // the moment less the offset, in the second the computer's clock shows then (its fraction cut off, as a clock
    // shows seconds). With no offset the two clocks are one.
    const auto behind = static_cast<int64_t>(std::floor(-offsetOfTheDay(realSeconds, adjust, clock)));
    const int64_t midnight = int64_t{today} * kRealSecondsPerDay + behind;
    FirstGate gate{};
    if (r < kMorningHundredths) {
        // The gate of the previous game day is still open.
        n = previousDestination(n, kRotationLength);
        gate.opened = true;
        gate.row.opening = day >= 2 ? midnight + openingSecond(static_cast<int16_t>(day - 1))
                                    : midnight - kRealSecondsPerDay + openingSecond(kGameDaysPerRealDay);
    } else {
        gate.opened = r >= kEveningHundredths;
        gate.row.opening = midnight + openingSecond(day);
    }
    gate.row.closing = static_cast<int32_t>(remainderUp(gate.row.opening + kOpenFor, kRealSecondsPerDay));
    gate.row.destination = static_cast<int16_t>(n - 1);
    return gate;
}

TimetableRow nextRow(const TimetableRow& above) {
    TimetableRow row{};
    row.opening = above.opening + kRealSecondsPerGameDay;
    row.closing = (above.closing + kRealSecondsPerGameDay) % kRealSecondsPerDay;
    row.destination = static_cast<int16_t>((above.destination + 1) % kRotationLength);
    return row;
}

double nextTimetableChange(int32_t today, int32_t d, int16_t tessaryDay, double now, float adjust) {
    const auto rowKey = [=](float reading) {
        const FirstGate gate = firstGate(today, d, tessaryDay, reading, adjust);
        return std::tuple(gate.opened, gate.row.opening, gate.row.closing, gate.row.destination);
    };
    // The row turns at most every 18 minutes (a gate is closed that long) and at least every nine, so within
    // 1200 s it turns at least once and never back; searched in minutes, each piece holds at most one turn. The
    // real day's end is a tick of the strip anyway.
    const double horizon = now + 1200.0 < kRealSecondsPerDay ? now + 1200.0 : kRealSecondsPerDay;
    return firstChange(now, horizon, rowKey, 60.0);
}

double localSeconds(const platform::LocalDateTime& now) {
    return static_cast<double>(daySerial(now.year, now.month, now.day)) * kRealSecondsPerDay + now.exactSeconds;
}

std::vector<GateOpening> openingsFrom(double now, float adjust, int32_t count, int16_t rows) {
    std::vector<GateOpening> openings;
    if (count <= 0 || rows <= 0) return openings;
    if (count > kRotationLength) count = kRotationLength;
    // The offset less whole real days changes no opening: every real day of the adjusted clock holds 40 game days
    // from its midnight on. So game day g (counted from 1970-01-01) begins g game days after that midnight; its
    // gate opens at game 18:00 and closes at game 06:00 of the day after.
    const double shift = offsetWithinDay(adjust);
    const double adjusted = now + shift;
    if (!(std::fabs(adjusted) < kFarMoment)) return openings;
    // Texts name the second of the computer's clock in which the gate opens (the adjusted moment less the
    // offset), cut to the second as a clock shows it, as the timetable does.
    const auto behind = static_cast<int64_t>(std::floor(-shift));
    auto gate = static_cast<int64_t>(std::floor(adjusted / kRealSecondsPerGameDay)) - 1;
    // Yesterday's gate (in game days) is still open before game 06:00.
    if (static_cast<double>(gate + 1) * kRealSecondsPerGameDay + kGameMorning <= adjusted) ++gate;
    openings.reserve(static_cast<size_t>(rows));
    for (int16_t row = 0; row < rows; ++row, ++gate) {
        const int64_t opensAdjusted = gate * kRealSecondsPerGameDay + kGameEvening;
        GateOpening opening{};
        opening.gate = gate;
        opening.opens = static_cast<double>(opensAdjusted) - shift;
        opening.closes = static_cast<double>(opensAdjusted + kOpenFor) - shift;
        // The destination is the one the strip shows at the opening: the rotation of the real date of that
        // moment, with the game day of the adjusted clock.
        const auto realDay = static_cast<int64_t>(std::floor(opening.opens / kRealSecondsPerDay));
        const int64_t gameDayInRealDay = remainderUp(opensAdjusted, kRealSecondsPerDay) / kRealSecondsPerGameDay;
        const auto gameDay = static_cast<int16_t>(gameDayInRealDay % kGameDaysPerRealDay + 1);
        opening.destination = static_cast<int16_t>(gameDayDestination(realDayCountOf(realDay), gameDay, count) - 1);
        opening.openingSecond = opensAdjusted + behind;
        opening.closingSecond = opensAdjusted + behind + kOpenFor;
        opening.openingShown = static_cast<int32_t>(remainderUp(opening.openingSecond, kRealSecondsPerDay));
        opening.closingShown = static_cast<int32_t>(remainderUp(opening.closingSecond, kRealSecondsPerDay));
        openings.push_back(opening);
    }
    return openings;
}

GateCountdown gateCountdown(const platform::LocalDateTime& now, float adjust) {
    const double moment = localSeconds(now);
    const GameClock game = GameClock::at(now.secondsSinceMidnight, adjust);
    const bool open = game.hour >= 18 || game.hour < 6;
    // Two gates: the one open at the moment, or the next, and the one after it.
    const std::vector<GateOpening> gates = openingsFrom(moment, adjust, kRotationLength, 2);
    if (gates.size() < 2) return {open, 0};
    const bool openExactly = moment >= gates[0].opens;
    int64_t target = 0;
    if (open == openExactly) {
        target = open ? gates[0].closingSecond : gates[0].openingSecond;
    } else if (open) {
        // The strip's reading has reached game 18:00 just before the exact opening (it counts in hundredths of a
        // second): the gate that opens now; or it has not yet reached 06:00 after the exact closing: the count
        // stands at 0 until it does.
        target = gates[0].opens - moment < 1.0 ? gates[0].closingSecond : 0;
    } else {
        // The reading is still before game 18:00 just after the opening (0 until it turns), or already past 06:00
        // just before the closing: the next gate's opening.
        target = gates[0].closes - moment < 1.0 ? gates[1].openingSecond : 0;
    }
    const auto shown = static_cast<int64_t>(std::floor(moment));
    const int64_t left = target - shown;
    return {open, static_cast<int32_t>(std::clamp<int64_t>(left, 0, kOpenFor))};
}

QString countdownText(const GateCountdown& countdown) {
    const int32_t seconds = std::clamp<int32_t>(countdown.seconds, 0, 99 * 60 + 59);
    char16_t tail[5];
    char16_t* out = putTwo(tail, seconds / 60);
    *out++ = u':';
    out = putTwo(out, seconds % 60);
    QString text = countdown.open ? QStringLiteral("閉門まで ") : QStringLiteral("開門まで ");
    text.append(QStringView(tail, out - tail));
    return text;
}

QString timetableTitle(const platform::LocalDateTime& now) {
    static const QString head = QStringLiteral("ムーンゲートリスト - ");
    char16_t tail[14];
    char16_t* out = putTwo(tail, now.month);
    *out++ = u'/';
    out = putTwo(out, now.day);
    *out++ = u' ';
    out = putTwo(out, now.hour);
    *out++ = u':';
    out = putTwo(out, now.minute);
    *out++ = u':';
    out = putTwo(out, now.second);
    QString text = head;
    text.append(QStringView(tail, out - tail));
    return text;
}

QString openingText(int64_t opening) {
    const auto serial = static_cast<int32_t>(opening >= 0 ? opening / kRealSecondsPerDay
                                                          : (opening - (kRealSecondsPerDay - 1)) / kRealSecondsPerDay);
    const auto second = static_cast<int32_t>(opening - int64_t{serial} * kRealSecondsPerDay);
    const CivilDate date = civilDate(serial);
    char16_t text[12];
    char16_t* out = text;
    *out++ = u' ';
    out = putTwo(out, date.month);
    *out++ = u'/';
    out = putTwo(out, date.day);
    *out++ = u' ';
    out = putTwo(out, second / 3600);
    *out++ = u':';
    out = putTwo(out, second % 3600 / 60);
    return QString(reinterpret_cast<const QChar*>(text), out - text);
}

QString openedText() { return QStringLiteral(" OPENED"); }

QString closingText(int32_t closing) {
    char16_t text[5];
    char16_t* out = putTwo(text, closing / 3600);
    *out++ = u':';
    out = putTwo(out, closing % 3600 / 60);
    return QString(reinterpret_cast<const QChar*>(text), out - text);
}

QString nameAt(const QStringList& names, int16_t position) {
    return position >= 0 && position < names.size() ? names.at(position) : QString();
}

}  // namespace moongate
