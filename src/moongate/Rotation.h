#pragma once
// The moongate's rotation, the one model every window reads: which destination the gate serves on a game day of a
// real day and whether it is open. The strip shows the gate of the moment (gateAt); the timetable and the alerts
// count the next openings from it (moongate/Schedule.h); the names come from moongate/Destinations.h.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace moongate {

// The rotation is built for this many destinations; the strip uses the first names of a longer list, the
// timetable always counts with this many.
constexpr int32_t kRotationLength = 21;

// Days from the moongate reference date, 2005-07-21, to a calendar date: 0 on that day, 1 on the next, negative
// before it.
int32_t realDayCount(int32_t year, int16_t month, int16_t day);
// The same for a day counted from 1970-01-01 (as daySerial counts them).
int32_t realDayCountOf(int64_t serial);

// The destination number 1..count of game day gameDay (1..40) of real day realDay, for a list of count (1..21)
// names: the gate that opens at game 18:00 of that game day.
int16_t gameDayDestination(int32_t realDay, int16_t gameDay, int32_t count);

// The number before a destination number in the rotation: 1 is preceded by count.
int16_t previousDestination(int16_t destination, int32_t count);

struct Gate {
    int16_t destination;  // 1..count, 0 when the list is empty
    bool open;            // open now, or opening at game 18:00 of this game day
};

// The gate on display at a game-day number (1..40) and game hour (0..23) of real day realDay, with count names.
Gate gateAt(int32_t realDay, int16_t gameDay, int16_t gameHour, int32_t count);

// "開門中" for an open gate, "次は..." for one that opens next.
QString stateText(bool open);

// "[name] - next - after next" for a 0-based list position; empty for -1 or an empty list.
QString gateTip(const QStringList& names, int32_t position);

}  // namespace moongate
