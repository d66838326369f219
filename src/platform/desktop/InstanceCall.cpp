// The call between copies on Linux: a Unix-domain stream socket. The running copy listens without ever blocking:
// the listening socket and every caller's connection are non-blocking and heard through socket notifiers, a caller
// is heard only when the kernel says it runs as the same user, the word is read at most once and compared byte for
// byte, and a caller that sends nothing is dropped after a second or when too many wait at once. The Qt network
// module is not needed for this: its local server would add a library to the program for a few system calls, and
// it offers no way to learn the peer's user.
#include "platform/desktop/InstanceCall.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr char kWord[] = "horaweld:show\n";
constexpr size_t kWordLength = sizeof(kWord) - 1;
// Callers that have connected and not yet sent their word; a new one beyond these drops the oldest.
constexpr size_t kMaxWaiting = 8;
// How long a caller may take to send its word: a copy that calls writes it at once.
constexpr qint64 kWaitingMs = 1000;
// Connections taken on one wake-up of the loop; more wait for the next, so a flood never holds the loop.
constexpr int kAcceptsPerWake = 16;

// The socket address of path; false when the name does not fit.
bool socketAddress(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

// Whether the process at the other end of a connected socket runs as this user.
bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == ::getuid();
}

// A socket of this user's at path, as a crashed run leaves it; nothing else there is taken or removed.
bool ownSocketAt(const QByteArray& path, struct stat& status) {
    return ::lstat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::getuid();
}

}  // namespace

struct CallListener::State {
    struct Caller {
        int fd;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray received;
        QElapsedTimer since;
    };

    QByteArray path;
    std::function<void()> onCall;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    std::vector<std::unique_ptr<Caller>> waiting;
    QTimer sweep;

    // Closes a caller's connection. Its notifier may be the one whose signal runs this: it goes once the signal is
    // over, and hears nothing more before.
    void drop(Caller* caller, bool fromItsNotifier = false) {
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (it->get() != caller) continue;
            // Disabled before the close: the notifier must not watch a number the kernel may give out again.
            (*it)->notifier->setEnabled(false);
            if (fromItsNotifier) (*it)->notifier.release()->deleteLater();
            ::close((*it)->fd);
            waiting.erase(it);
            break;
        }
        if (waiting.empty()) sweep.stop();
    }

    // Reads what the caller has sent so far. True when the caller is done with (its word heard, or anything
    // else: a wrong byte, the end, an error); false while it may still send the rest of the word.
    bool read(Caller& caller) {
        char buffer[kWordLength];
        const size_t wanted = kWordLength - static_cast<size_t>(caller.received.size());
        const ssize_t got = ::recv(caller.fd, buffer, wanted, MSG_DONTWAIT);
        if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
        if (got == 0) return true;
        caller.received.append(buffer, got);
        if (std::memcmp(caller.received.constData(), kWord, static_cast<size_t>(caller.received.size())) != 0) {
            return true;
        }
        if (static_cast<size_t>(caller.received.size()) < kWordLength) return false;
        if (onCall) onCall();
        return true;
    }

    void acceptCallers() {
        for (int i = 0; i < kAcceptsPerWake; ++i) {
            const int caller = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (caller < 0) return;
            if (!peerIsThisUser(caller)) {
                ::close(caller);
                continue;
            }
            auto waiter = std::make_unique<Caller>();
            waiter->fd = caller;
            waiter->since.start();
            // A copy that calls has written its word before the connection is taken, most often.
            if (read(*waiter)) {
                ::close(caller);
                continue;
            }
            if (waiting.size() >= kMaxWaiting) drop(waiting.front().get());
            Caller* raw = waiter.get();
            waiter->notifier = std::make_unique<QSocketNotifier>(caller, QSocketNotifier::Read);
            QObject::connect(waiter->notifier.get(), &QSocketNotifier::activated, waiter->notifier.get(),
                             [this, raw] {
                                 if (read(*raw)) drop(raw, true);
                             });
            waiting.push_back(std::move(waiter));
            if (!sweep.isActive()) sweep.start();
        }
    }

    void dropLate() {
        std::vector<Caller*> late;
        for (const auto& caller : waiting) {
            if (caller->since.elapsed() >= kWaitingMs) late.push_back(caller.get());
        }
        for (Caller* caller : late) drop(caller);
    }

    bool listen(const QString& address) {
        path = QFile::encodeName(address);
        sockaddr_un name{};
        if (!socketAddress(path, name)) return false;
        struct stat status{};
        // The lock is this copy's, so a socket found here is one a run that ended left behind.
        if (ownSocketAt(path, status)) ::unlink(path.constData());
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&name), sizeof name) != 0 ||
            ::chmod(path.constData(), 0600) != 0 || !ownSocketAt(path, status) || ::listen(fd, 8) != 0) {
            ::close(fd);
            fd = -1;
            return false;
        }
        device = status.st_dev;
        inode = status.st_ino;
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] { acceptCallers(); });
        sweep.setInterval(static_cast<int>(kWaitingMs / 4));
        QObject::connect(&sweep, &QTimer::timeout, &sweep, [this] { dropLate(); });
        return true;
    }

    ~State() {
        while (!waiting.empty()) drop(waiting.front().get());
        if (fd < 0) return;
        notifier.reset();
        ::close(fd);
        // Only the socket this copy made: never a file put in its place since.
        struct stat status{};
        if (ownSocketAt(path, status) && status.st_dev == device && status.st_ino == inode) ::unlink(path.constData());
    }
};

CallListener::CallListener(const QString& address, std::function<void()> onCall) : m_state(std::make_unique<State>()) {
    m_state->onCall = std::move(onCall);
    m_state->listen(address);
}

CallListener::~CallListener() = default;

bool CallListener::Listening() const { return m_state->fd >= 0; }

bool CallRunningCopy(const QString& address) {
    const QByteArray path = QFile::encodeName(address);
    sockaddr_un name{};
    struct stat status{};
    if (!socketAddress(path, name) || !ownSocketAt(path, status)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Connecting to a Unix socket never waits: a listener whose queue is full refuses at once.
    bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&name), sizeof name) == 0 && peerIsThisUser(fd) &&
                   ::send(fd, kWord, kWordLength, MSG_NOSIGNAL | MSG_DONTWAIT) == static_cast<ssize_t>(kWordLength);
    ::close(fd);
    return reached;
}

}  // namespace platform
