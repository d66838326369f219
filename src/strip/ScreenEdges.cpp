#include "strip/ScreenEdges.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from a point to the nearest point of a screen; 0 inside it.
float distanceTo(const SnapScreen& screen, float x, float y) {
    const float dx = std::max({screen.left - x, 0.0F, x - (screen.left + screen.width)});
    const float dy = std::max({screen.top - y, 0.0F, y - (screen.top + screen.height)});
    return std::hypot(dx, dy);
}

}  // namespace

int32_t ScreenOfWindow(const std::vector<SnapScreen>& screens, WindowPlace place, float width, float height) {
    const float x = place.left + width / 2;
    const float y = place.top + height / 2;
    int32_t best = -1;
    float nearest = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const float distance = distanceTo(screens[i], x, y);
        if (best < 0 || distance < nearest) {
            best = static_cast<int32_t>(i);
            nearest = distance;
        }
    }
    return best;
}

WindowPlace SnapToEdges(const std::vector<SnapScreen>& screens, WindowPlace place, float width, float height) {
    const int32_t index = ScreenOfWindow(screens, place, width, height);
    if (index < 0) return place;
    const SnapScreen& s = screens[static_cast<size_t>(index)];
    if (place.top < s.top + kSnapZone) place.top = s.top;
    if (place.left < s.left + kSnapZone) place.left = s.left;
    if (place.left + width > s.left + s.width - kSnapZone) place.left = s.left + s.width - width;
    if (place.top + height > s.bottom - kSnapZone) place.top = s.bottom - height;
    if (width > s.width) place.left = s.left;
    if (height > s.bottom - s.top) place.top = s.top;
    return place;
}
