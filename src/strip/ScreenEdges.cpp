#include "strip/ScreenEdges.h"

#include <algorithm>
#include <cmath>

namespace {

// How far off an edge a side may be and still stand on it: less than a pixel at any resolution.
constexpr float kOnEdge = 1.0F;

// Distance from a point to the nearest point of a rectangle; 0 inside it.
float distanceTo(const SnapRect& r, float x, float y) {
    const float dx = std::max({r.left - x, 0.0F, x - r.right});
    const float dy = std::max({r.top - y, 0.0F, y - r.bottom});
    return std::hypot(dx, dy);
}

// The edges a window snaps to: the work area, or the whole screen when the work area could not be read.
const SnapRect& edgesOf(const SnapScreen& s) {
    return s.work.right > s.work.left && s.work.bottom > s.work.top ? s.work : s.screen;
}

}  // namespace

int32_t ScreenOfWindow(const std::vector<SnapScreen>& screens, SnapPlace place, float width, float height) {
    const float x = place.left + width / 2;
    const float y = place.top + height / 2;
    int32_t best = -1;
    float nearest = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        const float distance = distanceTo(screens[i].screen, x, y);
        if (best < 0 || distance < nearest) {
            best = static_cast<int32_t>(i);
            nearest = distance;
        }
    }
    return best;
}

SnapPlace SnapToEdges(const std::vector<SnapScreen>& screens, SnapPlace place, float width, float height) {
    const int32_t index = ScreenOfWindow(screens, place, width, height);
    if (index < 0) return place;
    const SnapRect& e = edgesOf(screens[static_cast<size_t>(index)]);
    if (place.top < e.top + kSnapZone) place.top = e.top;
    if (place.left < e.left + kSnapZone) place.left = e.left;
    if (place.left + width > e.right - kSnapZone) place.left = e.right - width;
    if (place.top + height > e.bottom - kSnapZone) place.top = e.bottom - height;
    if (width > e.right - e.left) place.left = e.left;
    if (height > e.bottom - e.top) place.top = e.top;
    return place;
}

SnapPlace ResizedOnEdges(const std::vector<SnapScreen>& screens, SnapPlace place, float width, float height,
                         float newWidth, float newHeight) {
    const int32_t index = ScreenOfWindow(screens, place, width, height);
    if (index < 0) return place;
    const SnapRect& e = edgesOf(screens[static_cast<size_t>(index)]);
    // A window that fills the work area from edge to edge keeps its left or top, as the snap gives it.
    const bool onLeft = std::abs(place.left - e.left) < kOnEdge;
    const bool onTop = std::abs(place.top - e.top) < kOnEdge;
    if (!onLeft && std::abs(place.left + width - e.right) < kOnEdge) place.left = e.right - newWidth;
    if (!onTop && std::abs(place.top + height - e.bottom) < kOnEdge) place.top = e.bottom - newHeight;
    return place;
}
