#pragma once
// Where the windows get "now" from. The system source reads the local wall clock; tests put in a fixed moment.
#include <cstdint>

namespace platform {

// A local date and time broken into its fields, without allocation.
struct LocalDateTime {
    int32_t year;
    int16_t month;      // 1..12
    int16_t day;        // 1..31
    int16_t dayOfWeek;  // Sunday = 1 .. Saturday = 7
    int16_t hour;
    int16_t minute;
    int16_t second;
    float secondsSinceMidnight;  // with the fraction of the second
};

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual LocalDateTime now() const = 0;
};

class SystemClock final : public ClockSource {
  public:
    LocalDateTime now() const override;

  private:
    // The local calendar fields change once a second; the clock is read ten times a second.
    mutable int64_t m_lastSecond = -1;
    mutable LocalDateTime m_lastFields{};
    mutable int32_t m_lastWhole = 0;
};

// A clock that stands still at a moment the caller sets (and may move).
class FixedClock final : public ClockSource {
  public:
    FixedClock(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight);
    void set(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight);
    LocalDateTime now() const override { return m_now; }

  private:
    LocalDateTime m_now{};
};

}  // namespace platform
