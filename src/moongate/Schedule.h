#pragma once
// The moongate timetable's schedule: the next 40 openings, counted from the real moment, the real date and the
// strip's game day along the rotation of moongate/Rotation.h. Times are whole seconds; texts are built from them,
// so a caller that keeps the seconds it last showed formats nothing while they stay the same.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/system/ClockSource.h"

namespace moongate {

constexpr int16_t kTimetableRows = 40;

// The times are those of the computer's clock, each the second it shows when the strip turns.
struct GateRow {
    int64_t opening;      // seconds from 1970-01-01 00:00 local time
    int32_t closing;      // seconds after real midnight, 0..86399
    int16_t destination;  // list position 0..20
};

struct FirstGate {
    GateRow row;
    bool opened;  // the gate is open now
};

// Row 1: the gate that is open now or opens next. today is the daySerial of the real date, d its realDayCount,
// tessaryDay the game day the strip shows (a value outside 1..40 is replaced by the day of the moment itself).
FirstGate firstGate(int32_t today, int32_t d, int16_t tessaryDay, float realSeconds, float adjust);

// The row below: the next game day's gate.
GateRow nextRow(const GateRow& above);

// The next moment, in seconds since local midnight, at which row 1 can turn by itself (game 06:00 and 18:00), for
// the same inputs as firstGate. The title's seconds and the game day's changes come with the strip's ticks.
double nextTimetableChange(int32_t today, int32_t d, int16_t tessaryDay, double now, float adjust);

// One opening of the gate, as a row of the timetable gives it.
struct Opening {
    int64_t opening;      // seconds from 1970-01-01 00:00 local time; in the past for a gate open now
    int64_t closing;      // the same count, 1080 s (game 18:00 to 06:00) after the opening
    int16_t destination;  // list position 0..20
    bool openNow;         // only the first can be
};

// The next `count` openings at a moment: the rows 1..count the timetable shows then, the first being the gate that
// is open now or opens next. now is the local date and time, tessaryDay and adjust as for firstGate.
std::vector<Opening> nextOpenings(const platform::LocalDateTime& now, int16_t tessaryDay, float adjust,
                                  int16_t count = kTimetableRows);

// "ムーンゲートリスト - 07/21 12:00:00"
QString timetableTitle(const platform::LocalDateTime& now);

// " 07/21 12:27", with its leading space.
QString openingText(int64_t opening);

// " OPENED"
QString openedText();

// "12:45"
QString closingText(int32_t closing);

// The name at a list position of timetableNames; empty when the list is shorter.
QString nameAt(const QStringList& names, int16_t position);

}  // namespace moongate
