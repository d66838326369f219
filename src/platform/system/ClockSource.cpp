/*
 * Tells listeners when a clock is set, and provides a clock that stands still. Listeners hang on a
 * signal through a context object, so destroying that object ends the connection. Setting the
 * fixed clock is silent; a jump stores the new moment before it signals, so handlers already read
 * the new time.
 */
#include "platform/system/ClockSource.h"

#include <chrono>

namespace platform {

namespace {

int16_t weekdayOf(int32_t year, int16_t month, int16_t day) {
    using namespace std::chrono;
    const weekday wd{sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                              std::chrono::day{static_cast<unsigned>(day)}}};
    // c_encoding counts Sunday as 0, so Saturday's 6 becomes 7.
    return static_cast<int16_t>(wd.c_encoding() + 1);  // Sunday = 1
}

}  // namespace

void ClockSource::onStep(QObject* context, std::function<void()> handler) const {
    QObject::connect(&m_steps, &ClockSteps::stepped, context, std::move(handler));
}

FixedClock::FixedClock(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight) {
    set(year, month, day, secondsSinceMidnight);
}

void FixedClock::set(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight) {
    // Drops the fraction: 3725.5 becomes 3725, hence 1:02:05.
    const auto whole = static_cast<int32_t>(secondsSinceMidnight);
    m_now.year = year;
    m_now.month = month;
    m_now.day = day;
    m_now.dayOfWeek = weekdayOf(year, month, day);
    m_now.hour = static_cast<int16_t>(whole / 3600);
    m_now.minute = static_cast<int16_t>(whole % 3600 / 60);
    m_now.second = static_cast<int16_t>(whole % 60);
    m_now.secondsSinceMidnight = static_cast<float>(secondsSinceMidnight);
    m_now.exactSeconds = secondsSinceMidnight;
}

void FixedClock::jump(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight) {
    set(year, month, day, secondsSinceMidnight);
    emit steps().stepped();
}

}  // namespace platform
