#pragma once
// Elapsed time that no change of the wall clock moves (midnight, a clock set back), and a timer for passes that
// must come on time.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace platform {

class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    // Milliseconds from an arbitrary fixed start.
    virtual int64_t milliseconds() const = 0;
};

class SystemMonotonicClock final : public MonotonicClock {
  public:
    SystemMonotonicClock() { m_start.start(); }
    int64_t milliseconds() const override { return m_start.elapsed(); }

  private:
    QElapsedTimer m_start;
};

// A monotonic clock that moves only when the caller moves it.
class FakeMonotonicClock final : public MonotonicClock {
  public:
    int64_t milliseconds() const override { return m_now; }
    void advance(int64_t milliseconds) { m_now += milliseconds; }

  private:
    int64_t m_now = 1000;
};

// A timer that fires once after the interval it is started with; the handler may start it again.
class PreciseTimer : public QObject {
  public:
    PreciseTimer(QObject* parent, std::function<void()> handler);
    void start(int32_t milliseconds) { m_timer.start(milliseconds); }
    void stop() { m_timer.stop(); }
    bool Enabled() const { return m_timer.isActive(); }
    // The interval it was last started with.
    int32_t Interval() const { return m_timer.interval(); }

  private:
    QTimer m_timer;
};

}  // namespace platform
