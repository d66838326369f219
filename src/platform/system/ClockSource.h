#pragma once
// Where the windows get "now" from. The system source reads the local wall clock; tests put in a fixed moment.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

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
    double exactSeconds = 0;     // the same, as exact as the clock gives it, to schedule the next redraw
};

// What the kernel says of the system clock's agreement with a time server.
struct ClockSync {
    bool known = false;                // false where the kernel cannot be asked
    bool synchronised = false;         // a time service keeps the clock in step
    int64_t maxErrorMicroseconds = 0;  // the kernel's bound on the clock's error
    bool errorKnown = true;            // false where the system gives no bound (Windows)
};

// How the user puts this system's clock in step with a time server, as one sentence for the warning.
QString ClockSyncAdvice();

// Tells its listeners that the clock has been set.
class ClockSteps : public QObject {
    Q_OBJECT
  signals:
    void stepped();
};

class ClockSource {
  public:
    virtual ~ClockSource() = default;
    virtual LocalDateTime now() const = 0;
    // Runs handler on the message loop, while context lives, whenever the clock is set: by hand, by a time
    // service, or on a resume from suspend. Whatever shows the time redraws then instead of at its next moment.
    virtual void onStep(QObject* context, std::function<void()> handler) const;
    // Whether the clock is kept in step with a time server, as far as the kernel knows. Only reads; unknown by
    // default.
    virtual ClockSync syncState() const { return {}; }

  protected:
    ClockSteps& steps() const { return m_steps; }

  private:
    mutable ClockSteps m_steps;
};

class SystemClock final : public ClockSource {
  public:
    SystemClock();
    ~SystemClock() override;
    LocalDateTime now() const override;
    void onStep(QObject* context, std::function<void()> handler) const override;
    ClockSync syncState() const override;

  private:
    class StepWatch;
    mutable std::unique_ptr<StepWatch> m_watch;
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
    // Sets the clock as a user or a time service would: listeners hear of it.
    void jump(int32_t year, int16_t month, int16_t day, double secondsSinceMidnight);
    LocalDateTime now() const override { return m_now; }
    // What the clock says of its synchronisation from now on; unknown until set.
    void setSyncState(ClockSync sync) { m_sync = sync; }
    ClockSync syncState() const override { return m_sync; }

  private:
    LocalDateTime m_now{};
    ClockSync m_sync{};
};

}  // namespace platform
