#include "platform/windowing/Coverage.h"

#include <algorithm>

namespace platform {

namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Every piece of region less `cut`; the pieces stay disjoint.
void Subtract(std::vector<RECT>& region, const RECT& cut) {
    std::vector<RECT> rest;
    rest.reserve(region.size());
    for (const RECT& piece : region) {
        const std::vector<RECT> left = SubtractRect(piece, cut);
        rest.insert(rest.end(), left.begin(), left.end());
    }
    region.swap(rest);
}

}  // namespace

std::vector<RECT> SubtractRect(const RECT& a, const RECT& b) {
    if (Empty(a)) return {};
    const RECT common = Intersection(a, b);
    if (Empty(common)) return {a};
    std::vector<RECT> pieces;
    // The bands above and below the common part span the whole width; those beside it only its height.
    if (a.top < common.top) pieces.push_back({a.left, a.top, a.right, common.top});
    if (common.bottom < a.bottom) pieces.push_back({a.left, common.bottom, a.right, a.bottom});
    if (a.left < common.left) pieces.push_back({a.left, common.top, common.left, common.bottom});
    if (common.right < a.right) pieces.push_back({common.right, common.top, a.right, common.bottom});
    return pieces;
}

bool WhollyCovered(const std::vector<StackedWindow>& bottomToTop, uint32_t window, const std::vector<RECT>& monitors) {
    const auto self = std::find_if(bottomToTop.begin(), bottomToTop.end(),
                                   [window](const StackedWindow& w) { return w.id == window; });
    if (self == bottomToTop.end() || Empty(self->frame)) return false;

    // The part of the frame that can be seen at all: on one monitor or another (monitors may overlap, as mirrored
    // ones do, so each adds only what the others have not).
    std::vector<RECT> visible;
    if (monitors.empty()) {
        visible.push_back(self->frame);
    } else {
        for (const RECT& monitor : monitors) {
            std::vector<RECT> part{Intersection(self->frame, monitor)};
            if (Empty(part.front())) continue;
            for (const RECT& earlier : std::vector<RECT>(visible)) Subtract(part, earlier);
            visible.insert(visible.end(), part.begin(), part.end());
        }
    }
    if (visible.empty()) return false;

    for (auto above = self + 1; above != bottomToTop.end() && !visible.empty(); ++above) {
        if (above->id == window || !above->shown || !above->opaque) continue;
        Subtract(visible, above->frame);
    }
    return visible.empty();
}

}  // namespace platform
