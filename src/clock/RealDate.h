#pragma once
#include <QString>

#include "platform/ClockSource.h"

// The real date and time as the clock shows it: "2005/10/06(Thu) 14:30:27", the weekday abbreviated in the
// user's language.
QString formatRealDate(const platform::LocalDateTime& now);
