#pragma once
#include <cmath>

// The moment of a real day, in seconds since midnight, at which the clock value (real seconds plus offset, brought
// into the day) reaches clockValue: the way a test names "just before game 06:00" for any offset.
inline double momentFor(double clockValue, float adjust) {
    double moment = std::fmod(clockValue - static_cast<double>(adjust), 86400.0);
    if (moment < 0) moment += 86400.0;
    return moment;
}
