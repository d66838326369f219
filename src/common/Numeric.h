#pragma once
// The number rules the whole program follows: float-to-integer conversions take the nearest integer with ties to
// even; integer division truncates toward zero and a remainder keeps the dividend's sign (C++'s own / and %).
#include <cmath>
#include <cstdint>

// Nearest integer, ties to even, for values known to fit the target type.
template <typename Int>
constexpr Int toInteger(double value) {
    return static_cast<Int>(std::nearbyint(value));
}
