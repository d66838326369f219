#include "alerts/Openings.h"

#include <cmath>

#include "moongate/Rotation.h"
#include "clock/RealDate.h"
#include "moongate/Schedule.h"

namespace alerts {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerGameDay = 2160.0;
// Where game 18:00 and game 06:00 lie in a game day, in real seconds.
constexpr double kEvening = 1620.0;
constexpr double kMorning = 540.0;
constexpr int64_t kGameDaysPerRealDay = 40;

int32_t secondOfDay(double local) {
    const double second = std::fmod(local, kSecondsPerDay);
    return static_cast<int32_t>(second < 0 ? second + kSecondsPerDay : second);
}

}  // namespace

double localSeconds(const platform::LocalDateTime& now) {
    return static_cast<double>(daySerial(now.year, now.month, now.day)) * kSecondsPerDay + now.exactSeconds;
}

std::vector<Opening> OpeningsFrom(double now, float adjust, int32_t count, int16_t rows) {
    std::vector<Opening> openings;
    if (count <= 0 || rows <= 0) return openings;
    if (count > moongate::kRotationLength) count = moongate::kRotationLength;
    // On the adjusted clock every real day holds 40 game days from its midnight on, so game day g (counted from
    // 1970-01-01) begins at 2160 g; its gate opens at game 18:00 and closes at game 06:00 of the day after.
    const double shift = static_cast<double>(adjust);
    const double adjusted = now + shift;
    auto gate = static_cast<int64_t>(std::floor(adjusted / kSecondsPerGameDay)) - 1;
    // Yesterday's gate (in game days) is still open before game 06:00.
    if (static_cast<double>(gate + 1) * kSecondsPerGameDay + kMorning <= adjusted) ++gate;
    openings.reserve(static_cast<size_t>(rows));
    for (int16_t row = 0; row < rows; ++row, ++gate) {
        const double opensAdjusted = static_cast<double>(gate) * kSecondsPerGameDay + kEvening;
        const double closesAdjusted = static_cast<double>(gate + 1) * kSecondsPerGameDay + kMorning;
        Opening opening{};
        opening.gate = gate;
        opening.opens = opensAdjusted - shift;
        opening.closes = closesAdjusted - shift;
        // The destination is the one the strip shows at the opening: the rotation of the real date of that
        // moment, with the game day of the adjusted clock.
        const auto realDay = static_cast<int64_t>(std::floor(opening.opens / kSecondsPerDay));
        const auto gameDayInRealDay =
            static_cast<int64_t>(std::floor(std::fmod(opensAdjusted, kSecondsPerDay) / kSecondsPerGameDay));
        const auto gameDay = static_cast<int16_t>((gameDayInRealDay % kGameDaysPerRealDay) + 1);
        const auto d = static_cast<int32_t>(realDay - daySerial(2005, 7, 21));
        opening.destination = static_cast<int16_t>(moongate::gameDayDestination(d, gameDay, count) - 1);
        opening.openingShown = secondOfDay(opensAdjusted);
        opening.closingShown = secondOfDay(closesAdjusted);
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
