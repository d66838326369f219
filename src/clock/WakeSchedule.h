#pragma once
// When a window next has something new to show. A clock that redraws only when a text can change sleeps between
// those moments instead of polling. Each moment is found with the very arithmetic that the texts come from, run on
// the same single-precision clock readings, so an offset of any size or fraction is honoured exactly.
#include <bit>
#include <cmath>
#include <cstdint>

// The first moment in (from, to] at which a clock reading gives another key than the reading at `from`, or `to`
// when none does. Moments are seconds since local midnight; the readings are their single-precision values, as the
// clock source gives them. The span is searched in pieces of `step` seconds (all of it at once when step is 0):
// within a piece keyOf must not return to the first key once it has left it, which holds when changes of the key
// lie further apart than a piece and the key never comes back to its first value within the span.
template <typename KeyOf>
double firstChange(double from, double to, const KeyOf& keyOf, double step = 0) {
    const auto first = keyOf(static_cast<float>(from));
    double lower = from;
    double upper = step > 0 && from + step < to ? from + step : to;
    while (keyOf(static_cast<float>(upper)) == first) {
        if (upper >= to) return to;
        lower = upper;
        upper = upper + step < to ? upper + step : to;
    }
    // Positive floats order like their bit patterns, so the first reading that differs is found by halving the
    // patterns between the two readings: exact, in at most 32 steps.
    uint32_t same = std::bit_cast<uint32_t>(static_cast<float>(lower));
    uint32_t differs = std::bit_cast<uint32_t>(static_cast<float>(upper));
    while (differs - same > 1) {
        const uint32_t mid = same + (differs - same) / 2;
        if (keyOf(std::bit_cast<float>(mid)) == first) {
            same = mid;
        } else {
            differs = mid;
        }
    }
    // The clock reads a value from half-way below it on: that is the moment the new key appears.
    const auto reading = static_cast<double>(std::bit_cast<float>(differs));
    double moment = (static_cast<double>(std::bit_cast<float>(same)) + reading) / 2.0;
    if (static_cast<float>(moment) != std::bit_cast<float>(differs)) moment = std::nextafter(moment, reading);
    if (moment < from) return from;
    return moment < to ? moment : to;
}

// The next moment at which the clock strip can show something else: a new real second, or a new game minute, day
// number or shadow sector (the moongate follows the day number and the game hour).
double nextStripChange(double now, float adjust);

// The next moment at which the game day number changes: all that the title shows, and all that a strip nobody
// sees keeps current. The real day's end counts as a moment too.
double nextGameDayChange(double now, float adjust);

// Milliseconds from now until a moment, rounded up so that a timer never fires before it; at least 1.
int32_t millisecondsUntil(double now, double moment);
