#include "strip/TickMoments.h"

#include <algorithm>
#include <cstdint>

#include "clock/WakeSchedule.h"

double TickMoments::next(double now, float adjust, bool watched, double alert) {
    // The strip's texts and the timetable's title follow the seconds; a title nobody can read off a window wakes
    // the program only when its game day turns. Alerts go out whether anything is seen or not.
    const double texts = watched ? nextStripChange(now, adjust) : nextGameDayChange(now, adjust);
    return std::min(texts, alert);
}

int32_t TickMoments::untilNext(const std::function<double(const platform::LocalDateTime&)>& nextAfter) {
    const platform::LocalDateTime now = m_clock.now();
    const platform::LocalDateTime from = m_from.value_or(now);
    m_from.reset();
    if (now.exactSeconds < from.exactSeconds) return int32_t{1};
    return millisecondsUntil(now.exactSeconds, nextAfter(from));
}
