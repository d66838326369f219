// The call between copies on Windows (Qt for Windows is built without its network module): the running copy makes
// an auto-reset event and a small named page that holds its process id, both named from the address (the session's
// own namespace, the program and the user's security id); the later copy reads the id, lets that process take the
// foreground (Windows gives the foreground to the program the user just started, and only it may pass it on), and
// sets the event. The running copy hears the event through the message loop. Setting an event carries nothing, so
// nothing a caller does can make the running copy do more than show its window; calls that come at once are heard
// as one.
#include <windows.h>

#include <QWinEventNotifier>

#include "platform/desktop/InstanceCall.h"

namespace platform {

namespace {

QString eventName(const QString& address) { return address + QStringLiteral("-call"); }
QString pageName(const QString& address) { return address + QStringLiteral("-pid"); }
LPCWSTR wide(const QString& text) { return reinterpret_cast<LPCWSTR>(text.utf16()); }

}  // namespace

struct CallListener::State {
    HANDLE event = nullptr;
    HANDLE page = nullptr;
    std::unique_ptr<QWinEventNotifier> notifier;

    ~State() {
        notifier.reset();
        if (event != nullptr) ::CloseHandle(event);
        if (page != nullptr) ::CloseHandle(page);
    }
};

CallListener::CallListener(const QString& address, std::function<void()> onCall) : m_state(std::make_unique<State>()) {
    if (address.isEmpty()) return;
    const QString name = eventName(address);
    const QString pidName = pageName(address);
    // Windows drops both objects with their last handle, however a run ends. One that exists already is still
    // held by a caller of a run that has just ended; this copy holds the instance lock, so the calls are its own.
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, wide(name));
    if (event == nullptr) return;
    ::ResetEvent(event);
    HANDLE page = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), wide(pidName));
    if (page != nullptr) {
        if (void* view = ::MapViewOfFile(page, FILE_MAP_WRITE, 0, 0, sizeof(DWORD))) {
            *static_cast<DWORD*>(view) = ::GetCurrentProcessId();
            ::UnmapViewOfFile(view);
        }
        m_state->page = page;
    }
    m_state->event = event;
    m_state->notifier = std::make_unique<QWinEventNotifier>(event);
    QObject::connect(m_state->notifier.get(), &QWinEventNotifier::activated, this,
                     [onCall = std::move(onCall)] {
                         if (onCall) onCall();
                     });
}

CallListener::~CallListener() = default;

bool CallListener::Listening() const { return m_state->event != nullptr; }

bool CallRunningCopy(const QString& address) {
    if (address.isEmpty()) return false;
    if (HANDLE page = ::OpenFileMappingW(FILE_MAP_READ, FALSE, wide(pageName(address)))) {
        if (const void* view = ::MapViewOfFile(page, FILE_MAP_READ, 0, 0, sizeof(DWORD))) {
            const DWORD process = *static_cast<const DWORD*>(view);
            ::UnmapViewOfFile(view);
            if (process != 0) ::AllowSetForegroundWindow(process);
        }
        ::CloseHandle(page);
    }
    HANDLE event = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, wide(eventName(address)));
    if (event == nullptr) return false;
    const bool reached = ::SetEvent(event) != 0;
    ::CloseHandle(event);
    return reached;
}

}  // namespace platform
