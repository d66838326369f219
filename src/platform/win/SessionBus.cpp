// Windows has no session bus: the toolkit is built without one, so nothing can hang on it.
#include "platform/desktop/SessionBus.h"

namespace platform {

BusAnswer ProbeBus(const std::string&, std::chrono::milliseconds) { return BusAnswer::Unchecked; }

void LeaveOutSilentBuses() {}

}  // namespace platform
