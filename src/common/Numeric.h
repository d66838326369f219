#pragma once
// The number rules the whole program follows: float-to-integer conversions take the nearest integer with ties to
// even; integer division truncates toward zero and a remainder keeps the dividend's sign (C++'s own / and %).
#include <cstdint>

#include "platform/Rounding.h"

// Nearest integer, ties to even; the platform layer's own helper, so the whole program rounds in one place.
using platform::toInteger;
