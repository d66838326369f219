#pragma once
// Colour values as the windows and the settings file hold them: red + 256 * green + 65536 * blue, or, with the
// high bit set, a reference to one of the desktop's system colours. Plain constants, so the settings code can use
// them without the widget toolkit.
#include <cstdint>

namespace platform {

constexpr int32_t kSystemColourFlag = static_cast<int32_t>(0x80000000U);
constexpr int32_t COLOR_WINDOW = kSystemColourFlag | 5;
constexpr int32_t COLOR_WINDOWTEXT = kSystemColourFlag | 8;
constexpr int32_t COLOR_INFOBK = kSystemColourFlag | 24;

}  // namespace platform
