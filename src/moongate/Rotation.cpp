#include "moongate/Rotation.h"

#include <array>

#include "clock/RealDate.h"

namespace moongate {

namespace {

// Where game day 1 of each real day of a 21-day cycle stands in the rotation. A real day holds 40 game days,
// and 40 mod 21 is 19, so the start moves back two places a day: entry k is (15 - 2k) mod 21, with 21 for 0.
constexpr std::array<int16_t, kRotationLength> kRealDayOffsets = {15, 13, 11, 9, 7, 5, 3, 1,  20, 18, 16,
                                                                  14, 12, 10, 8, 6, 4, 2, 21, 19, 17};

// A remainder in 0..divisor-1 also for a negative dividend, so days before the reference date continue the
// rotation instead of leaving the offset table.
int32_t remainderUp(int64_t dividend, int32_t divisor) {
    const int64_t r = dividend % divisor;
    return static_cast<int32_t>(r < 0 ? r + divisor : r);
}

}  // namespace

int32_t realDayCount(int32_t year, int16_t month, int16_t day) { return realDayCountOf(daySerial(year, month, day)); }

int32_t realDayCountOf(int64_t serial) {
    static const int32_t reference = daySerial(2005, 7, 21);
    return static_cast<int32_t>(serial - reference);
}

int16_t gameDayDestination(int32_t realDay, int16_t gameDay, int32_t count) {
    // The offset table is indexed by the real day modulo the list length, as the strip has always counted it; for
    // the full list of 21 that is the real day's place in the cycle.
    const int32_t start = kRealDayOffsets[static_cast<size_t>(remainderUp(realDay, count))];
    const int32_t r = remainderUp(int64_t{gameDay} + start, count);
    return static_cast<int16_t>(r == 0 ? count : r);
}

int16_t previousDestination(int16_t destination, int32_t count) {
    return destination == 1 ? static_cast<int16_t>(count) : static_cast<int16_t>(destination - 1);
}

Gate gateAt(int32_t realDay, int16_t gameDay, int16_t gameHour, int32_t count) {
    if (count <= 0) return {0, false};
    if (count > kRotationLength) count = kRotationLength;
    const int16_t destination = gameDayDestination(realDay, gameDay, count);
    // Before game 06:00 the gate of the previous game day is still open.
    if (gameHour < 6) return {previousDestination(destination, count), true};
    return {destination, gameHour >= 18};
}

QString stateText(bool open) { return open ? QStringLiteral("開門中") : QStringLiteral("次は..."); }

QString gateTip(const QStringList& names, int32_t position) {
    const auto count = static_cast<int32_t>(names.size());
    if (position < 0 || position >= count) return {};
    return QLatin1Char('[') + names[position] + QStringLiteral("] - ") + names[(position + 1) % count] +
           QStringLiteral(" - ") + names[(position + 2) % count];
}

}  // namespace moongate
