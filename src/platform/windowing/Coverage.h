#pragma once
// Whether other windows cover a window wholly, worked out from what a window manager publishes: the stacking
// order and each window's frame. Under a compositing manager the X server no longer says when a window is
// covered (every window is drawn off screen first), so the program works it out itself. Pure arithmetic on
// rectangles; the window system's facts come in from src/platform/x11/.
#include <cstdint>
#include <vector>

#include "platform/windowing/Rect.h"

namespace platform {

// One managed window as the window system describes it.
struct StackedWindow {
    uint32_t id;
    RECT frame;   // the window manager's frame on the screen, pixels
    bool shown;   // mapped and not minimised
    bool opaque;  // neither shaped nor translucent: nothing below it shows through
};

// The parts of a that lie outside b: at most four rectangles, none of them empty, none overlapping.
std::vector<RECT> SubtractRect(const RECT& a, const RECT& b);

// Whether the windows above `window` in `bottomToTop` (the stacking order, lowest first), the shown and opaque
// ones together, cover every part of its frame that lies on a monitor. A window not in the stack, or whose frame
// lies on no monitor at all, is not covered: the arithmetic only ever says "unseen" when it knows. With no
// monitors given the whole frame counts. The window's own state (its opacity, say) plays no part.
bool WhollyCovered(const std::vector<StackedWindow>& bottomToTop, uint32_t window, const std::vector<RECT>& monitors);

}  // namespace platform
