#include "moongate/Schedule.h"

#include <array>
#include <chrono>
#include <cmath>

#include "clock/GameClock.h"
#include "common/Numeric.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kRealSecondsPerGameDay = 2160;
// Where in a game day, in hundredths of a real second, game 06:00 and game 18:00 lie.
constexpr int32_t kHundredthsPerGameDay = 216000;
constexpr int32_t kMorning = 54000;
constexpr int32_t kEvening = 162000;

// Real second of game 18:00 of game day k (1..40) and of game 06:00 of game day k + 1 (k 0..39).
constexpr int32_t openingSecond(int16_t k) { return 1620 + kRealSecondsPerGameDay * (k - 1); }
constexpr int32_t closingSecond(int16_t k) { return 540 + kRealSecondsPerGameDay * k; }

// Which destination the first game day of a real day starts from, by the real day's place in a 21-day cycle.
constexpr std::array<int16_t, 21> kDayOffsets = {16, 14, 12, 10, 8, 6, 4, 2, 21, 19, 17,
                                                 15, 13, 11, 9,  7, 5, 3, 1, 20, 18};

int32_t floorMod(int32_t value, int32_t divisor) {
    const int32_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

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

// The real day the schedule counts from: the day of the adjusted moment. An offset that carries the moment over
// real midnight (a positive one just before it, a negative one just after it) moves the game-day numbering to the
// neighbouring real day, and the openings with it.
int32_t scheduleDay(int32_t today, float realSeconds, float adjust) {
    const double sum = static_cast<double>(realSeconds) + static_cast<double>(adjust);
    if (!std::isfinite(sum) || sum <= -kSecondsPerDay || sum >= 2.0 * kSecondsPerDay) return today;
    return today + static_cast<int32_t>(std::floor(sum / kSecondsPerDay));
}

}  // namespace

int32_t daySerial(int32_t year, int16_t month, int16_t day) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<int32_t>(date.time_since_epoch().count());
}

int32_t daysSinceMoongateReference(int32_t year, int16_t month, int16_t day) {
    return daySerial(year, month, day) - daySerial(2005, 7, 21);
}

FirstGate firstGate(int32_t today, int32_t d, int16_t tessaryDay, float realSeconds, float adjust) {
    const GameClock clock = GameClock::at(realSeconds, adjust);
    int16_t day = tessaryDay >= 1 && tessaryDay <= kTimetableRows ? tessaryDay : clock.day;

    // The clock value is already brought into the real day, so a negative adjusted time falls at the end of the
    // previous day, in step with the day number the main window shows for it.
    const int32_t q = toInteger<int32_t>(static_cast<double>(clock.clockValue) * 100.0);
    const int32_t r = q % kHundredthsPerGameDay;
    // The day number moves on up to half a second before the game day ends; in that half second the moment is
    // still the evening of the ending day, whose gate is open, and the rows stay as they are.
    const auto positionDay = static_cast<int16_t>(q / kHundredthsPerGameDay + 1);
    if (day == clock.day && positionDay == day - 1) day = positionDay;

    const int16_t s = kDayOffsets[static_cast<size_t>(floorMod(d, kTimetableDestinations))];
    auto n = static_cast<int16_t>((s + day - 1) % kTimetableDestinations);
    if (n == 0) n = kTimetableDestinations;

    const int64_t midnight = int64_t{scheduleDay(today, realSeconds, adjust)} * kSecondsPerDay;
    FirstGate gate{};
    if (r < kMorning) {
        // The gate of the previous game day is still open.
        n = n == 1 ? kTimetableDestinations : static_cast<int16_t>(n - 1);
        gate.opened = true;
        gate.row.opening = day >= 2 ? midnight + openingSecond(static_cast<int16_t>(day - 1))
                                    : midnight - kSecondsPerDay + openingSecond(kTimetableRows);
        gate.row.closing = closingSecond(static_cast<int16_t>(day - 1));
    } else {
        gate.opened = r >= kEvening;
        gate.row.opening = midnight + openingSecond(day);
        gate.row.closing = day <= kTimetableRows - 1 ? closingSecond(day) : closingSecond(0);
    }
    gate.row.destination = static_cast<int16_t>(n - 1);
    return gate;
}

GateRow nextRow(const GateRow& above) {
    GateRow row{};
    row.opening = above.opening + kRealSecondsPerGameDay;
    row.closing = (above.closing + kRealSecondsPerGameDay) % kSecondsPerDay;
    row.destination = static_cast<int16_t>((above.destination + 1) % kTimetableDestinations);
    return row;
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
    const auto serial = static_cast<int32_t>(opening >= 0 ? opening / kSecondsPerDay
                                                          : (opening - (kSecondsPerDay - 1)) / kSecondsPerDay);
    const auto second = static_cast<int32_t>(opening - int64_t{serial} * kSecondsPerDay);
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

QStringList timetableNames(const QStringList& entries) {
    QStringList names;
    names.reserve(entries.size());
    for (const QString& entry : entries) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        names.append(equals < 0 ? entry : entry.mid(equals + 1));
    }
    return names;
}

QString timetableName(const QStringList& names, int16_t position) {
    return position >= 0 && position < names.size() ? names.at(position) : QString();
}
