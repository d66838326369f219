#pragma once
// Which destination the moongate serves: the rotation of the destination list over real days and game days,
// the state text beside it, and the tooltip naming it and the next two.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace moongate {

// The rotation is built for this many destinations; longer lists use their first names only.
constexpr int32_t kRotationLength = 21;

// The real-day count from the moongate reference date, 2005-07-21, to a calendar date: 0 on that day, 1 on the
// next, negative before it.
int32_t RealDayCount(int32_t year, int16_t month, int16_t day);

// The name an entry of the MoonGate section gives ("key=name"): the text after the first "=" up to the next one.
// An entry without "=" is all name.
QString DestinationName(const QString& entry);

// The destination names of the MoonGate section's entries, in rotation order, at most kRotationLength of them.
QStringList DestinationNames(const QStringList& entries);

struct Gate {
    int16_t destination;  // 1..count, 0 when the list is empty
    bool open;            // open now, or opening at game 18:00 of this game day
};

// The gate on display at a game-day number (1..40) and game hour (0..23) of real day realDay, with count names.
Gate GateAt(int32_t realDay, int16_t gameDay, int16_t gameHour, int32_t count);

// "開門中" for an open gate, "次は..." for one that opens next.
QString StateText(bool open);

// "[name] - next - after next" for a 0-based list position; empty for -1 or an empty list.
QString GateTip(const QStringList& names, int32_t position);

}  // namespace moongate
