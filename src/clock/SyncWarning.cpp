#include "clock/SyncWarning.h"

#include <cstdint>

namespace {

constexpr int64_t kMicroseconds = 1000000;
// A game minute is 1.5 real seconds, so an error beyond a second already shows a wrong minute at times.
constexpr int64_t kTolerated = 1 * kMicroseconds;

}  // namespace

QString syncWarningText(const platform::ClockSync& sync) {
    if (!sync.known) return {};
    if (sync.synchronised && sync.maxErrorMicroseconds <= kTolerated) return {};
    if (!sync.errorKnown) {
        return QStringLiteral("システムの時計が時刻サーバーと同期していません。") + platform::ClockSyncAdvice();
    }
    // The kernel's figure is a bound, so it is rounded up: the warning never promises less error than there may
    // be, and never "0 seconds" for a clock it calls unsynchronised.
    const int64_t micro = sync.maxErrorMicroseconds > 0 ? sync.maxErrorMicroseconds : 0;
    int64_t seconds = micro / kMicroseconds + (micro % kMicroseconds != 0 ? 1 : 0);
    if (seconds < 1) seconds = 1;
    return QStringLiteral("システムの時計が時刻サーバーと同期していません（誤差 最大 %1 秒）。").arg(seconds) +
           platform::ClockSyncAdvice();
}
