#pragma once
// A rectangle in pixels, right and bottom exclusive, as the window calls take and give it.
#include <cstdint>

namespace platform {

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

}  // namespace platform
