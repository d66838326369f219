#include "platform/desktop/SessionBus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// One entry of a D-Bus address: "unix:path=/run/user/1000/bus", its values unescaped.
struct AddressEntry {
    std::string method;
    std::vector<std::pair<std::string, std::string>> keys;

    std::optional<std::string> value(const std::string& key) const {
        for (const auto& [name, text] : keys) {
            if (name == key) return text;
        }
        return std::nullopt;
    }
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Values escape bytes as %xx; a broken escape makes the entry one the D-Bus library would refuse as well.
std::optional<std::string> unescape(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain.push_back(text[i]);
            continue;
        }
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return std::nullopt;
        plain.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return plain;
}

std::vector<AddressEntry> parseAddress(const std::string& address) {
    std::vector<AddressEntry> entries;
    size_t start = 0;
    while (start <= address.size()) {
        const size_t end = std::min(address.find(';', start), address.size());
        const std::string text = address.substr(start, end - start);
        start = end + 1;
        const size_t colon = text.find(':');
        if (text.empty() || colon == std::string::npos) continue;
        AddressEntry entry;
        entry.method = text.substr(0, colon);
        bool broken = false;
        size_t at = colon + 1;
        while (at < text.size()) {
            const size_t comma = std::min(text.find(',', at), text.size());
            const std::string pair = text.substr(at, comma - at);
            at = comma + 1;
            const size_t equals = pair.find('=');
            const auto value = equals == std::string::npos ? std::nullopt : unescape(pair.substr(equals + 1));
            if (!value) {
                broken = true;
                break;
            }
            entry.keys.emplace_back(pair.substr(0, equals), *value);
        }
        if (!broken) entries.push_back(std::move(entry));
    }
    return entries;
}

int remainingMs(Clock::time_point deadline) {
    // Rounded up, so a wait ends at the deadline, not just before it.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A socket that is closed however the check ends.
class Socket {
  public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

  private:
    int m_fd;
};

enum class Step { Done, Closed, TimedOut };

Step sendAll(const Socket& socket, const std::string& bytes, Clock::time_point deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket.fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Step::Closed;
        pollfd wait{socket.fd(), POLLOUT, 0};
        if (::poll(&wait, 1, remainingMs(deadline)) <= 0 && remainingMs(deadline) == 0) return Step::TimedOut;
    }
    return Step::Done;
}

// Reads into `received` until `enough` says it holds what was waited for.
template <typename Enough>
Step receiveUntil(const Socket& socket, std::string& received, Clock::time_point deadline, Enough enough) {
    char buffer[512];
    while (!enough(received)) {
        pollfd wait{socket.fd(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return Step::TimedOut;
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return Step::Closed;
        received.append(buffer, static_cast<size_t>(n));
    }
    return Step::Done;
}

// The bus's Hello, as the first message of a connection: a method call with no body, little-endian.
std::string helloMessage() {
    std::string b;
    const auto align = [&b](size_t n) {
        while (b.size() % n != 0) b.push_back('\0');
    };
    const auto u32 = [&b, &align](uint32_t v) {
        align(4);
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    b += "l";
    b.push_back(1);  // a method call
    b.push_back(0);  // no flags
    b.push_back(1);  // protocol version
    u32(0);          // body length
    u32(1);          // serial
    const size_t lengthAt = b.size();
    u32(0);  // the length of the header fields, filled in below
    align(8);
    const size_t fieldsStart = b.size();
    const auto field = [&](char code, char type, const std::string& value) {
        align(8);
        b.push_back(code);
        b.push_back(1);
        b.push_back(type);
        b.push_back('\0');
        u32(static_cast<uint32_t>(value.size()));
        b += value;
        b.push_back('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    field(6, 's', "org.freedesktop.DBus");
    const auto length = static_cast<uint32_t>(b.size() - fieldsStart);
    for (int i = 0; i < 4; ++i) b[lengthAt + static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    align(8);
    return b;
}

// The socket of one address entry, connected without waiting; nullopt when the entry is of another kind.
std::optional<sockaddr_un> socketAddress(const AddressEntry& entry, socklen_t& length) {
    if (entry.method != "unix") return std::nullopt;
    sockaddr_un place{};
    place.sun_family = AF_UNIX;
    std::string path;
    bool abstract = false;
    if (const auto value = entry.value("path")) {
        path = *value;
    } else if (const auto name = entry.value("abstract")) {
        path = *name;
        abstract = true;
    } else if (entry.value("runtime") == std::string("yes")) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr || *runtime == '\0') return std::nullopt;
        path = std::string(runtime) + "/bus";
    } else {
        return std::nullopt;
    }
    const size_t room = sizeof place.sun_path - 1;
    if (path.empty() || path.size() > room) return std::nullopt;
    std::memcpy(place.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    return place;
}

BusAnswer probeEntry(const AddressEntry& entry, Clock::time_point deadline) {
    socklen_t length = 0;
    const auto place = socketAddress(entry, length);
    if (!place) return BusAnswer::Unchecked;
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) return BusAnswer::Unchecked;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&*place), length) != 0) {
        // A listener whose queue is full: the D-Bus library's own connect would wait for it without a limit.
        if (errno == EAGAIN || errno == EINPROGRESS) return BusAnswer::Silent;
        return BusAnswer::Absent;
    }
    std::string uid = std::to_string(::geteuid());
    std::string hexUid;
    for (const char digit : uid) {
        static const char kHex[] = "0123456789abcdef";
        hexUid.push_back(kHex[(static_cast<unsigned char>(digit) >> 4) & 0xF]);
        hexUid.push_back(kHex[static_cast<unsigned char>(digit) & 0xF]);
    }
    const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hexUid + "\r\n";
    std::string received;
    const auto line = [](const std::string& text) { return text.find("\r\n") != std::string::npos; };
    Step step = sendAll(socket, auth, deadline);
    if (step == Step::Done) step = receiveUntil(socket, received, deadline, line);
    if (step == Step::TimedOut) return BusAnswer::Silent;
    if (step == Step::Closed) return BusAnswer::Absent;
    // Any answer in words is an answer: the library will hear the same at once and go on or give up.
    if (received.rfind("OK ", 0) != 0) return BusAnswer::Answers;

    received.clear();
    step = sendAll(socket, "BEGIN\r\n" + helloMessage(), deadline);
    // The fixed part of a message's header, the least any message has.
    if (step == Step::Done) step = receiveUntil(socket, received, deadline, [](const std::string& t) { return t.size() >= 16; });
    if (step == Step::TimedOut) return BusAnswer::Silent;
    if (step == Step::Closed) return BusAnswer::Absent;
    const bool message = (received[0] == 'l' || received[0] == 'B') && (received[1] == 2 || received[1] == 3);
    return message ? BusAnswer::Answers : BusAnswer::Absent;
}

// The address the D-Bus library connects to for the session bus: the variable, or its default of the user's
// runtime folder's "bus" socket when that exists.
std::string sessionAddress() {
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named != nullptr && *named != '\0') return named;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    struct stat info {};
    const std::string socket = std::string(runtime) + "/bus";
    if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
    return "unix:path=" + socket;
}

// An address the D-Bus library refuses at once ("unknown address type"), so every user of the bus in this
// process finds none instead of waiting for one that does not answer.
constexpr const char* kNoBus = "disabled:";

}  // namespace

BusAnswer ProbeBus(const std::string& address, std::chrono::milliseconds limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    BusAnswer answer = BusAnswer::Absent;
    for (const AddressEntry& entry : parseAddress(address)) {
        answer = probeEntry(entry, deadline);
        // The library goes on to the next entry only when it cannot connect to this one.
        if (answer != BusAnswer::Absent) return answer;
    }
    return answer;
}

void LeaveOutSilentBuses() {
    const std::string session = sessionAddress();
    if (!session.empty() && ProbeBus(session, kBusAnswerLimit) == BusAnswer::Silent) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
        std::fprintf(stderr,
                     "horaweld: the session bus at %s does not answer; the clock goes on without it (notices show "
                     "in a window of its own, screen readers cannot reach it)\n",
                     session.c_str());
    }
    const char* accessibility = std::getenv("AT_SPI_BUS_ADDRESS");
    if (accessibility != nullptr && *accessibility != '\0' &&
        ProbeBus(accessibility, kBusAnswerLimit) == BusAnswer::Silent) {
        std::fprintf(stderr,
                     "horaweld: the accessibility bus at %s does not answer; the clock goes on without it\n",
                     accessibility);
        // Without the variable the toolkit asks the session bus where the accessibility bus is.
        ::unsetenv("AT_SPI_BUS_ADDRESS");
    }
}

}  // namespace platform
