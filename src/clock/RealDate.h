#pragma once
#include <QString>
#include <cstdint>

#include "platform/system/ClockSource.h"

// The real date and time as the clock shows it: "2005/10/06(Thu) 14:30:27", the weekday abbreviated in the
// user's language.
QString formatRealDate(const platform::LocalDateTime& now);

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (negative before it).
int32_t daySerial(int32_t year, int16_t month, int16_t day);
