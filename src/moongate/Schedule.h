#pragma once
// The next 40 moongate openings, counted from the real moment, the real date and the main window's game day.
// Times are whole seconds; texts are built from them, so a caller that keeps the seconds it last showed formats
// nothing while they stay the same.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/ClockSource.h"

constexpr int16_t kTimetableRows = 40;
// The timetable follows a rotation of 21 destinations, whatever the length of the list.
constexpr int16_t kTimetableDestinations = 21;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int32_t daySerial(int32_t year, int16_t month, int16_t day);

// Calendar days from the moongate reference date 2005-07-21 to a date (negative before it).
int32_t daysSinceMoongateReference(int32_t year, int16_t month, int16_t day);

struct GateRow {
    int64_t opening;      // seconds from 1970-01-01 00:00 local time
    int32_t closing;      // seconds after real midnight, 0..86399
    int16_t destination;  // list position 0..20
};

struct FirstGate {
    GateRow row;
    bool opened;  // the gate is open now
};

// Row 1: the gate that is open now or opens next. today is the daySerial of the real date, d its day count from
// the reference date, tessaryDay the game day the main window shows (a value outside 1..40 is replaced by the
// day of the moment itself).
FirstGate firstGate(int32_t today, int32_t d, int16_t tessaryDay, float realSeconds, float adjust);

// The row below: the next game day's gate.
GateRow nextRow(const GateRow& above);

// "ムーンゲートリスト - 07/21 12:00:00"
QString timetableTitle(const platform::LocalDateTime& now);

// " 07/21 12:27", with its leading space.
QString openingText(int64_t opening);

// " OPENED"
QString openedText();

// "12:45"
QString closingText(int32_t closing);

// The timetable's names from the entries of the MoonGate section: the whole text after the first "=", or the
// whole entry when it holds none.
QStringList timetableNames(const QStringList& entries);

// The name at a list position; empty when the list is shorter.
QString timetableName(const QStringList& names, int16_t position);
