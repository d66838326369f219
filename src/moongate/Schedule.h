#pragma once
// The moongate's openings, on the game clock's day (clock/GameClock.h) and the rotation of moongate/Rotation.h:
// the timetable's 40 rows, counted from the real moment, the real date and the strip's game day, and the openings
// as exact moments that the alerts are timed by. The rows' times are whole seconds; texts are built from them, so
// a caller that keeps the seconds it last showed formats nothing while they stay the same.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/system/ClockSource.h"

namespace moongate {

constexpr int16_t kTimetableRows = 40;

// The times are those of the computer's clock, each the second it shows when the strip turns.
struct TimetableRow {
    int64_t opening;      // seconds from 1970-01-01 00:00 local time
    int32_t closing;      // seconds after real midnight, 0..86399
    int16_t destination;  // list position 0..20
};

struct FirstGate {
    TimetableRow row;
    bool opened;  // the gate is open now
};

// Row 1: the gate that is open now or opens next. today is the daySerial of the real date, d its realDayCount,
// tessaryDay the game day the strip shows (a value outside 1..40 is replaced by the day of the moment itself).
FirstGate firstGate(int32_t today, int32_t d, int16_t tessaryDay, float realSeconds, float adjust);

// The row below: the next game day's gate.
TimetableRow nextRow(const TimetableRow& above);

// The next moment, in seconds since local midnight, at which row 1 can turn by itself (game 06:00 and 18:00), for
// the same inputs as firstGate. The title's seconds and the game day's changes come with the strip's ticks.
double nextTimetableChange(int32_t today, int32_t d, int16_t tessaryDay, double now, float adjust);

// Moments are local seconds: the day number of the local date (days from 1970-01-01) times 86400, plus the
// seconds since that day's local midnight. They order across real midnight and need no date arithmetic.
double localSeconds(const platform::LocalDateTime& now);

// One opening of the gate as a moment, exact to the fraction of a second the offset gives it: what the alerts time
// their notices by. The opening falls in the second the timetable's row for that gate prints.
struct GateOpening {
    int64_t gate;         // the game day whose gate this is, counted on the adjusted clock; names the opening
    double opens;         // local seconds at which the game clock reaches 18:00 of that game day
    double closes;        // local seconds at which it reaches 06:00 of the next game day
    int16_t destination;  // list position 0..count-1 of the name the strip shows when the gate opens
    // The opening and closing as the timetable shows them: the second of the computer's clock each falls in,
    // counted from midnight.
    int32_t openingShown;
    int32_t closingShown;
    // The same seconds as local seconds (day and second), for counting down to them on the computer's clock.
    int64_t openingSecond;
    int64_t closingSecond;
};

// The gates that have not closed at `now` (local seconds; the one open now, if any, first), `rows` of them, for a
// rotation of `count` destination names as the strip counts them (none when the list is empty).
std::vector<GateOpening> openingsFrom(double now, float adjust, int32_t count, int16_t rows);

// The time left until the gate changes, as a countdown on the computer's clock: the whole seconds from the second
// it shows now to the second the timetable prints for the opening or closing, so that the clock plus the count
// reads the timetable's time. Whether the gate counts as open is what the strip's state shows at that reading (its
// game hour), which may run a few milliseconds apart from the exact moment the alerts are timed by; in those
// milliseconds the count stands at 0 or has already moved on to the next change with the state.
struct GateCountdown {
    bool open;        // the strip shows the gate open: the count runs to its closing, else to its opening
    int32_t seconds;  // 0..1080 (a gate stands open or shut 18 real minutes)
};
GateCountdown gateCountdown(const platform::LocalDateTime& now, float adjust);

// "開門まで 07:05" while shut, "閉門まで 12:00" while open: real minutes and seconds.
QString countdownText(const GateCountdown& countdown);

// "ムーンゲートリスト - 07/21 12:00:00"
QString timetableTitle(const platform::LocalDateTime& now);

// " 07/21 12:27", with its leading space.
QString openingText(int64_t opening);

// " OPENED"
QString openedText();

// "12:45"
QString closingText(int32_t closing);

// The name at a list position of the timetable's names (DestinationNames::whole); empty when the list is shorter.
QString nameAt(const QStringList& names, int16_t position);

}  // namespace moongate
