// The Windows form of the system clock: local time in the zone Windows is set to, steps of the clock heard through
// WM_TIMECHANGE and resumes from suspend through WM_POWERBROADCAST, both sent to every top-level window.
#include <windows.h>

#include <QMetaObject>
#include <ctime>

#include "platform/system/ClockSource.h"
#include "platform/win/TimeService.h"

namespace platform {

namespace {

const wchar_t kWindowClass[] = L"HoraweldClockSteps";

// 100 ns units between 1601-01-01, where Windows' file times start, and 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;

LRESULT CALLBACK stepWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* steps = reinterpret_cast<ClockSteps*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool stepped = message == WM_TIMECHANGE || (message == WM_POWERBROADCAST && wParam == PBT_APMRESUMEAUTOMATIC);
    if (steps && stepped) {
        // Sent messages arrive inside whatever call is pumping them: the listeners run from the message loop.
        QMetaObject::invokeMethod(
            steps, [steps] { emit steps->stepped(); }, Qt::QueuedConnection);
    }
    if (message == WM_POWERBROADCAST) return TRUE;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// A top-level window that is never shown: broadcast messages reach top-level windows only (a message-only
// window hears none of them). It belongs to the thread that made it, the message loop's, so the loop that
// runs the program delivers its messages.
class SystemClock::StepWatch {
  public:
    explicit StepWatch(ClockSteps& steps) {
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = stepWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kWindowClass;
        ::RegisterClassExW(&windowClass);  // fails harmlessly when an earlier watch registered it
        m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     instance, nullptr);
        if (m_window) ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&steps));
    }
    ~StepWatch() {
        if (m_window) ::DestroyWindow(m_window);
    }
    StepWatch(const StepWatch&) = delete;
    StepWatch& operator=(const StepWatch&) = delete;

  private:
    HWND m_window = nullptr;
};

SystemClock::SystemClock() = default;
SystemClock::~SystemClock() = default;

void SystemClock::onStep(QObject* context, std::function<void()> handler) const {
    if (!m_watch) m_watch = std::make_unique<StepWatch>(steps());
    ClockSource::onStep(context, std::move(handler));
}

LocalDateTime SystemClock::now() const {
    FILETIME fileTime{};
    ::GetSystemTimePreciseAsFileTime(&fileTime);
    const int64_t ticks =
        ((int64_t(fileTime.dwHighDateTime) << 32) | int64_t(fileTime.dwLowDateTime)) - kUnixEpochInFileTime;
    const int64_t seconds = ticks / 10000000;
    const int64_t fraction = ticks % 10000000;
    if (seconds != m_lastSecond) {
        // Once a second the zone is read again, so a new time zone or a daylight-saving rule shows within a
        // second. The zone is the one Windows is set to, as its own clock shows it: the C library's localtime_s
        // would follow a TZ variable of the environment instead (set by shells from POSIX worlds, often to a
        // name it cannot read), and is only the way when Windows cannot convert.
        SYSTEMTIME utc{};
        SYSTEMTIME local{};
        const auto since1601 = uint64_t(seconds * 10000000 + kUnixEpochInFileTime);
        const FILETIME whole{DWORD(since1601), DWORD(since1601 >> 32)};
        // Without a zone given, the one that is active now, with its daylight-saving rule for the date.
        if (::FileTimeToSystemTime(&whole, &utc) && ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
            m_lastFields.year = local.wYear;
            m_lastFields.month = static_cast<int16_t>(local.wMonth);
            m_lastFields.day = static_cast<int16_t>(local.wDay);
            m_lastFields.dayOfWeek = static_cast<int16_t>(local.wDayOfWeek + 1);
            m_lastFields.hour = static_cast<int16_t>(local.wHour);
            m_lastFields.minute = static_cast<int16_t>(local.wMinute);
            m_lastFields.second = static_cast<int16_t>(local.wSecond);
        } else {
            ::_tzset();
            const std::time_t time = std::time_t(seconds);
            tm fields{};
            ::localtime_s(&fields, &time);
            m_lastFields.year = fields.tm_year + 1900;
            m_lastFields.month = static_cast<int16_t>(fields.tm_mon + 1);
            m_lastFields.day = static_cast<int16_t>(fields.tm_mday);
            m_lastFields.dayOfWeek = static_cast<int16_t>(fields.tm_wday + 1);
            m_lastFields.hour = static_cast<int16_t>(fields.tm_hour);
            m_lastFields.minute = static_cast<int16_t>(fields.tm_min);
            m_lastFields.second = static_cast<int16_t>(fields.tm_sec);
        }
        m_lastSecond = seconds;
        m_lastWhole = m_lastFields.hour * 3600 + m_lastFields.minute * 60 + m_lastFields.second;
    }
    LocalDateTime result = m_lastFields;
    result.exactSeconds = m_lastWhole + static_cast<double>(fraction) / 1e7;
    result.secondsSinceMidnight = static_cast<float>(result.exactSeconds);
    return result;
}

namespace win {

ClockSync timeServiceSync(std::optional<bool> running, const QString& type) {
    const QString kind = type.trimmed();
    if (kind.compare(QStringLiteral("NoSync"), Qt::CaseInsensitive) == 0) return {true, false, 0, false};
    const bool follows = kind.compare(QStringLiteral("NTP"), Qt::CaseInsensitive) == 0 ||
                         kind.compare(QStringLiteral("NT5DS"), Qt::CaseInsensitive) == 0 ||
                         kind.compare(QStringLiteral("AllSync"), Qt::CaseInsensitive) == 0;
    if (follows && running.value_or(false)) return {true, true, 0, false};
    return {};
}

ClockSync readTimeServiceSync() {
    std::optional<bool> running;
    if (SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT)) {
        if (SC_HANDLE service = ::OpenServiceW(manager, L"W32Time", SERVICE_QUERY_STATUS)) {
            SERVICE_STATUS status{};
            if (::QueryServiceStatus(service, &status) != 0) running = status.dwCurrentState == SERVICE_RUNNING;
            ::CloseServiceHandle(service);
        }
        ::CloseServiceHandle(manager);
    }
    wchar_t type[64] = {};
    DWORD size = sizeof(type);
    const LSTATUS read = ::RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters",
                                        L"Type", RRF_RT_REG_SZ, nullptr, type, &size);
    return timeServiceSync(running, read == ERROR_SUCCESS ? QString::fromWCharArray(type) : QString());
}

}  // namespace win

QString ClockSyncAdvice() {
    return QStringLiteral("設定の「日付と時刻」で「時刻を自動的に設定する」をオンにすると同期できます。");
}

// Asked once a real minute, like the kernel on Linux: two small system calls and a registry read.
ClockSync SystemClock::syncState() const { return win::readTimeServiceSync(); }

}  // namespace platform
