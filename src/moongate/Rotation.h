#pragma once
// The moongate's rotation, the one model both windows read: which destination the gate serves on a game day of a
// real day, whether it is open, and the names of the destinations as each window reads them from the settings
// file. The strip shows the gate of the moment (gateAt); the timetable counts the next openings from it
// (moongate/Schedule.h).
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

// The destination names of the MoonGate section's entries ("key=name"). The two windows read an entry with a
// second "=" differently and have always done so: the strip splits the entry at every "=" and shows the second
// piece, the timetable cuts only at the first one and shows the rest whole. Users' files hold names written for
// either window, so each keeps its own reading; "g=Alpha=Beta" is Alpha on the strip and Alpha=Beta in the
// timetable. An entry without "=" is all name for both.

// The strip's name: the text after the first "=" up to the next one.
QString stripName(const QString& entry);
// The strip's names in rotation order, at most kRotationLength of them.
QStringList stripNames(const QStringList& entries);

// The timetable's name: the whole text after the first "=".
QString timetableName(const QString& entry);
// The timetable's names, one for every entry; it shows positions 0..kRotationLength - 1 only.
QStringList timetableNames(const QStringList& entries);

}  // namespace moongate
