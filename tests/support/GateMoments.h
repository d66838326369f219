#pragma once
// Local moments (days since 1970-01-01 times 86400 plus the seconds since that day's midnight) and the gate's
// openings between two of them, for the tests of the openings and of the alerts timed by them.
#include <cstdint>
#include <vector>

#include "clock/RealDate.h"
#include "moongate/Schedule.h"

inline double localAt(int32_t year, int16_t month, int16_t day, double seconds) {
    return static_cast<double>(daySerial(year, month, day)) * 86400.0 + seconds;
}

// The openings that open in [from, to), in order, each once.
inline std::vector<moongate::GateOpening> openingsIn(double from, double to, float adjust, int32_t count) {
    std::vector<moongate::GateOpening> listed;
    for (double t = from; t < to;) {
        const moongate::GateOpening next = moongate::openingsFrom(t, adjust, count, 4).at(0);
        if (next.opens >= from && next.opens < to && (listed.empty() || listed.back().gate != next.gate)) {
            listed.push_back(next);
        }
        t = next.closes + 0.001;
    }
    return listed;
}
