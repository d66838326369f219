#pragma once
// Whether the session bus answers, found out before the toolkit touches it. The toolkit connects to the bus with
// calls that wait without a limit (its accessibility layer does as the first window is made), so a bus that takes
// connections and never answers would keep the clock from ever showing. A short check first, with a deadline
// on every step, and a bus that stays silent is left out of this run.
#include <chrono>
#include <string>

namespace platform {

enum class BusAnswer {
    Answers,    // it said hello back, or it refused us in words (the toolkit will be told the same, at once)
    Absent,     // nothing listens there, or it hung up: connecting fails at once
    Silent,     // it took the connection and said nothing before the deadline
    Unchecked,  // an address of a kind this check does not try (tcp, autolaunch, ...): left to the toolkit
};

// Tries the bus at a D-Bus address (entries separated by ";", tried in order, as the D-Bus library does) as a
// client would: connects, authenticates with EXTERNAL and says Hello, waiting at most `limit` in all.
BusAnswer ProbeBus(const std::string& address, std::chrono::milliseconds limit);

// How long the session bus (and the accessibility bus, when one is named) may take to answer at start-up.
constexpr std::chrono::milliseconds kBusAnswerLimit{1000};

// Before the toolkit starts: a session bus (DBUS_SESSION_BUS_ADDRESS, or the D-Bus library's default of
// $XDG_RUNTIME_DIR/bus) or an accessibility bus (AT_SPI_BUS_ADDRESS) that does not answer within
// kBusAnswerLimit is left out of this run: the toolkit is pointed at no bus in its place, and one line on stderr
// says so and what it means (the notices show in the clock's own window; screen readers cannot reach it).
void LeaveOutSilentBuses();

}  // namespace platform
