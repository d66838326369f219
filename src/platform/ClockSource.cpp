/*
 * Supplies the local date and time, either from the system clock or from a moment the caller sets.
 * The system path redoes the calendar fields when the whole second has changed and adds a fresh
 * fraction on each call. The fixed path works its fields out when set and then hands them back
 * unchanged.
 */
#include "platform/ClockSource.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {

int16_t weekdayOf(int32_t year, int16_t month, int16_t day) {
    using namespace std::chrono;
    // The month must be 1 to 12. A day past the month's end counts on into the next month, so 31
    // April gets the weekday of 1 May.
    const weekday wd{sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                              std::chrono::day{static_cast<unsigned>(day)}}};
    return static_cast<int16_t>(wd.c_encoding() + 1);  // Sunday = 1
}

}  // namespace

LocalDateTime SystemClock::now() const {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    // Testing for a difference, not for a later second, also refreshes the fields when the clock
    // is set back.
    if (ts.tv_sec != m_lastSecond) {
        tm local{};
        ::localtime_r(&ts.tv_sec, &local);
        m_lastSecond = ts.tv_sec;
        m_lastFields.year = local.tm_year + 1900;
        m_lastFields.month = static_cast<int16_t>(local.tm_mon + 1);
        m_lastFields.day = static_cast<int16_t>(local.tm_mday);
        m_lastFields.dayOfWeek = static_cast<int16_t>(local.tm_wday + 1);
        m_lastFields.hour = static_cast<int16_t>(local.tm_hour);
        m_lastFields.minute = static_cast<int16_t>(local.tm_min);
        m_lastFields.second = static_cast<int16_t>(local.tm_sec);
        m_lastWhole = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    }
    LocalDateTime result = m_lastFields;
    result.secondsSinceMidnight = static_cast<float>(m_lastWhole + static_cast<double>(ts.tv_nsec) / 1e9);
    return result;
}

FixedClock::FixedClock(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight) {
    set(year, month, day, secondsSinceMidnight);
}

void FixedClock::set(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight) {
    // Cuts off the fraction: 3725.5 gives 3725, hence 1 hour, 2 minutes and 5 seconds, while
    // secondsSinceMidnight keeps the .5.
    const auto whole = static_cast<int32_t>(secondsSinceMidnight);
    m_now.year = year;
    m_now.month = month;
    m_now.day = day;
    m_now.dayOfWeek = weekdayOf(year, month, day);
    m_now.hour = static_cast<int16_t>(whole / 3600);
    m_now.minute = static_cast<int16_t>(whole % 3600 / 60);
    m_now.second = static_cast<int16_t>(whole % 60);
    m_now.secondsSinceMidnight = static_cast<float>(secondsSinceMidnight);
}

}  // namespace platform
