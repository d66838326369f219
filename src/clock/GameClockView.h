#pragma once
// The running game clock as the windows that follow it read it: the game day number the strip shows, the clock
// offset and the game hour the job monitor opens at. RunningClock holds it and the strip moves it on; the other
// windows only read it, and hear movedOn after each of the strip's ticks instead of waking by themselves.
#include <QObject>
#include <cstdint>

class GameClockView : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // The game day number 1..40 of the strip's last tick; 0 before its first.
    virtual int16_t TessaryDay() const = 0;
    // The clock offset in real seconds.
    virtual float Adjust() const = 0;
    // The game hour as the job monitor's command last read it off the strip.
    virtual int16_t TessaryHour() const = 0;

  signals:
    // After every tick of the strip: a new real second, game minute, day number or shadow sector, or a new offset.
    void movedOn();
};
