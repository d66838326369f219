#pragma once
// The moongate openings that alerts are timed by. This is the one place where the alerts meet the moongate
// model: everything else in src/alerts works on the list it gives.
#include <cstdint>
#include <vector>

#include "platform/system/ClockSource.h"

namespace alerts {

// Moments are local seconds: the day number of the local date (days from 1970-01-01) times 86400, plus the
// seconds since that day's local midnight. They order across real midnight and need no date arithmetic.
double localSeconds(const platform::LocalDateTime& now);

struct Opening {
    int64_t gate;          // the game day whose gate this is, counted on the adjusted clock; names the opening
    double opens;          // local seconds at which the game clock reaches 18:00 of that game day
    double closes;         // local seconds at which it reaches 06:00 of the next game day
    int16_t destination;   // list position 0..count-1 of the name the strip shows while the gate is open
    // The opening and closing as the timetable shows them: the second of the computer's clock each falls in,
    // counted from midnight.
    int32_t openingShown;
    int32_t closingShown;
};

// The gates that have not closed at `now` (the one open now, if any, first), `rows` of them, for a rotation of
// `count` destination names (none when the list is empty).
std::vector<Opening> OpeningsFrom(double now, float adjust, int32_t count, int16_t rows);

}  // namespace alerts

#include <QStringList>

namespace alerts {

// The destination names the alerts work with, from the entries of the MoonGate section: as the timetable shows
// them (the whole text after the first "="), the first 21, the rotation's length.
QStringList DestinationList(const QStringList& entries);

}  // namespace alerts
