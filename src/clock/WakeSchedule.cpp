#include "clock/WakeSchedule.h"

#include <tuple>

#include "clock/GameClock.h"
#include "moongate/Schedule.h"

double nextStripChange(double now, float adjust) {
    const auto gameKey = [adjust](float reading) {
        const GameClock game = GameClock::at(reading, adjust);
        return std::tuple(game.day, game.hour * 60 + game.minute, shadowSector(game.secondOfDay));
    };
    // The real date and time turn over at the next whole second of the wall clock.
    return firstChange(now, std::floor(now) + 1.0, gameKey);
}

double nextTimetableChange(int32_t today, int32_t d, int16_t tessaryDay, double now, float adjust) {
    const auto rowKey = [=](float reading) {
        const FirstGate gate = firstGate(today, d, tessaryDay, reading, adjust);
        return std::tuple(gate.opened, gate.row.opening, gate.row.closing, gate.row.destination);
    };
    // The row turns at most every 1080 s (a gate is closed that long) and at least every 540 s, so within 1200 s it
    // turns at least once and never back; searched in minutes, each piece holds at most one turn. The real day's end
    // is a tick of the strip anyway.
    const double horizon = now + 1200.0 < 86400.0 ? now + 1200.0 : 86400.0;
    return firstChange(now, horizon, rowKey, 60.0);
}

int32_t millisecondsUntil(double now, double moment) {
    const double ms = std::ceil((moment - now) * 1000.0);
    if (!(ms >= 1.0)) return 1;
    return ms > 86400000.0 ? 86400000 : static_cast<int32_t>(ms);
}
