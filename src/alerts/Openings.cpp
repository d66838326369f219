#include "alerts/Openings.h"

#include <cmath>

#include "clock/GameClock.h"
#include "clock/RealDate.h"
#include "moongate/Rotation.h"
#include "moongate/Schedule.h"

namespace alerts {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerGameDay = 2160.0;
constexpr int64_t kWholeDay = 86400;
constexpr int64_t kWholeGameDay = 2160;
// Where game 18:00 and game 06:00 lie in a game day, in real seconds, and how long a gate stays open.
constexpr int64_t kEvening = 1620;
constexpr double kMorning = 540.0;
constexpr int64_t kOpenFor = 1080;
constexpr int64_t kGameDaysPerRealDay = 40;
// Far beyond any date the clock source gives: a moment outside it has no openings.
constexpr double kFarMoment = 1.0e15;

int64_t remainderUp(int64_t value, int64_t divisor) {
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

}  // namespace

double localSeconds(const platform::LocalDateTime& now) {
    return static_cast<double>(daySerial(now.year, now.month, now.day)) * kSecondsPerDay + now.exactSeconds;
}

std::vector<Opening> OpeningsFrom(double now, float adjust, int32_t count, int16_t rows) {
    std::vector<Opening> openings;
    if (count <= 0 || rows <= 0) return openings;
    if (count > moongate::kRotationLength) count = moongate::kRotationLength;
    // The offset less whole real days changes no opening: every real day of the adjusted clock holds 40 game days
    // from its midnight on. So game day g (counted from 1970-01-01) begins at 2160 g; its gate opens at game 18:00
    // and closes at game 06:00 of the day after.
    const double shift = offsetWithinDay(adjust);
    const double adjusted = now + shift;
    if (!(std::fabs(adjusted) < kFarMoment)) return openings;
    // Texts name the second of the computer's clock in which the gate opens (the adjusted moment less the
    // offset), cut to the second as a clock shows it, as the timetable does.
    const auto behind = static_cast<int64_t>(std::floor(-shift));
    auto gate = static_cast<int64_t>(std::floor(adjusted / kSecondsPerGameDay)) - 1;
    // Yesterday's gate (in game days) is still open before game 06:00.
    if (static_cast<double>(gate + 1) * kSecondsPerGameDay + kMorning <= adjusted) ++gate;
    openings.reserve(static_cast<size_t>(rows));
    for (int16_t row = 0; row < rows; ++row, ++gate) {
        const int64_t opensAdjusted = gate * kWholeGameDay + kEvening;
        Opening opening{};
        opening.gate = gate;
        opening.opens = static_cast<double>(opensAdjusted) - shift;
        opening.closes = static_cast<double>(opensAdjusted + kOpenFor) - shift;
        // The destination is the one the strip shows at the opening: the rotation of the real date of that
        // moment, with the game day of the adjusted clock.
        const auto realDay = static_cast<int64_t>(std::floor(opening.opens / kSecondsPerDay));
        const int64_t gameDayInRealDay = remainderUp(opensAdjusted, kWholeDay) / kWholeGameDay;
        const auto gameDay = static_cast<int16_t>((gameDayInRealDay % kGameDaysPerRealDay) + 1);
        const auto d = static_cast<int32_t>(realDay - daySerial(2005, 7, 21));
        opening.destination = static_cast<int16_t>(moongate::gameDayDestination(d, gameDay, count) - 1);
        opening.openingShown = static_cast<int32_t>(remainderUp(opensAdjusted + behind, kWholeDay));
        opening.closingShown = static_cast<int32_t>(remainderUp(opensAdjusted + behind + kOpenFor, kWholeDay));
        openings.push_back(opening);
    }
    return openings;
}

}  // namespace alerts

namespace alerts {

QStringList DestinationList(const QStringList& entries) {
    QStringList names = moongate::timetableNames(entries);
    if (names.size() > moongate::kRotationLength) names.resize(moongate::kRotationLength);
    return names;
}

}  // namespace alerts
