#pragma once
// The game clock as the program runs it: the offset every window counts with, the game day of the strip's last
// tick and the game hour the job monitor opens at. The offset is held here and nowhere else; a change of it is
// stored through the one function the clock was given and then announced, so the arrows and the calibration
// change it in one call and every window that follows the clock sees the new offset on the tick that follows.
#include <cstdint>
#include <functional>

#include "clock/GameClockView.h"

class RunningClock final : public GameClockView {
    Q_OBJECT

  public:
    // store writes an offset to the settings file and answers whether the file took it.
    explicit RunningClock(std::function<bool(float)> store);

    int16_t TessaryDay() const override { return m_day; }
    float Adjust() const override { return m_adjust; }
    int16_t TessaryHour() const override { return m_hour; }

    // The offset as read at start-up: held, not written back.
    void loadAdjust(float adjust) { m_adjust = adjust; }
    // A new offset: held, stored, then adjusted() is emitted. False when the file refused it; the clock runs on the
    // new offset all the same until the program ends.
    bool setAdjust(float adjust);
    void setTessaryDay(int16_t day) { m_day = day; }
    void setTessaryHour(int16_t hour) { m_hour = hour; }

  signals:
    // After every new offset, once it is stored (or refused): the strip ticks at once on it.
    void adjusted();

  private:
    std::function<bool(float)> m_store;
    float m_adjust = 0.0F;
    int16_t m_day = 0;
    int16_t m_hour = 0;
};
