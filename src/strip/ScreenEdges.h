#pragma once
// Where a moved window snaps to, in twips: onto an edge of the screen it stands on when it comes within 1500
// twips of it, and back into view when it stands on no screen.
#include <cstdint>
#include <vector>

// One screen as the snapping sees it: its whole area, and the bottom edge windows snap to (its top plus the
// height of its work area, the part not taken by panels).
struct SnapScreen {
    float left;
    float top;
    float width;
    float height;
    float bottom;
};

struct WindowPlace {
    float left;
    float top;
};

constexpr float kSnapZone = 1500.0F;

// The screen the window belongs to: the one holding its centre, else the one nearest to it. -1 without screens.
int32_t ScreenOfWindow(const std::vector<SnapScreen>& screens, WindowPlace place, float width, float height);

// The place of a window of width x height after snapping against the screen it belongs to. The edges are tried
// top, left, right, bottom, each on the place the one before left. A window wider than the screen, or taller than
// its height down to the bottom edge, then starts at the screen's left or top, so that its title bar stays on it.
WindowPlace SnapToEdges(const std::vector<SnapScreen>& screens, WindowPlace place, float width, float height);
