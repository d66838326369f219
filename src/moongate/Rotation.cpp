#include "moongate/Rotation.h"

#include <QDate>
#include <array>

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

const int64_t kReferenceDay = QDate(2005, 7, 21).toJulianDay();

}  // namespace

int32_t RealDayCount(int32_t year, int16_t month, int16_t day) {
    return static_cast<int32_t>(QDate(year, month, day).toJulianDay() - kReferenceDay);
}

QString DestinationName(const QString& entry) {
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    if (equals < 0) return entry;
    const qsizetype next = entry.indexOf(QLatin1Char('='), equals + 1);
    return entry.mid(equals + 1, next < 0 ? -1 : next - equals - 1);
}

QStringList DestinationNames(const QStringList& entries) {
    QStringList names;
    for (const QString& entry : entries) {
        if (names.size() == kRotationLength) break;
        names << DestinationName(entry);
    }
    return names;
}

Gate GateAt(int32_t realDay, int16_t gameDay, int16_t gameHour, int32_t count) {
    if (count <= 0) return {0, false};
    if (count > kRotationLength) count = kRotationLength;
    const int32_t start = kRealDayOffsets[static_cast<size_t>(remainderUp(realDay, count))];
    int32_t r = remainderUp(int64_t{gameDay} + start, count);
    if (r == 0) r = count;
    if (gameHour < 6) {
        // Before game 06:00 the gate of the previous game day is still open.
        r = r == 1 ? count : r - 1;
        return {static_cast<int16_t>(r), true};
    }
    return {static_cast<int16_t>(r), gameHour >= 18};
}

QString StateText(bool open) { return open ? QStringLiteral("開門中") : QStringLiteral("次は..."); }

QString GateTip(const QStringList& names, int32_t position) {
    const auto count = static_cast<int32_t>(names.size());
    if (position < 0 || position >= count) return {};
    return QLatin1Char('[') + names[position] + QStringLiteral("] - ") + names[(position + 1) % count] +
           QStringLiteral(" - ") + names[(position + 2) % count];
}

}  // namespace moongate
