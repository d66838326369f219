#pragma once
// Float-to-integer conversion as the whole program does it: the nearest integer, ties to even (the default
// rounding mode), never truncation.
#include <cmath>

namespace platform {

// Nearest integer, ties to even, for values known to fit the target type.
template <typename Int>
constexpr Int toInteger(double value) {
    return static_cast<Int>(std::nearbyint(value));
}

}  // namespace platform
