#pragma once
// The screens in pixels: rectangles, each screen with its work area, and the primary screen's size and work area
// and a caption's height.
#include <cstdint>
#include <vector>

#include "platform/windowing/Rect.h"

namespace platform {

// The primary screen's width and height in twips.
float ScreenWidth();
float ScreenHeight();

// The desktop work area (the screen without panels) in pixels; false when no screen can be read.
bool QueryWorkArea(RECT& area);

// The height of a window caption in pixels; false when it cannot be read.
bool QueryCaptionHeight(int32_t& height);

// One screen of the desktop in pixels: its whole area and its work area.
struct ScreenArea {
    RECT screen;
    RECT workArea;
    bool primary;
};

// Every screen the application sees, the primary one first; empty when there is none.
std::vector<ScreenArea> QueryScreens();

}  // namespace platform
