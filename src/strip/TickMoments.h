#pragma once
// When the strip's timer runs next: at the first moment at which one of its texts can change or an alert falls
// due. While neither the strip nor the timetable can be seen, only the title's game day counts of the texts.
#include <functional>
#include <optional>

#include "platform/system/ClockSource.h"

class TickMoments {
  public:
    explicit TickMoments(const platform::ClockSource& clock) : m_clock(clock) {}

    // The next moment, in seconds since local midnight, after a reading at now: of the texts (every change while
    // watched, else the game day's) and of the alerts (alert; +infinity when none is due).
    static double next(double now, float adjust, bool watched, double alert);

    // A run begins: the next moment is found from this reading, taken before the run's own, so a text that turns
    // while the run goes on is shown by one more run at once instead of at the next moment after it.
    void runBegins() { m_from = m_clock.now(); }
    // Milliseconds until the next run, where nextAfter gives the next moment after a reading. Past a midnight since
    // the run began, or on a clock set back, the run comes at once.
    int32_t untilNext(const std::function<double(const platform::LocalDateTime&)>& nextAfter);

  private:
    const platform::ClockSource& m_clock;
    std::optional<platform::LocalDateTime> m_from;
};
