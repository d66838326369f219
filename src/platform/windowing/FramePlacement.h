#pragma once
// Where a window goes so that its whole frame, title bar included, lies in the work area of its monitor.
#include <vector>

#include "platform/windowing/Geometry.h"

namespace platform {

struct FrameOrigin {
    int32_t x;
    int32_t y;
};

// The monitor a frame (pixels, right and bottom exclusive) belongs to: the one it overlaps most, else the one
// nearest its centre. -1 without screens.
int32_t MonitorOfFrame(const std::vector<ScreenArea>& screens, const RECT& frame);

// The top-left corner the frame is moved to: the nearest place inside its monitor's work area. A frame wider or
// taller than the work area starts at the work area's left or top, so that its title bar can be reached. Without
// screens the frame stays where it is.
FrameOrigin KeepOnWorkArea(const std::vector<ScreenArea>& screens, const RECT& frame);

}  // namespace platform
