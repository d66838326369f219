#pragma once
// The number rules the whole program follows: float-to-integer conversions take the nearest integer with ties to
// even; integer division truncates toward zero and a remainder keeps the dividend's sign (C++'s own / and %).
// Numbers written to the settings file take their shortest exact decimal form.
#include <QString>
#include <array>
#include <charconv>
#include <cstdint>

#include "platform/system/Rounding.h"

// Nearest integer, ties to even; the platform layer's own helper, so the whole program rounds in one place.
using platform::toInteger;

// A single-precision number as stored text: the shortest decimal form that reads back as the same number ("1.5",
// "-3", "10000000000"), never an exponent.
inline QString singleToText(float value) {
    std::array<char, 64> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (error != std::errc{}) return QStringLiteral("0");
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}
