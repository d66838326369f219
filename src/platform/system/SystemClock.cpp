// The POSIX form of the system clock: the C library's local time, a timerfd that hears the clock being set, and
// the kernel's time-keeping state.
#include <sys/timerfd.h>
#include <sys/timex.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <ctime>

#include "platform/system/ClockSource.h"

namespace platform {

// A real-time timer armed far ahead that the kernel cancels whenever the wall clock is set; its descriptor becomes
// readable then. Where no such timer can be made, steps go unnoticed until the next scheduled redraw.
class SystemClock::StepWatch {
  public:
    explicit StepWatch(ClockSteps& steps) : m_fd(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC)) {
        if (m_fd < 0 || !arm()) return;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &steps, [this, &steps] {
            uint64_t expirations = 0;
            const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
            const bool stepped = got < 0 && errno == ECANCELED;
            arm();
            if (stepped) emit steps.stepped();
        });
    }
    ~StepWatch() {
        m_notifier.reset();
        if (m_fd >= 0) ::close(m_fd);
    }
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

  private:
    bool arm() {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        itimerspec expiry{};
        expiry.it_value.tv_sec = now.tv_sec + 365 * 86400;
        return ::timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &expiry, nullptr) == 0;
    }

    int m_fd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

SystemClock::SystemClock() = default;
SystemClock::~SystemClock() = default;

void SystemClock::onStep(QObject* context, std::function<void()> handler) const {
    if (!m_watch) m_watch = std::make_unique<StepWatch>(steps());
    ClockSource::onStep(context, std::move(handler));
}

LocalDateTime SystemClock::now() const {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    if (ts.tv_sec != m_lastSecond) {
        // Once a second the zone is looked up again (a stat of the zone file when it is unchanged), so a new time
        // zone or a daylight-saving rule shows within a second.
        ::tzset();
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
    result.exactSeconds = m_lastWhole + static_cast<double>(ts.tv_nsec) / 1e9;
    result.secondsSinceMidnight = static_cast<float>(result.exactSeconds);
    return result;
}

ClockSync SystemClock::syncState() const {
    // With no mode bits set the call only reads the kernel's time-keeping state; it needs no privilege.
    timex state{};
    state.modes = 0;
    if (::ntp_adjtime(&state) < 0) return {};
    ClockSync sync;
    sync.known = true;
    sync.synchronised = (state.status & STA_UNSYNC) == 0;
    sync.maxErrorMicroseconds = state.maxerror;
    return sync;
}

QString ClockSyncAdvice() { return QStringLiteral("timedatectl set-ntp true で同期できます。"); }

}  // namespace platform
