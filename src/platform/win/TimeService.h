#pragma once
// What the Windows Time service tells of the clock, from the two things Windows documents about it: whether the
// service runs (the service manager's status of "W32Time") and what it is set to follow (the Type value of its
// Parameters key: NTP, NT5DS, AllSync or NoSync). Only files under src/platform/win/ and the Windows tests include
// this.
#include <QString>
#include <optional>

#include "platform/system/ClockSource.h"

namespace platform::win {

// running is empty where the service manager could not be asked about the service (no such service, no right).
// A service set to NoSync keeps nothing in step, however it runs. One that runs and follows a server (or the
// domain) is taken to keep the clock in step; Windows does not say how far off it may be. A stopped service says
// nothing: on a computer outside a domain Windows starts it now and then to set the clock and lets it stop again.
ClockSync timeServiceSync(std::optional<bool> running, const QString& type);

// The service's state as this computer has it now.
ClockSync readTimeServiceSync();

}  // namespace platform::win
