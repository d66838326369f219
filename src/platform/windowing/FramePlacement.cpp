#include "platform/windowing/FramePlacement.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

int64_t overlap(const RECT& a, const RECT& b) {
    const int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// Squared distance from a point to the nearest point of a rectangle; 0 inside it.
int64_t distanceSquared(const RECT& r, int64_t x, int64_t y) {
    const int64_t dx = std::max({int64_t{r.left} - x, int64_t{0}, x - (int64_t{r.right} - 1)});
    const int64_t dy = std::max({int64_t{r.top} - y, int64_t{0}, y - (int64_t{r.bottom} - 1)});
    return dx * dx + dy * dy;
}

// The start along one axis: inside [low, high) when it fits, at low when it does not.
int32_t keepInside(int32_t start, int32_t length, int32_t low, int32_t high) {
    if (length >= high - low) return low;
    return std::clamp(start, low, high - length);
}

}  // namespace

int32_t MonitorOfFrame(const std::vector<ScreenArea>& screens, const RECT& frame) {
    int32_t best = -1;
    int64_t most = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const int64_t shared = overlap(screens[i].screen, frame);
        if (shared > most) {
            most = shared;
            best = static_cast<int32_t>(i);
        }
    }
    if (best >= 0) return best;
    const int64_t x = (int64_t{frame.left} + frame.right) / 2;
    const int64_t y = (int64_t{frame.top} + frame.bottom) / 2;
    int64_t nearest = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const int64_t distance = distanceSquared(screens[i].screen, x, y);
        if (best < 0 || distance < nearest) {
            nearest = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

FrameOrigin KeepOnWorkArea(const std::vector<ScreenArea>& screens, const RECT& frame) {
    const int32_t monitor = MonitorOfFrame(screens, frame);
    if (monitor < 0) return {frame.left, frame.top};
    const ScreenArea& area = screens[static_cast<size_t>(monitor)];
    // A work area that could not be read (empty) leaves the whole screen.
    const RECT& work =
        area.workArea.right > area.workArea.left && area.workArea.bottom > area.workArea.top ? area.workArea : area.screen;
    return {keepInside(frame.left, frame.right - frame.left, work.left, work.right),
            keepInside(frame.top, frame.bottom - frame.top, work.top, work.bottom)};
}

}  // namespace platform
