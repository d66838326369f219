#pragma once
// Where a moved window snaps to, in twips: onto an edge of the work area of the screen it stands on when it comes
// within 1500 twips of it, and back into view when it stands on no screen; and where a window that stands on an
// edge goes when its size changes.
#include <cstdint>
#include <vector>

// A rectangle in twips, right and bottom exclusive.
struct SnapRect {
    float left;
    float top;
    float right;
    float bottom;
};

// One screen as the snapping sees it: its whole area, which decides which screen a window belongs to, and its work
// area (the part panels leave free), whose four edges windows snap to.
struct SnapScreen {
    SnapRect screen;
    SnapRect work;
};

// The top-left corner of a window.
struct SnapPlace {
    float left;
    float top;
};

constexpr float kSnapZone = 1500.0F;

// The screen the window belongs to: the one holding its centre, else the one nearest to it. -1 without screens.
int32_t ScreenOfWindow(const std::vector<SnapScreen>& screens, SnapPlace place, float width, float height);

// The place of a window of width x height after snapping against the work area of the screen it belongs to. The
// edges are tried top, left, right, bottom, each on the place the one before left. A window wider or taller than
// the work area then starts at its left or top, so that its title bar stays on it. An empty work area counts as
// the whole screen.
SnapPlace SnapToEdges(const std::vector<SnapScreen>& screens, SnapPlace place, float width, float height);

// The place of a window whose size changes from width x height to newWidth x newHeight: one whose right or bottom
// side stands on the right or bottom edge of its work area keeps that side there; otherwise its top-left stays.
SnapPlace ResizedOnEdges(const std::vector<SnapScreen>& screens, SnapPlace place, float width, float height,
                         float newWidth, float newHeight);
