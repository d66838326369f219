#include "clock/WakeSchedule.h"

#include <tuple>

#include "clock/GameClock.h"

double nextStripChange(double now, float adjust) {
    const auto gameKey = [adjust](float reading) {
        const GameClock game = GameClock::at(reading, adjust);
        return std::tuple(game.day, game.hour * 60 + game.minute, shadowSector(game.secondOfDay));
    };
    // The real date and time turn over at the next whole second of the wall clock.
    return firstChange(now, std::floor(now) + 1.0, gameKey);
}

double nextGameDayChange(double now, float adjust) {
    const auto dayKey = [adjust](float reading) { return GameClock::at(reading, adjust).day; };
    // A little more than a game day holds the next change; searched in minutes, no piece holds two. The day numbers
    // run on and never come back within the span.
    const double span = kRealSecondsPerGameDay + 40.0;
    const double horizon = now + span < kRealSecondsPerDay ? now + span : kRealSecondsPerDay;
    return firstChange(now, horizon, dayKey, 60.0);
}

int32_t millisecondsUntil(double now, double moment) {
    const double ms = std::ceil((moment - now) * 1000.0);
    if (!(ms >= 1.0)) return 1;
    return ms > 86400000.0 ? 86400000 : static_cast<int32_t>(ms);
}
